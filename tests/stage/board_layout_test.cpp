// The game scene as it ships, at every window shape: a two-row answer stands clear of the
// keyboard (no closer to it than its two rows are to each other), and the clue is drawn
// with letters at least 36 pixels tall where the window is a phone's.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <string>
#include "engine/engine.h"
#include "engine/headless/headless_backend.h"
#include "engine/ui.h"
#include "stage/clue_layout.h"
#include "state/game_data.h"
#include "test_support.h"

namespace kiru::test {
namespace {

struct Span { float bottom = 1e9f, top = -1e9f; };

struct Board {
    Span lowRow, highRow, keys, cursor;
    float clueUnits = 0;
};

// Draws the stage whose answer takes two rows (ALAM TAKAMBANG JADI GURU) in a window of w x h.
Board drawStage(int w, int h) {
    GameData::initialise();
    HeadlessVideo video;
    HeadlessAudio audio;
    video.setWindowSize(w, h);
    TempRoot data;
    Board b;
    {
        Engine engine(video, audio);
        engine.resources().setRoot((std::filesystem::path(KIRU_TEST_DIR) / "..").string());
        engine.prefs().open(data.path());
        engine.prefs().setInt(GameData::Key_World, 8);
        engine.prefs().setInt(GameData::Key_Stage, 9);
        engine.prefs().setInt(GameData::Key_StageText, 10);
        engine.prefs().setInt("firstPlay", 1);
        EXPECT_TRUE(engine.loadSceneNow("GameScene"));
        for (int i = 0; i < 40; ++i) engine.frame(1.0 / 60);
        // The cursor on the lower row, where it comes nearest the keys.
        if (GameObject* low = engine.find("Char17"))
            if (GameObject* cursor = engine.findPath("Canvas/AnswerBoard/Cursor")) cursor->pos = low->pos;
        const float rowY = engine.find("Char0") ? engine.find("Char0")->worldPos().y : 0;
        for (const DrawCommand& d : engine.buildDrawList()) {
            const float lo = d.center.y - std::fabs(d.size.y) / 2, hi = d.center.y + std::fabs(d.size.y) / 2;
            Span* s = nullptr;
            if (d.sprite.rfind("slot_", 0) == 0) s = std::fabs(d.center.y - rowY) < 1 ? &b.highRow : &b.lowRow;
            else if (d.sprite == "key" || d.sprite == "key_erase") s = &b.keys;
            else if (d.sprite == "cursor") s = &b.cursor;
            if (s) { s->bottom = std::min(s->bottom, lo); s->top = std::max(s->top, hi); }
        }
        if (GameObject* clue = engine.findPath("Canvas/QuestionBubble/Text_Question"))
            if (auto* t = clue->get<Text>()) b.clueUnits = t->fontSize;
    }
    GameData::initialise();
    return b;
}

TEST(BoardLayout, TwoRowsStandClearOfTheKeyboardAtEveryShape) {
    struct Shape { int w, h; };
    for (Shape s : {Shape{1280, 720}, Shape{1920, 1080}, Shape{2400, 1080}, Shape{1080, 2400}, Shape{1000, 1000}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        const Board b = drawStage(s.w, s.h);
        ASSERT_LT(b.lowRow.top, b.highRow.bottom + 80) << "the answer lies on two rows";
        ASSERT_GT(b.keys.top, -1e9f);
        const float between = b.highRow.bottom - b.lowRow.top;
        EXPECT_GE(b.lowRow.bottom - b.keys.top, between) << "the lower row sits nearer the keys than the upper one";
        EXPECT_GE(b.cursor.bottom - b.keys.top, 20) << "the cursor on the lower row nearly touches the keys";
        // The clue: letters of 36 pixels or more, in the window's pixels.
        const float scale = std::min(s.w / 1280.f, s.h / 720.f);
        EXPECT_GE(std::lround(b.clueUnits * scale) * kClueInkPerEm, kClueMinInkPixels);
    }
}

}  // namespace
}  // namespace kiru::test
