// The SDL backend draws again only where a frame changed. Fed the same frames, a window that
// draws only the changes shows what a window drawing every frame whole shows: pictures that
// move, fade, turn (a big glow too, behind a panel at rest), flip, fill, grow and come and go, texts that change, cached layers, a
// whole-window fade over moving things, a whole-window change in the backmost layer, and two
// pictures changing places in the order; and the game's own scenes, at every scene change of
// a first hour's play, at every window shape.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <string>
#include <vector>
#include "app/services.h"
#include "engine/engine.h"
#include "engine/headless/headless_backend.h"
#include "engine/script.h"
#include "engine/sdl/sdl_backend.h"
#include "offscreen_window.h"
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#include "engine/folder_port.h"
#include "engine/settings.h"

namespace kiru {
namespace {

DrawCommand picture(const std::string& sprite, Vec2 centre, Vec2 size, float alpha = 1) {
    DrawCommand d;
    d.kind = DrawCommand::Image;
    d.sprite = sprite;
    d.center = centre;
    d.size = size;
    d.color.a = alpha;
    return d;
}

DrawCommand text(const std::string& s, Vec2 centre) {
    DrawCommand d;
    d.kind = DrawCommand::Text;
    d.text = s;
    d.font = "ui";
    d.fontSize = 30;
    d.center = centre;
    d.color = {0.1f, 0.1f, 0.2f, 1};
    return d;
}

// The scene of frame f: something changes in every stretch of frames.
std::vector<DrawCommand> frame(int f) {
    std::vector<DrawCommand> out;
    // An opaque cached layer behind everything, and a see-through one over the clouds.
    DrawCommand sky = picture("langit", {0, 0}, {1280, 720});
    sky.cacheGroup = 11;
    sky.cacheOpaque = true;
    out.push_back(sky);
    // Stars come out over the whole sky for a while, in the sky's own layer.
    if (f >= 46 && f < 49) {
        DrawCommand stars = picture("bintang", {0, 0}, {1280, 720});
        stars.cacheGroup = 11;
        stars.cacheOpaque = true;
        out.push_back(stars);
    }
    out.push_back(picture("awan_malam_gelap", {-400 + 0.37f * f, 200}, {300, 130}));
    out.push_back(picture("awan_malam_terang", {300 - 0.61f * f, 150}, {300, 130}));
    DrawCommand city = picture("jkt_fg", {0, 0}, {1280, 720});
    city.cacheGroup = 12;
    out.push_back(city);
    if (f >= 20 && f < 26) out.back().color.g = 0.5f;  // the layer changes for a while
    // A key that fades out and back in.
    out.push_back(picture("key", {-300, -100}, {76, 60}, 0.5f + 0.5f * std::cos(f * 0.3f)));
    // A timer bar that runs down.
    DrawCommand fill = picture("timer_fill", {0, 300}, {520, 34});
    fill.fill = FillMethod::Horizontal;
    fill.fillAmount = 1 - f * 0.013f;
    out.push_back(fill);
    // A star that comes and goes, in the middle of the list.
    if (f >= 5 && f < 12) out.push_back(picture("star_full", {100, 100}, {50, 50}));
    // A bubble that grows in, then rests at a size of its own.
    const float grow = f < 15 ? 0.6f : f < 25 ? 0.6f + 0.05f * (f - 15) : 1.1f;
    out.push_back(picture("bubble_question", {150, -50}, {560 * grow, 200 * grow}));
    out.push_back(text(f < 30 ? "Waktu 12" : "Waktu 11", {-400, 300}));
    // A hand that turns, and one drawn mirrored.
    DrawCommand hand = picture("pet_finger_wag", {400, -150}, {193, 288});
    hand.rotation = 10 * std::sin(f * 0.4f);
    out.push_back(hand);
    out.push_back(picture("gar_hand_idle", {-150, -200}, {-189, 238}));
    // A big glow that turns behind the buttons, then rests turned.
    DrawCommand glow = picture("fx_star_burst", {-380, -120}, {560, 560}, 0.5f);
    glow.rotation = 3.7f * float(std::min(f, 48));
    out.push_back(glow);
    // A panel at rest in front of the glow, whose middle no one redraws while nothing over
    // it changes, and a text on it that does.
    out.push_back(picture("panel", {-380, -120}, {360, 200}));
    out.push_back(text(f < 52 ? "Bintang 2" : "Bintang 3", {-380, -120}));
    // Two overlapping pictures that change places in the order.
    DrawCommand a = picture("btn_round", {-500, -250}, {72, 72}), b = picture("icon_home", {-490, -245}, {42, 42});
    if (f < 45) { out.push_back(a); out.push_back(b); } else { out.push_back(b); out.push_back(a); }
    // A whole-window cover fading out over all of it.
    if (f >= 30 && f < 42) out.push_back(picture("transition", {0, 0}, {1280, 720}, 1 - (f - 30) / 12.f));
    return out;
}

// How much two frames differ: the pixels off by more than a little, and the worst difference.
struct Difference { long off = 0; int worst = 0; };
Difference compare(const std::vector<uint32_t>& pa, const std::vector<uint32_t>& pb) {
    Difference r;
    for (size_t i = 0; i < pa.size() && i < pb.size(); ++i) {
        int d = 0;
        for (int s = 0; s < 24; s += 8) d = std::max(d, std::abs(int(pa[i] >> s & 0xFF) - int(pb[i] >> s & 0xFF)));
        r.worst = std::max(r.worst, d);
        r.off += d > 16;
    }
    return r;
}

TEST(SdlDrawingTest, DrawingOnlyTheChangesShowsWhatDrawingEverythingShows) {
    test::OffscreenResources res;
    // 960x540: every picture is resized; 1280x720: most are drawn as they are; 1000x800: the
    // canvas grows taller than the reference.
    for (auto [w, h] : {std::pair{960, 540}, std::pair{1280, 720}, std::pair{1000, 800}}) {
        SdlVideo changes(res), whole(res);
        ASSERT_TRUE(test::opened(changes, test::softwareWindow(w, h)));
        ASSERT_TRUE(test::opened(whole, test::softwareWindow(w, h)));
        whole.redrawWhole(true);
        std::vector<uint32_t> pa, pb;
        int aw = 0, ah = 0, bw = 0, bh = 0;
        for (int f = 0; f < 60; ++f) {
            const auto cmds = frame(f);
            changes.draw(cmds, {0.1f, 0.1f, 0.12f, 1});
            whole.draw(cmds, {0.1f, 0.1f, 0.12f, 1});
            ASSERT_TRUE(changes.readPixels(pa, aw, ah));
            ASSERT_TRUE(whole.readPixels(pb, bw, bh));
            ASSERT_EQ(aw, bw);
            ASSERT_EQ(ah, bh);
            // While pictures are resized or turned, SDL samples them a little differently where
            // a redrawn rectangle cuts them; a missed change would leave a whole old picture.
            const auto [off, worst] = compare(pa, pb);
            EXPECT_LE(off * 1000, long(pa.size())) << w << "x" << h << " frame " << f << ": more than 0.1 % of the pixels differ";
            if (f >= 50) {
                EXPECT_EQ(worst, 0) << w << "x" << h << " frame " << f << ": at rest the two are the same";
            }
        }
    }
}

// A big picture is turned by the backend itself: a quarter turn lands its pixels where a
// counter-clockwise quarter turn about its centre puts them.
TEST(SdlDrawingTest, ABigPictureTurnsAboutItsCentre) {
    test::OffscreenResources res;
    SdlVideo video(res);
    ASSERT_TRUE(test::opened(video));
    const Color clear{0.1f, 0.1f, 0.12f, 1};
    DrawCommand hand = picture("gar_body", {0, 0}, {320, 480});
    std::vector<uint32_t> upright, turned;
    int w = 0, h = 0;
    video.draw({hand}, clear);
    ASSERT_TRUE(video.readPixels(upright, w, h));
    ASSERT_EQ(w, 1280);
    ASSERT_EQ(h, 720);
    hand.rotation = 90;
    video.draw({hand}, clear);
    ASSERT_TRUE(video.readPixels(turned, w, h));
    long off = 0, shown = 0;
    for (int y = 120; y < 600; ++y)
        for (int x = 400; x < 880; ++x) {
            // The window pixel (x, y) shows the upright picture's pixel (999 - y, x - 280).
            const uint32_t a = turned[size_t(y) * 1280 + size_t(x)], b = upright[size_t(x - 280) * 1280 + size_t(999 - y)];
            int d = 0;
            for (int s = 0; s < 24; s += 8) d = std::max(d, std::abs(int(a >> s & 0xFF) - int(b >> s & 0xFF)));
            off += d > 16;
            shown += a != turned[0];
        }
    EXPECT_GT(shown, 50000) << "the turned picture is drawn";
    EXPECT_LE(off * 200, 480L * 480) << "more than 0.5 % of the turned pixels are not where a quarter turn puts them";
}

// Pictures made ahead for the next scene (while a cover closes) draw the frames that show
// them exactly as pictures made when first drawn; made ahead and let go of before they are
// drawn (a low-memory drop while they are still being made), nothing is left behind and
// they are made again when drawn.
TEST(SdlDrawingTest, PicturesMadeAheadDrawAsPicturesMadeWhenDrawn) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Resources res;
    res.setRoot(KIRU_SOURCE_DIR);
    for (bool dropFirst : {false, true}) {
        SdlVideoOptions o;
        o.software = true;
        o.vsync = false;
        o.width = 960;
        o.height = 540;
        SdlVideo ahead(res), plain(res);
        std::string error;
        ASSERT_TRUE(ahead.open(o, error)) << error;
        ASSERT_TRUE(plain.open(o, error)) << error;
        // The frame's own pictures at their sizes, the bubble at a size the frame does not
        // draw it at, one the frame does not show, and one that does not exist.
        ahead.preparePictures({{"langit", {1280, 720}}, {"bubble_question", {400, 150}}, {"key", {76, 60}},
                               {"panel", {360, 200}}, {"fx_star_burst", {560, 560}}, {"icon_settings", {50, 50}},
                               {"no_such_picture", {10, 10}}});
        if (dropFirst) ahead.dropCaches();
        std::vector<uint32_t> pa, pb;
        int aw = 0, ah = 0, bw = 0, bh = 0;
        // The frames before the bubble grows: every picture rests at the size first drawn.
        for (int f = 0; f < 15; ++f) {
            const auto cmds = frame(f);
            ahead.draw(cmds, {0.1f, 0.1f, 0.12f, 1});
            plain.draw(cmds, {0.1f, 0.1f, 0.12f, 1});
            ASSERT_TRUE(ahead.readPixels(pa, aw, ah));
            ASSERT_TRUE(plain.readPixels(pb, bw, bh));
            const auto [off, worst] = compare(pa, pb);
            EXPECT_EQ(worst, 0) << (dropFirst ? "dropped first, " : "") << "frame " << f << ": " << off << " pixels differ";
        }
    }
}

// Low memory and a lost GPU context, as the platform tells them (the real SDL events, pushed):
// the window lets go of every picture, text, layer and the kept frame, and the next frame
// shows exactly what a new window drawing that frame first shows: nothing stale is left. On
// the software renderer the frame is kept in the window's pixels, on GLES2 in a texture.
TEST(SdlDrawingTest, AfterLowMemoryOrARenderResetTheNextFrameIsTheWholeFrame) {
    test::OffscreenResources res;
    for (const char* renderer : {"software", "opengles2"})
    for (AppEvent event : {AppEvent::LowMemory, AppEvent::RenderReset}) {
        SdlVideoOptions o = test::softwareWindow();
        o.software = std::string(renderer) == "software";
        if (!o.software) setenv("SDL_RENDER_DRIVER", renderer, 1);
#if defined(__SANITIZE_ADDRESS__)
        // Mesa's GL driver keeps allocations of its own for good, and is unloaded before the
        // leak check could name it: what is allocated while GL runs here is not counted.
        struct NoLeakCheck {
            bool on;
            explicit NoLeakCheck(bool gl) : on(gl) { if (on) __lsan_disable(); }
            ~NoLeakCheck() { if (on) __lsan_enable(); }
        } noLeakCheck(!o.software);
#endif
        struct Unset { ~Unset() { unsetenv("SDL_RENDER_DRIVER"); } } unsetAfter;
        SdlVideo changes(res);
        ASSERT_TRUE(test::opened(changes, o));
        ASSERT_EQ(changes.rendererName(), renderer);
        InputState input;
        for (int f = 0; f < 56; ++f) {
            // In the middle of things (a layer changing, the cover fading) and at rest.
            const bool reset = f == 22 || f == 35 || f == 52;
            if (reset) {
                changes.sendAppEvent(event);
                ASSERT_TRUE(changes.pumpEvents(input));
                ASSERT_EQ(changes.takeAppEvents(), std::vector<AppEvent>{event});
                // What the engine does with them.
                if (event == AppEvent::LowMemory) changes.dropCaches();
                else changes.remakeTextures();
            }
            const auto cmds = frame(f);
            changes.draw(cmds, {0.1f, 0.1f, 0.12f, 1});
            if (!reset) continue;
            SdlVideo fresh(res);
            ASSERT_TRUE(test::opened(fresh, o));
            fresh.draw(cmds, {0.1f, 0.1f, 0.12f, 1});
            std::vector<uint32_t> pa, pb;
            int aw = 0, ah = 0, bw = 0, bh = 0;
            ASSERT_TRUE(changes.readPixels(pa, aw, ah));
            ASSERT_TRUE(fresh.readPixels(pb, bw, bh));
            ASSERT_EQ(aw, bw);
            ASSERT_EQ(ah, bh);
            size_t differ = 0;
            for (size_t i = 0; i < pa.size(); ++i) differ += pa[i] != pb[i];
            EXPECT_EQ(differ, 0u) << renderer << (event == AppEvent::LowMemory ? ", low memory" : ", render reset") << ", frame " << f;
        }
    }
}

// The game draws into a window that draws only the changes; at the first frames of every
// scene, the same frame goes to a window that draws it whole, as a scene started directly
// in a fresh window is drawn, and the two must show the same.
class TwoWindows : public VideoBackend {
public:
    TwoWindows(SdlVideo& changes, SdlVideo& whole) : changes_(changes), whole_(whole) {}
    void draw(const std::vector<DrawCommand>& commands, Color clear) override {
        changes_.draw(commands, clear);
        if (compareFrames <= 0) return;
        --compareFrames;
        whole_.draw(commands, clear);
        std::vector<uint32_t> pa, pb;
        int aw = 0, ah = 0, bw = 0, bh = 0;
        ASSERT_TRUE(changes_.readPixels(pa, aw, ah));
        ASSERT_TRUE(whole_.readPixels(pb, bw, bh));
        ASSERT_EQ(aw, bw);
        ASSERT_EQ(ah, bh);
        const Difference d = compare(pa, pb);
        ++compared.back();
        const int at = kCompared - compareFrames;
        // In its first frames a picture scaled in is drawn from the nearest size each window
        // happens to keep, so its edges may differ a little; a missed redraw leaves a whole
        // old picture (most of a window, when it is the last scene's). Once the sizes it rests
        // at are made, the two agree.
        const long allowed = at <= kSettling ? long(pa.size()) / 50 : long(pa.size()) / 1000;
        EXPECT_LE(d.off, allowed) << scene << ", frame " << at << " of the scene: " << d.off
                                  << " pixels differ from the frame drawn whole";
    }
    static constexpr int kCompared = 12, kSettling = 9;
    bool screenshot(const std::string& path) override { return changes_.screenshot(path); }
    Vec2 spriteSize(const std::string& sprite) override { return changes_.spriteSize(sprite); }
    bool hasSprite(const std::string& sprite) override { return changes_.hasSprite(sprite); }
    bool pumpEvents(InputState&) override { return true; }
    void setFullscreen(bool) override {}
    Vec2 screenSize() const override { return changes_.screenSize(); }
    Vec2 canvasSize() const override { return changes_.canvasSize(); }
    bool addPicture(const std::string& name, const std::string& bytes) override {
        return changes_.addPicture(name, bytes) && whole_.addPicture(name, bytes);
    }
    void redrawNextWhole() override { changes_.redrawNextWhole(); }

    int compareFrames = 0;
    std::vector<int> compared;  // frames compared, by scene shown
    std::string scene;

private:
    SdlVideo& changes_;
    SdlVideo& whole_;
};

struct Route {
    const char* name;
    std::vector<std::pair<const char*, int>> settings;  // preferences of the player before the start
    const char* script;
    std::vector<const char*> scenes;  // the scene changes it makes, in order
};

// A new player: the sign-in after the splash, the title, the comic of Jakarta, the stage
// list it leads back to, the first stage, its result, the next stage.
const Route kNewPlayer{"new player", {{"firstPlay", 0}}, R"(
until-scene MenuScene 10
frames 12
expect-visible LoginScreen
press ButtonGuessOnClick
skip 2
press OnTapToPlay
skip 0.4
press OnBtnNormalMode
skip 0.4
press OnWorldButton 0
until-scene jakarta1 3
skip 0.5
press skipPanel
press nextButtonController jakarta1
until-scene jakarta2 3
press skipPanel
press nextButtonController jakarta2
until-scene jakarta3 3
press skipPanel
press nextButtonController jakarta3
until-scene MenuScene 3
skip 0.5
expect-visible StageSelect
press OnStageButton 0
until-scene GameScene 3
skip 0.5
type MONAS
key Return
until-scene ResultScene 6
skip 0.5
press OnNextStageBtn
until-scene GameScene 3
frames 12
)", {"StartScene", "MenuScene", "jakarta1", "jakarta2", "jakarta3", "MenuScene", "GameScene", "ResultScene", "GameScene"}};

// A returning player: the title after the splash, a stage, its result, back to the menu.
const Route kReturning{"returning player", {{"firstPlay", 0}, {"LoginGuest", 1}, {"WorldComic", 3}}, R"(
until-scene MenuScene 10
frames 12
expect-hidden LoginScreen
skip 2
press OnTapToPlay
skip 0.4
press OnBtnNormalMode
skip 0.4
press OnWorldButton 0
skip 0.5
press OnStageButton 0
until-scene GameScene 3
skip 0.5
type MONAS
key Return
until-scene ResultScene 6
skip 0.5
press OnMainMenuBtn
until-scene MenuScene 3
frames 12
)", {"StartScene", "MenuScene", "GameScene", "ResultScene", "MenuScene"}};

struct Shape { int w, h; };
void PrintTo(const Route& r, std::ostream* os) { *os << r.name; }
void PrintTo(const Shape& s, std::ostream* os) { *os << s.w << "x" << s.h; }
class SceneChangeDrawingTest : public ::testing::TestWithParam<std::tuple<Route, Shape>> {};

TEST_P(SceneChangeDrawingTest, EveryScenesFirstFramesShowWhatAFrameDrawnWholeShows) {
    const auto& [route, shape] = GetParam();
    setenv("KIRU_PROBE_URL", "", 1);
    test::OffscreenResources res;
    SdlVideo changes(res), whole(res);
    ASSERT_TRUE(test::opened(changes, test::softwareWindow(shape.w, shape.h)));
    ASSERT_TRUE(test::opened(whole, test::softwareWindow(shape.w, shape.h)));
    whole.redrawWhole(true);
    TwoWindows video(changes, whole);
    std::string error;
    HeadlessAudio audio;
    const std::string data = (std::filesystem::temp_directory_path() / ("kiru-drawing-" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(data);
    {
        Engine engine(video, audio);
        engine.resources().setRoot(KIRU_SOURCE_DIR);
        engine.prefs().open(data);
        for (const auto& [key, value] : route.settings) engine.prefs().setInt(key, value);
        engine.random().seed(1);
        std::vector<std::string> seen;
        engine.onSceneChanged = [&](const std::string& name) {
            seen.push_back(name);
            video.scene = (seen.size() > 1 ? seen[seen.size() - 2] + " -> " : "") + name;
            video.compareFrames = TwoWindows::kCompared;
            video.compared.push_back(0);
        };
        HeadlessPort noProbe(KIRU_SOURCE_DIR);
        noProbe.settings["KIRU_PROBE_URL"] = "";
        Settings::loadEnvironment(noProbe);
        startServices(engine);
        ScriptRunner script;
        ASSERT_TRUE(script.load(route.script, route.name, error)) << error;
        ASSERT_TRUE(engine.loadSceneNow("StartScene"));
        // Waits within a scene pass undrawn; every scene change is drawn from the frames before it.
        while (!script.finished() && script.beforeFrame(engine)) {
            engine.drawEnabled = !script.skipping();
            engine.frame(1.0 / 60);
            script.afterFrame(engine);
        }
        engine.applicationQuit();
        stopServices(engine);
        EXPECT_FALSE(script.failed()) << script.message();
        EXPECT_EQ(seen, std::vector<std::string>(route.scenes.begin(), route.scenes.end()));
        for (size_t i = 0; i < seen.size(); ++i) EXPECT_GT(video.compared[i], 0) << "scene " << i << " was never drawn";
    }
    std::filesystem::remove_all(data);
}

INSTANTIATE_TEST_SUITE_P(Shapes, SceneChangeDrawingTest,
                         ::testing::Combine(::testing::Values(kNewPlayer, kReturning),
                                            ::testing::Values(Shape{1280, 720}, Shape{1920, 1080}, Shape{2400, 1080}, Shape{1080, 2400},
                                                              Shape{1000, 1000})),
                         [](const auto& info) {
                             const Shape s = std::get<1>(info.param);
                             return std::string(std::get<0>(info.param).name[0] == 'n' ? "NewPlayer" : "Returning") + "_" +
                                    std::to_string(s.w) + "x" + std::to_string(s.h);
                         });

}  // namespace
}  // namespace kiru
