// The clue's size on windows of every shape: where pixels are few its letters are drawn
// at least 36 pixels tall, the bubble grows inside its room and the characters step aside;
// large windows keep the scene's own layout.
#include <gtest/gtest.h>
#include <string>
#include "engine/ui.h"
#include "stage/clue_fit.h"
#include "stage/clue_layout.h"
#include "test_support.h"

namespace {

using kiru::Vec2;

// A clue of four lines as the question's line breaking leaves it, and the longest kind (six).
const std::string kFourLines = "Falsafah Minang: segala\nyang terbentang di semesta\nadalah sumber ilmu\nbagi manusia";
const std::string kSixLines =
    "Tarian penyambutan tamu\ndengan piring di tangan\nyang diputar cepat oleh\npara penari perempuan\n"
    "diiringi talempong dan\nsaluang di Sumatra Barat";

// The letters' drawn height in window pixels, from an ascender's top to a descender's foot.
float inkPixels(const ClueLook& look, Vec2 window, Vec2 canvas) {
    return look.fontSize * window.x / canvas.x * kClueInkPerEm;
}

// The bubble stays under the timer and over the board, and clear of both characters, who
// stay on the canvas.
void expectInsideRoom(const ClueLook& look, Vec2 canvas, const ClueRoom& room = {}) {
    EXPECT_LE(look.bubblePos.y + look.bubbleSize.y / 2, canvas.y / 2 - room.topMargin + 0.01f);
    EXPECT_GE(look.bubblePos.y - look.bubbleSize.y / 2, room.bottom - 0.01f);
    const ClueShape shape;
    EXPECT_GE(look.characterX - shape.characterHalf, look.bubbleSize.x / 2);
    EXPECT_LE(look.characterX + shape.characterHalf, canvas.x / 2);
    EXPECT_GE(look.textSize.x + 40, look.bubbleSize.x - 0.01f);
}

TEST(ClueLayout, SmallWindowsDrawTheLettersAtLeast36PixelsTall) {
    struct Case { int w, h; };
    for (Case c : {Case{1280, 720}, Case{1920, 1080}, Case{2400, 1080}, Case{1080, 2400}, Case{1000, 1000}, Case{1024, 768}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const Vec2 window{float(c.w), float(c.h)};
        const Vec2 canvas = kiru::expandCanvas(window.x, window.y).size;
        const ClueLook look = layoutClue(kFourLines, window, canvas);
        // Whole pixels, as the renderer asks the font for them.
        EXPECT_GE(std::lround(look.fontSize * window.x / canvas.x) * kClueInkPerEm, kClueMinInkPixels);
        EXPECT_GT(look.fontSize, ClueShape{}.fontSize);
        expectInsideRoom(look, canvas);
    }
}

TEST(ClueLayout, PhoneLandscapeHoldsEveryLengthOfClue) {
    const Vec2 window{2400, 1080}, canvas = kiru::expandCanvas(2400, 1080).size;
    for (const std::string& clue : {kFourLines, kSixLines, std::string("Ibu kota"), std::string()}) {
        SCOPED_TRACE(clue);
        const ClueLook look = layoutClue(clue, window, canvas);
        EXPECT_TRUE(look.fits);
        EXPECT_GE(inkPixels(look, window, canvas), kClueMinInkPixels);
        expectInsideRoom(look, canvas);
    }
}

TEST(ClueLayout, WhereTheRoomIsShortTheClueGrowsAsFarAsItFits) {
    // Six lines at the reference window: the bubble would pass the timer at the full size.
    const Vec2 window{1280, 720}, canvas{1280, 720};
    const ClueLook look = layoutClue(kSixLines, window, canvas);
    EXPECT_FALSE(look.fits);
    EXPECT_LT(look.fontSize, look.wanted);
    EXPECT_GT(look.fontSize, ClueShape{}.fontSize);
    expectInsideRoom(look, canvas);
}

TEST(ClueLayout, LargeWindowsKeepTheScenesLayout) {
    const ClueShape shape;
    for (Vec2 window : {Vec2{2560, 1440}, Vec2{3840, 2160}, Vec2{1440, 2560}}) {
        const ClueLook look = layoutClue(kFourLines, window, kiru::expandCanvas(window.x, window.y).size);
        EXPECT_EQ(look.fontSize, shape.fontSize);
        EXPECT_EQ(look.bubbleSize, shape.bubbleSize);
        EXPECT_EQ(look.bubblePos, shape.bubblePos);
        EXPECT_EQ(look.characterX, shape.characterX);
    }
    // No window yet (a headless run before its first frame): the scene's layout.
    EXPECT_EQ(layoutClue(kFourLines, {}, {}).fontSize, shape.fontSize);
}

class ClueFitTest : public kiru::test::EngineTest {};

TEST_F(ClueFitTest, FollowsTheWindowAndTheClue) {
    loadScene(R"({"objects":[{"name":"Canvas","children":[
      {"name":"Characters","pos":[0,95],"scale":[0.72,0.72],"children":[
        {"name":"Asking","pos":[-360,98]},{"name":"Answering","pos":[360,35]}]},
      {"name":"Bubble","pos":[0,178],"size":[390,214],"components":[
        {"type":"ClueFit","fields":{"text":"./Clue","characters":"Canvas/Characters"}}],"children":[
        {"name":"Clue","pos":[-3,22],"size":[350,156],"text":{"text":"","fontSize":23}}]}]}]})");
    kiru::Text* clue = obj("Canvas/Bubble/Clue")->get<kiru::Text>();
    clue->text = kFourLines;
    video.setWindowSize(2400, 1080);
    step();
    EXPECT_GE(clue->fontSize * 1.5f * kClueInkPerEm, kClueMinInkPixels);
    const float asking = obj("Canvas/Characters/Asking")->pos.x, answering = obj("Canvas/Characters/Answering")->pos.x;
    EXPECT_LT(asking, -360);
    EXPECT_EQ(answering, -asking);
    EXPECT_GT(obj("Canvas/Bubble")->size.y, 214);
    EXPECT_TRUE(logged("clue size : 44 px"));

    video.setWindowSize(2560, 1440);
    step();
    EXPECT_EQ(clue->fontSize, 23);
    EXPECT_EQ(obj("Canvas/Bubble")->size, (Vec2{390, 214}));
    EXPECT_EQ(obj("Canvas/Bubble")->pos, (Vec2{0, 178}));
    EXPECT_EQ(obj("Canvas/Characters/Asking")->pos.x, -360);
}

}  // namespace
