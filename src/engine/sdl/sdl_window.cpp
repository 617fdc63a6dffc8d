// The window and its events: opening it on a driver that shows it, the pointer (mouse, or
// one finger of SDL's touch events), keys, the clipboard, fullscreen and the app's life
// events. Assumes SDL2 2.26 video on X11, Wayland or Android's activity; reads the display's
// settings through SDL_getenv (SDL_VIDEODRIVER, DISPLAY, WAYLAND_DISPLAY, SDL_RENDER_DRIVER), no
// files. Depends on sdl_renderer.cpp, which chooses the renderer once the window is open.
#include "engine/sdl/sdl_internal.h"
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <cmath>
#include <future>
#include <string>
#include "engine/log.h"

namespace kiru {

namespace {
std::string keyName(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return std::string(1, char('A' + (k - SDLK_a)));
    switch (k) {
        case SDLK_BACKSPACE: return "Backspace";
        case SDLK_RETURN: case SDLK_KP_ENTER: return "Return";
        case SDLK_ESCAPE: case SDLK_AC_BACK: return "Escape";
        case SDLK_F11: return "F11";
        case SDLK_F12: return "F12";
        // Keyboard focus: Tab (with Shift, "Shift+Tab") and the arrows move the ring.
        case SDLK_TAB: return (SDL_GetModState() & KMOD_SHIFT) ? "Shift+Tab" : "Tab";
        case SDLK_LEFT: return "Left";
        case SDLK_RIGHT: return "Right";
        case SDLK_UP: return "Up";
        case SDLK_DOWN: return "Down";
        default: return {};
    }
}
}

SdlVideo::SdlVideo(const Resources& res) : res_(res) {}

SdlVideo::~SdlVideo() {
    loader_.reset();  // its threads end first; what they made is freed with their jobs
    loading_.clear();
    releaseAll();
    for (auto& [_, f] : fonts_) if (f) TTF_CloseFont(f);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (ttfOpen_) TTF_Quit();
    IMG_Quit();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

namespace {
// Starts SDL's video on a driver that shows a window. Left to itself, SDL 2.26 falls back to
// its offscreen driver when no display answers, and the game would run on where nobody sees
// it: so without an explicit SDL_VIDEODRIVER, only the drivers of a real display are tried.
bool startVideo(std::string& error) {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (asked && *asked) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
        error = std::string("cannot start video (SDL_VIDEODRIVER=") + asked + "): " + SDL_GetError();
        return false;
    }
    std::string tried;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        std::string d = SDL_GetVideoDriver(i);
        if (d == "offscreen" || d == "dummy" || d == "evdev") continue;
        // Without a runtime folder Wayland cannot connect; libwayland would only print that it failed.
        if (d == "wayland" && !SDL_getenv("WAYLAND_DISPLAY") && !SDL_getenv("XDG_RUNTIME_DIR")) continue;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, d.c_str());
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
        tried += (tried.empty() ? "" : ", ") + d + ": " + SDL_GetError();
    }
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    bool named = SDL_getenv("DISPLAY") || SDL_getenv("WAYLAND_DISPLAY");
    error = std::string("no display found (") + (named ? tried : "DISPLAY and WAYLAND_DISPLAY are not set") +
            "). Start the game from a desktop session, or use --video offscreen for a window nobody sees.";
    return false;
}
}

bool SdlVideo::open(const SdlVideoOptions& opts, std::string& error) {
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // A phone holds the game sideways, as its canvas is. The loop goes on in the background
    // (drawing nothing) so that it can save and hold the game there, rather than SDL blocking
    // it before it has seen that it went away.
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    SDL_SetHint(SDL_HINT_ANDROID_BLOCK_ON_PAUSE, "0");
    // Touch is read from the finger events; the mouse events SDL makes of them are not.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Whether the GL driver draws on the CPU is asked while the display and the window open.
    const char* named = SDL_getenv("SDL_RENDER_DRIVER");
    const bool asked = opts.accelerated || (named && *named);
    std::string said;
    std::future<bool> cpuOnly;
    if (!opts.software && !asked) cpuOnly = std::async(std::launch::async, [&said] { return eglOnlySoftware(said); });
    auto waitProbe = [&cpuOnly] { if (cpuOnly.valid()) cpuOnly.wait(); };
    if (!startVideo(error)) { waitProbe(); return false; }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (opts.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    window_ = SDL_CreateWindow("KIRU", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, opts.width, opts.height, flags);
    if (!window_) { waitProbe(); error = std::string("cannot open a window: ") + SDL_GetError(); return false; }
    fullscreen_ = opts.fullscreen;
    SDL_SetWindowMinimumSize(window_, 320, 180);
    return openRenderer(opts, asked, said, cpuOnly, error);
}

Vec2 SdlVideo::toCanvas(int winX, int winY) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    float px = winX * float(outW_) / float(ww), py = winY * float(outH_) / float(wh);
    return {(px - offX_) / scale_ - canvas_.x / 2, canvas_.y / 2 - (py - offY_) / scale_};
}

bool SdlVideo::setClipboardText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        Log::write("clipboard", SDL_GetError());
        return false;
    }
    return true;
}

std::string SdlVideo::clipboardText() const {
    if (!SDL_HasClipboardText()) return {};
    char* t = SDL_GetClipboardText();
    std::string out = t ? t : "";
    SDL_free(t);
    return out;
}

void SdlVideo::setFullscreen(bool on) {
    fullscreen_ = on;
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void SdlVideo::sendAppEvent(AppEvent a) {
    SDL_Event e{};
    switch (a) {
        case AppEvent::Background: e.type = SDL_APP_WILLENTERBACKGROUND; break;
        case AppEvent::Foreground: e.type = SDL_APP_DIDENTERFOREGROUND; break;
        case AppEvent::LowMemory: e.type = SDL_APP_LOWMEMORY; break;
        case AppEvent::Terminating: e.type = SDL_APP_TERMINATING; break;
        case AppEvent::RenderReset:
            // As a lost context does: every texture and the kept frame are gone.
            releaseAll();
            e.type = SDL_RENDER_DEVICE_RESET;
            break;
    }
    if (SDL_PushEvent(&e) < 0) Log::write("cannot send the app event", SDL_GetError());
}

void SdlVideo::resizeWindow(int w, int h) { SDL_SetWindowSize(window_, w, h); }

bool SdlVideo::pumpEvents(InputState& input) {
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: open = false; break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focused_ = false;
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focused_ = true;
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) minimised_ = true;
                if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN) minimised_ = false;
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) layout();
                // The window's pixels may be new: the next frame is drawn whole.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN)
                    fullDamage_ = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which == SDL_TOUCH_MOUSEID || finger_ >= 0) break;
                if (e.button.button == SDL_BUTTON_LEFT) input.queue({InputEvent::PointerDown, toCanvas(e.button.x, e.button.y), ""});
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || finger_ >= 0) break;
                if (e.button.button == SDL_BUTTON_LEFT) input.queue({InputEvent::PointerUp, toCanvas(e.button.x, e.button.y), ""});
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || finger_ >= 0) break;
                input.queue({InputEvent::PointerMove, toCanvas(e.motion.x, e.motion.y), ""});
                break;
            case SDL_TEXTINPUT: input.queue({InputEvent::Text, {}, e.text.text}); break;
            // Touch: one pointer, the first finger down; the others never move or end its press.
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                const int64_t id = int64_t(e.tfinger.fingerId);
                if (e.type == SDL_FINGERDOWN) {
                    if (finger_ >= 0) break;
                    finger_ = id;
                } else if (id != finger_) {
                    break;
                }
                int ww = 1, wh = 1;
                SDL_GetWindowSize(window_, &ww, &wh);
                const Vec2 at = toCanvas(int(std::lround(e.tfinger.x * ww)), int(std::lround(e.tfinger.y * wh)));
                const auto kind = e.type == SDL_FINGERDOWN ? InputEvent::PointerDown
                                  : e.type == SDL_FINGERUP ? InputEvent::PointerUp : InputEvent::PointerMove;
                input.queue({kind, at, ""});
                if (e.type == SDL_FINGERUP) finger_ = -1;
                break;
            }
            // The app's life.
            case SDL_APP_WILLENTERBACKGROUND: appEvents_.push_back(AppEvent::Background); break;
            case SDL_APP_DIDENTERFOREGROUND: appEvents_.push_back(AppEvent::Foreground); break;
            case SDL_APP_LOWMEMORY: appEvents_.push_back(AppEvent::LowMemory); break;
            case SDL_APP_TERMINATING: appEvents_.push_back(AppEvent::Terminating); break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                // The textures are gone or stale now: the engine makes them again before drawing.
                appEvents_.push_back(AppEvent::RenderReset);
                break;
            case SDL_KEYDOWN: {
                if (e.key.repeat) break;
                std::string k = keyName(e.key.keysym.sym);
                if (k == "F11") setFullscreen(!fullscreen_);
                if (!k.empty()) input.queue({InputEvent::KeyDown, {}, k});
                break;
            }
            case SDL_KEYUP: {
                std::string k = keyName(e.key.keysym.sym);
                // Shift may have been let go before Tab: both names end here.
                if (k == "Tab" || k == "Shift+Tab") {
                    input.queue({InputEvent::KeyUp, {}, "Tab"});
                    input.queue({InputEvent::KeyUp, {}, "Shift+Tab"});
                } else if (!k.empty()) {
                    input.queue({InputEvent::KeyUp, {}, k});
                }
                break;
            }
            default: break;
        }
    }
    return open;
}

}
