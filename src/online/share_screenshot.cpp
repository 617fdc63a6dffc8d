#include "online/share_screenshot.h"
#include <cstdio>
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/registry.h"
#include "engine/strings.h"
#include "engine/toast.h"
#include "platform/file_manager.h"

namespace {
const bool registered = kiru::ComponentType<ShareScreenshot>("ShareScreenshot")
                            .field("message", &ShareScreenshot::message)
                            .op("ButtonShare", &ShareScreenshot::ButtonShare)
                            .op("OpenFolder", &ShareScreenshot::OpenFolder)
                            .done();
}

namespace sharescreen {

std::string folder(kiru::Engine& engine) {
    return engine.port().sharedFolder(kiru::SharedFile::Screenshot);
}

kiru::Routine capture(kiru::Engine& engine, bool& isProcessing, std::string message) {
    isProcessing = true;
    co_await kiru::EndOfFrame();
    // The picture goes to the port's place for screenshots (a desktop's: beside the store),
    // named by the capture time.
    kiru::DateTime t = engine.now();
    char name[40];
    std::snprintf(name, sizeof name, "%04d-%02d-%02d-%02d%02d%02d.png", t.year, t.month, t.day, t.hour, t.minute,
                  int(t.second));
    const std::string dir = folder(engine);
    const std::string file = dir.empty() ? std::string(name) : dir + "/" + name;
    if (engine.screenshot(file)) {
        kiru::Log::write("share screenshot", file + " | " + kiru::tr(message));
        // The desktop's share sheet: the picture stays where it was written, the text goes to
        // the clipboard (never an empty text over what the player has there).
        const std::string text = message.empty() ? std::string() : kiru::tr(message);
        const bool copied = !text.empty() && engine.video().setClipboardText(text);
        kiru::Toast::post(kiru::tr(copied ? "share.saved_copied" : "share.saved"), file, "share");
    } else {
        kiru::Log::write("share screenshot", "no picture of the screen here");
    }
    isProcessing = false;
}

bool openFolder(kiru::Engine& engine) {
    kiru::FileManager* files = kiru::Service<kiru::FileManager>::get();
    if (!files) return false;
    std::string dir = folder(engine);
    if (!dir.empty()) dir = kiru::absolutePath(dir);
    return files->openFolder(dir);
}

}

void ShareScreenshot::ButtonShare() {
    if (!isProcessing) startRoutine("ShareSS", sharescreen::capture(engine(), isProcessing, message));
}

void ShareScreenshot::OpenFolder() { sharescreen::openFolder(engine()); }
