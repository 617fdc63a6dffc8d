// The preference store: typed reads with defaults, atomic saves that keep the
// previous good copy, damaged files kept aside, and no committed value lost to a kill.
#include <gtest/gtest.h>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/wait.h>
#include <unistd.h>
#include "engine/log.h"
#include "engine/prefs.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace kiru::test {
namespace {

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override { Log::clear(); }
    std::string dir() const { return tmp.path() + "/data"; }
    void writeFile(const std::string& name, const std::string& text) { std::ofstream(dir() + "/" + name) << text; }
    TempRoot tmp;
};

TEST_F(PrefsTest, MissingKeysAndKeysOfAnotherTypeGiveTheDefault) {
    Preferences p;
    p.openInMemory();
    p.setInt("a", 5);
    p.setString("s", "teks");
    EXPECT_EQ(p.getInt("a"), 5);
    EXPECT_EQ(p.getInt("missing"), 0);
    EXPECT_EQ(p.getInt("missing", 7), 7);
    EXPECT_EQ(p.getFloat("a", 1.5f), 1.5f);
    EXPECT_EQ(p.getString("a", "d"), "d");
    EXPECT_EQ(p.getInt("s", 3), 3);
    p.setFloat("a", 2.5f);  // the type changes with the last write
    EXPECT_EQ(p.getInt("a", -1), -1);
    EXPECT_FLOAT_EQ(p.getFloat("a"), 2.5f);
}

TEST_F(PrefsTest, SaveAndReopenKeepsEveryTypeAndThePreviousCopy) {
    {
        Preferences p;
        p.open(dir());
        p.setInt("StarWorld0Stage0", 3);
        p.setFloat("lastTimer", 61.25f);
        p.setString("TempScene", "GameScene \"kutip\" ü");
        ASSERT_TRUE(p.save());
        p.setInt("StarWorld0Stage0", 2);
        ASSERT_TRUE(p.save());
    }
    Preferences q;
    q.open(dir());
    EXPECT_EQ(q.getInt("StarWorld0Stage0"), 2);
    EXPECT_FLOAT_EQ(q.getFloat("lastTimer"), 61.25f);
    EXPECT_EQ(q.getString("TempScene"), "GameScene \"kutip\" ü");
    std::map<std::string, Preferences::Value> prev;
    std::ifstream in(dir() + "/prefs.json.bak");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    ASSERT_TRUE(Preferences::parse(text, prev));
    EXPECT_EQ(std::get<int>(prev["StarWorld0Stage0"]), 3);
}

TEST_F(PrefsTest, ADamagedFileIsKeptAsideAndThePreviousGoodCopyUsed) {
    fs::create_directories(dir());
    writeFile("prefs.json.bak", Preferences::serialise({{"starCurrency", 40}}));
    for (const char* damage : {"{\"format\":\"kiru-prefs-1\",\"int\":{\"starCurrency\":", "", "[1,2]",
                               "{\"format\":\"kiru-prefs-1\",\"int\":{\"x\":\"not a number\"}}"}) {
        SCOPED_TRACE(damage);
        writeFile("prefs.json", damage);
        Preferences p;
        p.open(dir());
        EXPECT_EQ(p.getInt("starCurrency"), 40);
        EXPECT_TRUE(Log::findSince(0, "prefs : damaged store moved aside"));
        EXPECT_TRUE(Log::findSince(0, "prefs : using previous good copy"));
        int aside = 0;
        for (auto& e : fs::directory_iterator(dir())) aside += e.path().filename().string().find("prefs.json.damaged-") == 0;
        EXPECT_GE(aside, 1);
        ASSERT_TRUE(p.save());
        Preferences again;
        again.open(dir());
        EXPECT_EQ(again.getInt("starCurrency"), 40);
        Log::clear();
        for (auto& e : fs::directory_iterator(dir()))
            if (e.path().filename().string().find("damaged") != std::string::npos) fs::remove(e.path());
    }
}

TEST_F(PrefsTest, AStoreThatCannotBeWrittenReportsFailure) {
    Preferences p;
    fs::create_directories(dir());
    p.open(dir());
    p.setInt("a", 1);
    fs::create_directories(dir() + "/prefs.json.tmp");  // a directory where the temp file must go
    EXPECT_FALSE(p.save());
    EXPECT_TRUE(p.dirty());
    EXPECT_TRUE(Log::findSince(0, "prefs : cannot write"));
}

// Kills a saving process at many moments; every value whose save had returned survives.
TEST_F(PrefsTest, AKilledProcessLosesNoCommittedValue) {
    std::mt19937 rng(7);
    fs::create_directories(dir());
    for (int round = 0; round < 25; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::dup2(fds[1], 1);
            ::close(fds[0]);
            ::execl(KIRU_PREFS_STRESS, KIRU_PREFS_STRESS, dir().c_str(), (char*)nullptr);
            ::_exit(127);
        }
        ::close(fds[1]);
        FILE* out = ::fdopen(fds[0], "r");
        int wanted = std::uniform_int_distribution<int>(1, 40)(rng);
        int last = 0, value = 0, lines = 0;
        while (lines < wanted && std::fscanf(out, "%d", &value) == 1) { last = value; ++lines; }
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        while (std::fscanf(out, "%d", &value) == 1) last = value;  // lines already written before the kill
        std::fclose(out);
        ASSERT_GT(lines, 0) << "the stress program did not run";
        Preferences p;
        p.open(dir());
        EXPECT_GE(p.getInt("counter"), last) << "round " << round;
        EXPECT_EQ(p.getString("pad").substr(4000), std::to_string(p.getInt("counter"))) << "values of one save belong together";
    }
}

}
}
