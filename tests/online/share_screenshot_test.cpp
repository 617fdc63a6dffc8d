// The stand-alone share button: one capture for presses in one frame, the picture in the
// data folder, the text on the clipboard only when there is one, and the folder shown by
// the file manager.
#include <filesystem>
#include <fstream>
#include "engine/engine.h"
#include "engine/folder_port.h"
#include "engine/headless/headless_backend.h"
#include "engine/strings.h"
#include "engine/toast.h"
#include "online/share_screenshot.h"
#include "platform/file_manager.h"
#include "test_support.h"

namespace kiru::test {
namespace {

namespace fs = std::filesystem;

// A screen that can be captured: each capture writes a small file and is counted.
struct CapturingVideo : HeadlessVideo {
    int captures = 0;
    bool hasClipboard = true;
    bool screenshot(const std::string& path) override {
        ++captures;
        std::ofstream(path, std::ios::binary) << "PNG " << captures;
        return true;
    }
    bool setClipboardText(const std::string& text) override {
        if (!hasClipboard) return false;
        return HeadlessVideo::setClipboardText(text);
    }
};

struct RecordingFileManager : FileManager {
    std::vector<std::string> opened;
    bool openFolder(const std::string& dir) override {
        opened.push_back(dir);
        return true;
    }
};

class ShareScreenshotTest : public ::testing::Test {
protected:
    ShareScreenshotTest() {
        Log::clear();
        engine = std::make_unique<Engine>(video, audio);
        // The port's place for screenshots is the data folder, as a desktop's is.
        port.folders.save = port.folders.screenshots = data();
        engine->resources().setPort(port);
        video.setResources(&engine->resources());
        engine->setClock(*DateTime::parse("2026-12-23 12:00:00"));
        fs::create_directories(data());
        engine->prefs().open(data());
        GameObject* o = engine->createObject("ShareButton");
        share = o->add<ShareScreenshot>("ShareScreenshot");
        engine->activate(o);
        engine->frame(1.0 / 60);
    }
    ~ShareScreenshotTest() override { Service<FileManager>::set(nullptr); }
    std::string data() const { return root.path() + "/data"; }
    std::vector<std::string> pictures() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(data()))
            if (e.path().extension() == ".png") out.push_back(e.path().filename().string());
        return out;
    }

    TempRoot root;
    HeadlessPort port{root.path()};
    CapturingVideo video;
    HeadlessAudio audio;
    std::unique_ptr<Engine> engine;
    ShareScreenshot* share = nullptr;
};

TEST_F(ShareScreenshotTest, TwoPressesInOneFrameWriteOnePicture) {
    share->ButtonShare();
    share->ButtonShare();
    EXPECT_TRUE(share->isProcessing);
    engine->frame(1.0 / 60);
    EXPECT_FALSE(share->isProcessing);
    EXPECT_EQ(video.captures, 1);
    EXPECT_EQ(pictures(), std::vector<std::string>{"2026-12-23-120000.png"});
    // Once done, the next press captures again; in the same second it replaces the file.
    share->ButtonShare();
    engine->frame(1.0 / 60);
    EXPECT_EQ(video.captures, 2);
    EXPECT_EQ(pictures().size(), 1u);
    std::ifstream in(data() + "/" + pictures()[0]);
    std::string body((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(body, "PNG 2");
}

TEST_F(ShareScreenshotTest, TheClipboardIsNeverOverwrittenWithAnEmptyText) {
    struct Case {
        const char* what;
        std::string message;
        bool hasClipboard;
        std::string clipboardAfter;
        const char* toast;
    };
    const Case cases[] = {
        {"a text", "Ayo main", true, "Ayo main", "share.saved_copied"},
        {"no text", "", true, "the player's own", "share.saved"},
        {"no clipboard", "Ayo main", false, "the player's own", "share.saved"},
    };
    for (const auto& c : cases) {
        video.clipboard = "the player's own";
        video.hasClipboard = c.hasClipboard;
        share->message = c.message;
        const size_t mark = Log::lines().size();
        share->ButtonShare();
        engine->frame(1.0 / 60);
        EXPECT_EQ(video.clipboard, c.clipboardAfter) << c.what;
        // The toast's log line: its label, its text and where the picture went.
        EXPECT_NE(Log::findSince(mark, "share : " + tr(c.toast) + " | "), 0u) << c.what;
    }
}

TEST_F(ShareScreenshotTest, TheFolderIsShownByTheFileManagerNotTheBrowser) {
    share->OpenFolder();  // no file manager: nothing happens
    RecordingFileManager files;
    Service<FileManager>::set(&files);
    share->OpenFolder();
    ASSERT_EQ(files.opened.size(), 1u);
    EXPECT_EQ(fs::path(files.opened[0]), fs::absolute(data()).lexically_normal());
}

}
}
