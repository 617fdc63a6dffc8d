// Touch on the SDL backend: SDL's finger events make one pointer, the first finger down.
// A second finger never moves or ends a press under way, and the mouse events SDL makes of
// a touch are not taken as a second press.
#include <gtest/gtest.h>
#include <SDL.h>
#include <string>
#include <vector>
#include "engine/sdl/sdl_backend.h"
#include "../engine/offscreen_window.h"

namespace kiru {
namespace {

struct Touch { Uint32 type; SDL_FingerID finger; float x, y; };

SDL_Event fingerEvent(const Touch& t) {
    SDL_Event e{};
    e.type = t.type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = t.finger;
    e.tfinger.x = t.x;
    e.tfinger.y = t.y;
    e.tfinger.pressure = 1;
    return e;
}

SDL_Event touchMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) { e.motion.which = SDL_TOUCH_MOUSEID; e.motion.x = x; e.motion.y = y; }
    else { e.button.which = SDL_TOUCH_MOUSEID; e.button.button = SDL_BUTTON_LEFT; e.button.x = x; e.button.y = y; }
    return e;
}

// What the engine sees in each frame, one frame per step of events: "down X Y", "up X Y",
// "held X Y" or "-".
using Steps = std::vector<std::vector<SDL_Event>>;
std::vector<std::string> frames(SdlVideo& video, const Steps& steps) {
    InputState in;
    std::vector<std::string> out;
    auto at = [&] { return " " + std::to_string(int(in.pointerPos().x)) + " " + std::to_string(int(in.pointerPos().y)); };
    for (const auto& step : steps) {
        for (SDL_Event e : step) SDL_PushEvent(&e);
        EXPECT_TRUE(video.pumpEvents(in));
        in.beginFrame();
        out.push_back(in.pointerDown() ? "down" + at() : in.pointerUp() ? "up" + at() : in.pointerHeld() ? "held" + at() : "-" + at());
    }
    return out;
}

TEST(SdlTouchTest, OneFingerIsThePointerAndASecondNeverMovesItsPress) {
    test::OffscreenResources res;
    SdlVideo video(res);
    ASSERT_TRUE(test::opened(video));
    InputState drain;
    video.pumpEvents(drain);
    // 1280x720: the finger's (0.75, 0.25) of the window is (320, 180) on the canvas.
    auto f = [](Uint32 type, SDL_FingerID id, float x, float y) { return fingerEvent({type, id, x, y}); };
    struct Case { const char* what; Steps steps; std::vector<std::string> seen; };
    const std::vector<Case> cases = {
        {"one finger: press, move, release",
         {{f(SDL_FINGERDOWN, 7, 0.5f, 0.5f)}, {f(SDL_FINGERMOTION, 7, 0.75f, 0.25f)}, {f(SDL_FINGERUP, 7, 0.75f, 0.25f)}},
         {"down 0 0", "held 320 180", "up 320 180"}},
        {"a second finger lands, moves and lifts during the press",
         {{f(SDL_FINGERDOWN, 7, 0.5f, 0.5f)}, {f(SDL_FINGERDOWN, 8, 0.1f, 0.1f)}, {f(SDL_FINGERMOTION, 8, 0.2f, 0.9f)},
          {f(SDL_FINGERUP, 8, 0.2f, 0.9f)}, {f(SDL_FINGERMOTION, 7, 0.75f, 0.25f)}, {f(SDL_FINGERUP, 7, 0.75f, 0.25f)}},
         {"down 0 0", "held 0 0", "held 0 0", "held 0 0", "held 320 180", "up 320 180"}},
        {"the first finger lifts first: the second, still down, moves and lifts unseen",
         {{f(SDL_FINGERDOWN, 7, 0.5f, 0.5f)}, {f(SDL_FINGERDOWN, 8, 0.1f, 0.1f)}, {f(SDL_FINGERUP, 7, 0.5f, 0.5f)},
          {f(SDL_FINGERMOTION, 8, 0.2f, 0.9f)}, {f(SDL_FINGERUP, 8, 0.2f, 0.9f)}},
         {"down 0 0", "held 0 0", "up 0 0", "- 0 0", "- 0 0"}},
        {"after the press, another finger presses anew",
         {{f(SDL_FINGERDOWN, 7, 0.5f, 0.5f)}, {f(SDL_FINGERUP, 7, 0.5f, 0.5f)}, {f(SDL_FINGERDOWN, 9, 0.75f, 0.25f)},
          {f(SDL_FINGERUP, 9, 0.75f, 0.25f)}},
         {"down 0 0", "up 0 0", "down 320 180", "up 320 180"}},
        {"the mouse events SDL makes of a touch are no press of their own",
         {{f(SDL_FINGERDOWN, 7, 0.5f, 0.5f), touchMouse(SDL_MOUSEBUTTONDOWN, 640, 360)},
          {touchMouse(SDL_MOUSEMOTION, 100, 100)}, {touchMouse(SDL_MOUSEBUTTONUP, 100, 100)},
          {f(SDL_FINGERUP, 7, 0.5f, 0.5f)}},
         {"down 0 0", "held 0 0", "held 0 0", "up 0 0"}},
    };
    for (const Case& c : cases) EXPECT_EQ(frames(video, c.steps), c.seen) << c.what;
}

}  // namespace
}  // namespace kiru
