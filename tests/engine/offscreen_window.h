#pragma once
// Real SDL windows for tests that read back what the SDL backend drew: SDL's offscreen video
// driver (unless the environment names another), the game's pictures and fonts from the
// source tree, the software renderer without waiting for vsync.
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include "engine/sdl/sdl_backend.h"

namespace kiru::test {

// The resources the windows draw from; chooses the offscreen driver before any window opens.
struct OffscreenResources : Resources {
    OffscreenResources() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setRoot(KIRU_SOURCE_DIR);
    }
};

// A window of `width` x `height` drawn by the software renderer, without vsync.
inline SdlVideoOptions softwareWindow(int width = 1280, int height = 720) {
    SdlVideoOptions o;
    o.software = true;
    o.vsync = false;
    o.width = width;
    o.height = height;
    return o;
}

// Opens `video` as `o` says; a failure carries SDL's reason.
inline ::testing::AssertionResult opened(SdlVideo& video, const SdlVideoOptions& o = softwareWindow()) {
    std::string error;
    if (video.open(o, error)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the window did not open: " << error;
}

}
