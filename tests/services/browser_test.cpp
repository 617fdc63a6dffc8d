// The desktop browser opener: only web addresses, each handed over as one argument
// with no shell between, so nothing in an address runs as a command.
#include <gtest/gtest.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>
#include "engine/log.h"
#include "engine/desktop/desktop_port.h"
#include "services/desktop_browser.h"
#include "services/desktop_file_manager.h"

namespace kiru::test {
namespace {

namespace fs = std::filesystem;

TEST(BrowserTest, OnlyHttpAndHttpsAddressesWithAHostAreWebAddresses) {
    struct Case { const char* url; bool ok; };
    const Case cases[] = {
        {"https://example.org/kiru", true}, {"http://example.org", true}, {"HTTPS://Example.org/a?b=c#d", true},
        {"https://", false}, {"https:///path", false}, {"ftp://example.org", false}, {"file:///etc/passwd", false},
        {"javascript:alert(1)", false}, {"-https://example.org", false}, {"example.org", false}, {"", false},
        {"https://example.org/a b", false}, {"https://example.org/\n--help", false}, {"https://exa\tmple.org", false},
        {"https://example.org/\xc3\xa9", false}, {"https://example.org/;touch%20x", true},
    };
    for (const auto& c : cases) EXPECT_EQ(DesktopBrowser::isWebAddress(c.url), c.ok) << c.url;
}

class BrowserProcessTest : public ::testing::Test {
protected:
    BrowserProcessTest() {
        // A fresh folder of its own: a left-over one could hold an earlier run's answer.
        std::string pattern = (fs::temp_directory_path() / "kiru-browser-XXXXXX").string();
        if (::mkdtemp(pattern.data())) dir = pattern;
        else ADD_FAILURE() << "cannot make a temporary folder";
        recorder = (dir / "opener").string();
        std::ofstream(recorder) << "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } > \"$0.args\"\n";
        fs::permissions(recorder, fs::perms::owner_all);
    }
    ~BrowserProcessTest() override { fs::remove_all(dir); }
    // What the opener was given, once it has run (a few seconds at most).
    template <class Opener> std::string received(Opener& b) {
        const std::string out = recorder + ".args";
        for (int i = 0; i < 500 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        b.poll();
        std::ifstream in(out);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir;
    std::string recorder;
};

TEST_F(BrowserProcessTest, TheAddressIsTheOpenersOneArgumentWhateverItHolds) {
    DesktopPort port(dir.string(), dir.string());
    port.setOpenerProgram(recorder);
    DesktopBrowser browser(port);
    const std::string url = "https://example.org/?q=$(touch%20pwned);echo`id`'\"&x=|";
    ASSERT_TRUE(browser.open(url));
    EXPECT_EQ(received(port), "1\n" + url + "\n");
    EXPECT_FALSE(fs::exists(dir / "pwned"));
}

TEST_F(BrowserProcessTest, RefusedAddressesAndAMissingOpenerStartNothing) {
    DesktopPort port(dir.string(), dir.string());
    port.setOpenerProgram(recorder);
    DesktopBrowser browser(port);
    EXPECT_FALSE(browser.open("file:///etc/passwd"));
    EXPECT_FALSE(fs::exists(recorder + ".args"));
    DesktopPort missingPort(dir.string(), dir.string());
    missingPort.setOpenerProgram((dir / "no-such-opener").string());
    DesktopBrowser missing(missingPort);
    EXPECT_FALSE(missing.open("https://example.org"));
    EXPECT_NE(Log::findSince(0, "browser : cannot start"), 0u);
}

// The file manager gets the folder the same way: one argument, no shell, never the web opener's job.
TEST_F(BrowserProcessTest, TheFileManagerGetsAnAbsoluteFolderAsItsOneArgument) {
    const fs::path odd = dir / "shots $(touch pwned); `id` 'x'";
    fs::create_directories(odd);
    DesktopFileManager files(recorder);
    ASSERT_TRUE(files.openFolder(odd.string()));
    EXPECT_EQ(received(files), "1\n" + odd.string() + "\n");
    EXPECT_FALSE(fs::exists(dir / "pwned"));
}

TEST_F(BrowserProcessTest, TheFileManagerRefusesWhatIsNotAFolderOfOurs) {
    std::ofstream(dir / "a-file") << "x";
    DesktopFileManager files(recorder);
    for (const std::string& bad : {std::string(), std::string("relative/folder"), std::string("-h"),
                                  (dir / "missing").string(), (dir / "a-file").string(),
                                  std::string("https://example.org"), std::string("file:///tmp")})
        EXPECT_FALSE(files.openFolder(bad)) << bad;
    EXPECT_FALSE(fs::exists(recorder + ".args"));
    DesktopFileManager missing((dir / "no-such-opener").string());
    EXPECT_FALSE(missing.openFolder(dir.string()));
}

}
}
