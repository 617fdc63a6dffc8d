#pragma once
// The engine the game's components run in: scenes of objects, the frame loop,
// routines, input, the preference store, resources, the clock and random numbers.
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>
#include "engine/backend.h"
#include "engine/clock.h"
#include "engine/focus.h"
#include "engine/input.h"
#include "engine/object.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "engine/routine.h"
#include "engine/strings.h"

namespace kiru {

class Button;

// Random numbers through the engine, so --seed and tests fix them.
class Random {
public:
    void seed(unsigned s) { gen_.seed(s); }
    // Uniform integer from a to b, both ends included (a queued draw first, kept within a..b).
    int range(int a, int b) {
        if (b < a) std::swap(a, b);
        if (!queued_.empty()) {
            const int v = queued_.front();
            queued_.erase(queued_.begin());
            return std::clamp(v, a, b);
        }
        return std::uniform_int_distribution<int>(a, b)(gen_);
    }
    // Tests decide the next integer draws, oldest first.
    void queue(std::vector<int> draws) { queued_.insert(queued_.end(), draws.begin(), draws.end()); }
    // Uniform real in [0, 1].
    float value() { return std::uniform_real_distribution<float>(0.f, 1.f)(gen_); }

private:
    std::mt19937 gen_{12345};
    std::vector<int> queued_;
};

// Progress of an asynchronous scene load.
struct SceneLoad {
    std::string scene;
    float progress = 0;
    bool done = false;
    std::string error;  // why the load failed (the previous scene then runs on); empty when it did not
};

// The outcome of a scene load: empty `error` when the scene was replaced; otherwise the
// reason (the file, the place in it and the problem), and the previous scene runs on whole.
struct SceneLoadResult {
    std::string error;
    bool ok() const { return error.empty(); }
    explicit operator bool() const { return ok(); }
};

struct EngineOptions {
    double fixedStep = 0.02;        // physics step
    double maxFrameTime = 1.0 / 3;  // a stall never makes a timer jump further
    int maxStepsPerFrame = 20;
};

class Engine {
public:
    Engine(VideoBackend& video, AudioBackend& audio, EngineOptions opts = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine that game code's static operations act on (the one running now).
    static Engine* current();

    // --- scenes ---
    // Replaces the scene at the end of this frame. False (and logged) when there is no such scene file.
    bool loadScene(const std::string& name);
    // Starts a load in the background; the scene is replaced when it completes.
    std::shared_ptr<SceneLoad> loadSceneAsync(const std::string& name);
    // Replaces the scene now (between frames only: start-up and tests). A scene that fails to
    // build leaves the previous one whole; the result says why (it is logged too).
    SceneLoadResult loadSceneNow(const std::string& name);
    // The scene `name` comes next (a cover is closing over this one): the pictures its
    // objects show at the start are handed to the video backend to be made ahead.
    void prepareScene(const std::string& name);
    const std::string& activeScene() const { return activeScene_; }
    // Called after every scene change (the composition root saves the store here).
    std::function<void(const std::string&)> onSceneChanged;

    // --- objects ---
    // Active object by name (the first in scene order).
    GameObject* find(const std::string& name) const;
    // Object by path from the root, "A/B/C", inactive ones included.
    GameObject* findPath(const std::string& path) const;
    std::vector<GameObject*> findAllByName(const std::string& name) const;
    std::vector<GameObject*> findWithTag(const std::string& tag) const;
    // The first component of the registered type `typeName` in scene order, hidden objects
    // included (what a controller's static `instance` would point at), or null.
    Component* findComponent(const std::string& typeName) const;
    // A copy of `original` (made from its scene description) under `parent`; creation callbacks run at once.
    GameObject* instantiate(const GameObject* original, GameObject* parent);
    // Creates an empty object (composition root, tests).
    GameObject* createObject(const std::string& name, GameObject* parent = nullptr);
    // Destroys at the end of the frame.
    void destroy(GameObject* obj);
    // Destroys now, between frames only (tools and tests).
    void destroyImmediate(GameObject* obj) { if (obj) destroyNow(obj); }
    void keepAcrossLoads(GameObject* obj);
    // Moves a root object last in drawing order: above every object made or loaded since.
    void bringToFront(GameObject* root);
    const std::vector<GameObject*>& roots() const { return roots_; }
    // Runs creation/enable callbacks for objects made by createObject/add (normally done by loading).
    void activate(GameObject* obj);

    // --- time ---
    double time() const { return time_; }
    float deltaTime() const { return float(dt_); }
    float fixedDeltaTime() const { return float(opts_.fixedStep); }
    uint64_t frameCount() const { return frame_; }
    // One whole frame with `dt` seconds of game time (capped).
    void frame(double dt);
    // The device's local date and time now. It advances with game time unless useWallClock
    // was called (tests on the manual clock, --fixed-step runs stay deterministic).
    DateTime now() const { return startClock_.plusSeconds(deviceElapsed()); }
    // From here on now() reads `t`, and advances from there.
    void setClock(const DateTime& t) { startClock_ = t.plusSeconds(-deviceElapsed()); }
    // The device clock follows the wall clock (seconds from `wallSeconds`, the system clock
    // by default) rather than game time, which is capped per frame: a stalled or suspended
    // game does not lose the pause, so cooldowns and reminders count real hours. now() reads
    // on from where it stood.
    void useWallClock(std::function<double()> wallSeconds = {});
    // Moves the device clock on by `s` seconds while game time stays (a scripted stay in
    // the background: on a phone the wall clock does it).
    void passDeviceTime(double s) { deviceOffset_ += s; }

    // --- the app's life ---
    // Background saves the store at once, pauses the sound and holds the game (no game time
    // passes, nothing is drawn) until Foreground; LowMemory drops every cache the video
    // backend can rebuild; RenderReset makes every texture again; Terminating saves.
    void appEvent(AppEvent e);
    bool inBackground() const { return background_; }

    // --- services ---
    InputState& input() { return input_; }
    const InputState& input() const { return input_; }
    Preferences& prefs() { return prefs_; }
    Resources& resources() { return resources_; }
    // What differs between a desktop and a phone: assets, folders, settings, web addresses.
    PlatformPort& port() { return resources_.port(); }
    Random& random() { return random_; }
    // The player's texts in the player's language.
    StringTable& strings() { return strings_; }
    // After a change of "Settings/Language": every keyed text of the scene is read again.
    void refreshTexts();
    VideoBackend& video() const { return video_; }
    AudioBackend& audio() { return audio_; }
    RoutineScheduler& routines() { return routines_; }

    // --- layout ---
    // The canvas the window shows, in canvas units: 1280x720 or larger along one side.
    Vec2 canvasSize() const { return canvas_; }

    // --- UI ---
    // The element the UI selected: set by the last press over a selectable element.
    GameObject* selected() const { return selected_; }
    // The pointer is over an element that takes input.
    bool pointerOverUI() const;
    // The topmost input-taking object under `p`, or null.
    GameObject* hitTest(Vec2 p) const;
    // Buttons the keyboard can reach now (see FocusNavigator), in scene order.
    std::vector<GameObject*> focusCandidates() const;
    // Active buttons satisfying `wanted` that are each the topmost input-taking element at
    // their own centre, in drawing order (the last lies on top).
    std::vector<GameObject*> buttonsOnTop(const std::function<bool(const Button&)>& wanted) const;
    // This frame's keys after the pointer and the focus ring: a shown KeyTaker (a service's
    // screen) takes them all; else the back key (Escape) presses the way back of what lies on
    // top, the last `back` button that is the topmost element at its centre, and is taken out
    // of the frame (a greyed one does nothing; a way back covered by something without one
    // does nothing). With no `back` button shown at all, the key is left to the scene (the
    // title's quit question). True when a key was taken.
    bool routeKeys();
    // The keyboard focus and its ring.
    FocusNavigator& focus() { return focus_; }
    const FocusNavigator& focus() const { return focus_; }
    Color clearColor{0.1f, 0.1f, 0.12f, 1};

    // --- display settings (stored in the preference store, applied at every scene load) ---
    static constexpr const char* kKeyColourBlindSafe = "Settings/ColourBlindSafe";
    static constexpr const char* kKeyReducedMotion = "Settings/ReducedMotion";
    // Colour-blind-safe pictures: a picture NAME is drawn as NAME_cb where that exists.
    bool colourBlindSafe() const { return colourBlindSafe_; }
    // Pictures with drawn words in the player's language: with "Settings/Language" "en" a
    // picture NAME is drawn as NAME_en where that exists. Both rules together: NAME_en_cb,
    // else NAME_en, else NAME_cb, else NAME.
    const std::string& pictureFor(const std::string& name) const;
    void applyDisplaySettings();

    // --- draw ---
    std::vector<DrawCommand> buildDrawList() const;
    bool screenshot(const std::string& path);
    // Off: frames run without drawing (nothing to look at).
    bool drawEnabled = true;

    // Work driven once a frame before input (the HTTP client): run at the start of frame().
    void addFramePoller(std::function<void()> poll) { pollers_.push_back(std::move(poll)); }

    void requestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }
    // Runs "when the application quits" on every component.
    void applicationQuit();

    int allocateVoice() { return nextVoice_++; }

    // Internal: used by GameObject and SceneLoader.
    void registerObject(std::unique_ptr<GameObject> o, GameObject* parent);
    void onActiveChanged(GameObject* obj, bool nowActive);
    void runCreation(const std::vector<GameObject*>& objs);
    void componentEnableChanged(Component* c, bool on);

private:
    friend class GameObject;
    void applyPendingLoad();
    SceneLoadResult replaceScene(const std::string& name, const std::string& text);
    void runStarts();
    void processPointer();
    void destroyNow(GameObject* obj);
    void collectObjects(std::vector<GameObject*>& out, bool activeOnly) const;
    void drawObject(const GameObject* o, std::vector<DrawCommand>& out) const;
    bool takesInput(const GameObject* o) const;
    bool covers(const GameObject* o, Vec2 p) const;
    // The rectangle an object takes input in, placed in the canvas once for many tests.
    struct HitShape { Vec2 centre, half; float cs = 1, sn = 0; };
    HitShape hitShape(const GameObject* o) const;
    static bool inside(const HitShape& s, Vec2 p);
    // Seconds the device clock has run since startClock_.
    double deviceElapsed() const { return deviceOffset_ + (wallSeconds_ ? wallSeconds_() - wallStart_ : time_); }

    VideoBackend& video_;
    AudioBackend& audio_;
    EngineOptions opts_;
    std::vector<std::unique_ptr<GameObject>> owned_;
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    std::vector<GameObject*> roots_;
    std::vector<GameObject*> toDestroy_;
    std::vector<Component*> pendingStart_;
    std::string activeScene_;
    std::string pendingScene_;
    std::shared_ptr<SceneLoad> pendingAsync_;
    int asyncFrames_ = 0;
    RoutineScheduler routines_;
    InputState input_;
    // Runs one hook of `c`; what it throws is logged and switches `c` off (componentFailed).
    template <class F> void guarded(Component* c, const char* hook, F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            componentFailed(c, hook, e.what());
        } catch (...) {
            componentFailed(c, hook, "an unknown error");
        }
    }
    void componentFailed(Component* c, const char* hook, const char* what);
    Preferences prefs_;
    Resources resources_;
    StringTable strings_{resources_, prefs_};
    Random random_;
    DateTime startClock_;
    std::function<double()> wallSeconds_;
    double wallStart_ = 0;
    double deviceOffset_ = 0;
    bool background_ = false;
    double time_ = 0, dt_ = 0, accumulator_ = 0;
    uint64_t frame_ = 0;
    GameObject* selected_ = nullptr;
    Button* pressed_ = nullptr;
    FocusNavigator focus_;
    GameObject* pressedObject_ = nullptr;
    bool quit_ = false;
    Vec2 canvas_{kCanvasWidth, kCanvasHeight};
    std::vector<std::function<void()>> pollers_;
    int nextVoice_ = 1;
    bool colourBlindSafe_ = false;
    std::string pictureLanguage_;  // the language whose pictures are drawn (read with the display settings)
    mutable std::map<std::string, std::string> pictureVariants_;
    Engine* previous_ = nullptr;
};

}
