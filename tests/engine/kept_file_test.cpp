// The reader of the small JSON files kept beside the store: what it takes, what it moves
// aside, what it leaves alone, and the log line each says.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include "engine/kept_file.h"
#include "engine/log.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace kiru {
namespace {

const KeptFileShape kShape{"things", "kiru-things-1", "things", json::value_t::object, 64, "not kept this run"};

struct KeptFileTest : ::testing::Test {
    KeptFileTest() {
        dir = fs::temp_directory_path() / ("kiru-kept-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "things.json").string();
        Log::clear();
    }
    ~KeptFileTest() override {
        chmod(dir.c_str(), 0700);
        fs::remove_all(dir);
    }
    int movedAside() const {
        int n = 0;
        for (auto& e : fs::directory_iterator(dir)) n += e.path().filename().string().rfind("things.json.damaged-", 0) == 0;
        return n;
    }
    fs::path dir;
    std::string path;
};

TEST_F(KeptFileTest, ReadsItsOwnFormatAndMovesAnythingElseAside) {
    struct Case { const char* what; std::string text; KeptFileRead expected; };
    const Case cases[] = {
        {"its own", R"({"format": "kiru-things-1", "things": {"a": 1}})", KeptFileRead::Read},
        {"another format", R"({"format": "kiru-things-2", "things": {"a": 1}})", KeptFileRead::MovedAside},
        {"a format that is a number", R"({"format": 1, "things": {"a": 1}})", KeptFileRead::MovedAside},
        {"no format", R"({"things": {"a": 1}})", KeptFileRead::MovedAside},
        {"the member of another type", R"({"format": "kiru-things-1", "things": [1]})", KeptFileRead::MovedAside},
        {"no member", R"({"format": "kiru-things-1"})", KeptFileRead::MovedAside},
        {"not an object", R"(["kiru-things-1"])", KeptFileRead::MovedAside},
        {"cut short", R"({"format": "kiru-things-1", "thi)", KeptFileRead::MovedAside},
        {"larger than it may be", std::string(100, ' ') + "{}", KeptFileRead::NotUsed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
        std::ofstream(path) << c.text;
        json content;
        EXPECT_EQ(readKeptFile(path, kShape, content), c.expected);
        EXPECT_EQ(content, (c.expected == KeptFileRead::Read ? json{{"a", 1}} : json()));
        EXPECT_EQ(movedAside(), c.expected == KeptFileRead::MovedAside ? 1 : 0);
        // A file moved aside is gone from its place; one not used is left as it was.
        EXPECT_EQ(fs::exists(path), c.expected != KeptFileRead::MovedAside);
    }
    EXPECT_NE(Log::findSince(0, "things : damaged file moved aside : " + path + ".damaged-"), 0u);
    EXPECT_NE(Log::findSince(0, "things : not kept this run"), 0u);
}

TEST_F(KeptFileTest, NothingThereIsMissingAndAFolderThereIsLeftAlone) {
    json content;
    EXPECT_EQ(readKeptFile(path, kShape, content), KeptFileRead::Missing);
    fs::create_directories(path);
    EXPECT_EQ(readKeptFile(path, kShape, content), KeptFileRead::NotUsed);
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_EQ(movedAside(), 0);
}

TEST_F(KeptFileTest, ADamagedFileThatCannotBeMovedIsNotUsed) {
    if (geteuid() == 0) GTEST_SKIP() << "root renames in a read-only folder";
    std::ofstream(path) << "not json";
    chmod(dir.c_str(), 0500);
    json content;
    EXPECT_EQ(readKeptFile(path, kShape, content), KeptFileRead::NotUsed);
    EXPECT_NE(Log::findSince(0, "things : damaged file moved aside"), 0u);
    EXPECT_TRUE(fs::exists(path));
}

}
}
