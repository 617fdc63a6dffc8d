// The SDL sound opens after the first frame (the game's start does not wait for SDL2_mixer
// and the libraries it brings): a song asked for before then starts when it opens, as it was
// last asked for; a short sound asked for before then is let go.
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include "engine/log.h"
#include "engine/sdl/sdl_backend.h"

namespace kiru {
namespace {

TEST(SdlAudioTest, ASongAskedForBeforeTheSoundOpensStartsWhenItOpens) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Resources res;
    res.setRoot(KIRU_SOURCE_DIR);
    struct Case { const char* name; bool stopped; bool playing; };
    for (const Case c : {Case{"asked", false, true}, Case{"asked, then stopped", true, false}}) {
        SdlAudio sound(res);
        std::string error;
        ASSERT_TRUE(sound.open(error)) << error;
        EXPECT_FALSE(sound.isOpen()) << c.name;
        sound.play(3, "music_world", 1, true);   // replaced by the next song on that voice
        sound.play(3, "music_menu", 0.5f, true);
        sound.play(5, "click", 1, false);
        if (c.stopped) sound.stop(3);
        EXPECT_FALSE(sound.isPlaying(3)) << c.name;
        const size_t before = Log::total();
        ASSERT_TRUE(sound.start(error)) << error;
        EXPECT_TRUE(sound.isOpen());
        EXPECT_EQ(sound.isPlaying(3), c.playing) << c.name;
        EXPECT_FALSE(sound.isPlaying(5)) << c.name << ": a short sound from before the sound opened";
        EXPECT_EQ(Log::findSince(before, "cannot load music"), 0u) << c.name;
        // Once open, start() does nothing more.
        EXPECT_TRUE(sound.start(error));
    }
}

}
}
