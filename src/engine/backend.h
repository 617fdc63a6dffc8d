#pragma once
// What a backend gives the engine: a place to draw, sound, input and real time.
// The SDL2 backend opens a window; the headless one runs tests on a manual clock.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>
#include "engine/input.h"
#include "engine/types.h"

namespace kiru {

enum class FillMethod { None, Horizontal, Vertical, Radial };

// One picture or text to draw, in canvas units (origin at the centre, y up).
struct DrawCommand {
    enum Kind { Image, Text, Rect } kind = Image;
    std::string sprite;       // picture name (Image)
    Vec2 center;
    Vec2 size;                // after scale; negative = flipped
    float rotation = 0;       // degrees, counter-clockwise
    Color color;
    FillMethod fill = FillMethod::None;
    float fillAmount = 1;
    bool fillClockwise = true;
    // Text
    std::string text;
    std::string font;
    float fontSize = 32;
    int align = 0;            // -1 left, 0 centre, 1 right
    float wrapWidth = 0;
    // Commands of one cached layer group share a non-zero id; the backend may keep the
    // group's pixels and reuse them while its commands stay the same.
    uintptr_t cacheGroup = 0;
    bool cacheOpaque = false;
    bool operator==(const DrawCommand&) const = default;
};

// The app's life as the platform tells it: a phone's app goes to the background and comes
// back, runs low on memory, loses its GPU context, is ended.
enum class AppEvent { Background, Foreground, LowMemory, RenderReset, Terminating };

class VideoBackend {
public:
    virtual ~VideoBackend() = default;
    // The app's life events that arrived since the last call, oldest first (pumpEvents
    // gathers them).
    std::vector<AppEvent> takeAppEvents() { return std::exchange(appEvents_, {}); }
    // Tells the app of `e` as its platform would; it arrives with the next pumpEvents. The
    // SDL backend pushes the real SDL event, and for a render reset first loses every
    // texture and the kept frame, as a lost GPU context does.
    virtual void sendAppEvent(AppEvent e) { appEvents_.push_back(e); }
    // Lets go of every picture, text and layer it can make again (low memory); the next
    // frame is drawn whole.
    virtual void dropCaches() {}
    // Makes every texture again (the GPU context was lost or reset); the next frame is drawn whole.
    virtual void remakeTextures() {}
    // The window becomes w x h pixels, as when the player resizes it.
    virtual void resizeWindow(int w, int h) { (void)w; (void)h; }
    virtual void draw(const std::vector<DrawCommand>& commands, Color clear) = 0;
    // A new scene starts: the next frame is drawn whole, whatever the last one showed.
    virtual void redrawNextWhole() {}
    // The next scene will show these pictures at about these sizes (canvas units): they may
    // be made ready ahead, off the main thread, while the window still shows this one.
    virtual void preparePictures(const std::vector<std::pair<std::string, Vec2>>& pictures) { (void)pictures; }
    virtual bool preparesPictures() const { return false; }
    // Saves the last drawn frame as PNG; false (with the reason logged) when it cannot.
    virtual bool screenshot(const std::string& path) = 0;
    // Size of a picture in canvas units, {0,0} when unknown.
    virtual Vec2 spriteSize(const std::string& sprite) = 0;
    virtual bool hasSprite(const std::string& sprite) = 0;
    // Window events into input; false when the player closed the window.
    virtual bool pumpEvents(InputState& input) = 0;
    virtual void setFullscreen(bool on) = 0;
    // The window has the player: focused and not minimised (the game holds still otherwise).
    virtual bool focused() const { return true; }
    // The size of the screen (window or output) in pixels: what the layout scaler fits the canvas to.
    virtual Vec2 screenSize() const { return {kCanvasWidth, kCanvasHeight}; }
    // The canvas the window shows (see expandCanvas), in canvas units.
    virtual Vec2 canvasSize() const { return {kCanvasWidth, kCanvasHeight}; }
    // Makes the encoded PNG or JPEG `bytes` (a downloaded banner or ad picture) drawable as
    // the picture `name` (replacing an earlier one of that name), one pixel a canvas unit.
    // False, with nothing changed, when the bytes do not decode.
    virtual bool addPicture(const std::string& name, const std::string& bytes) = 0;
    // Puts `text` on the desktop's clipboard; false when there is no clipboard here.
    virtual bool setClipboardText(const std::string&) { return false; }
    // What the clipboard holds ("" when nothing or no clipboard).
    virtual std::string clipboardText() const { return {}; }

protected:
    std::vector<AppEvent> appEvents_;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Plays `clip` on the voice of one sound source; replaces what that voice played.
    virtual void play(int voice, const std::string& clip, float volume, bool loop) = 0;
    virtual void stop(int voice) = 0;
    virtual void setVolume(int voice, float volume) = 0;
    virtual bool isPlaying(int voice) const = 0;
    virtual void pauseAll(bool paused) = 0;
    virtual bool hasClip(const std::string& clip) = 0;
};

}
