// The two wheels: the curve of a spin, the prize each stopping angle gives (the draws set
// through the engine's random source, frames of uneven length), the spin counter, the
// lock and the swipe, and the star roulette's readiness on the engine clock.
#include "economy/roulette.h"
#include "economy/roulette_controller.h"
#include "economy/roulette_star.h"
#include "economy/wheel_spin.h"
#include "engine/prefs.h"
#include "state/game_data.h"
#include "test_support.h"

namespace kiru::test {
namespace {

TEST(WheelSpin, TheCurveRisesFromZeroAndHoldsOneFromNinetyPercent) {
    EXPECT_FLOAT_EQ(wheel::curveAt({}, 0), 0);
    float last = 0;
    for (int i = 1; i <= 100; ++i) {
        const float v = wheel::curveAt({}, i / 100.f);
        EXPECT_GE(v, last);
        last = v;
    }
    EXPECT_FLOAT_EQ(wheel::curveAt({}, 0.9f), 1);
    EXPECT_FLOAT_EQ(wheel::curveAt({{0, 0}, {0.5f, 0.8f}, {0.85f, 1}}, 0.86f), 1);
    EXPECT_FLOAT_EQ(wheel::curveAt({{0, 0}, {1, 1}}, 5), 1);
}

TEST(WheelSpin, TheWindowsAreOneDegreeAtTheStartOfEachSector) {
    struct Case { float angle; int sector; } cases[] = {
        {-1440, 0}, {-1200, 4}, {-1320, 2}, {-1380, 1}, {0.5f, 0}, {1, 0}, {1.01f, -1}, {59.9f, -1},
        {60, 1}, {301, 5}, {359.5f, -1}, {-0.5f, -1}, {720.5f, 0}};
    for (auto& c : cases) EXPECT_EQ(wheel::windowOf(wheel::normalise(c.angle)), c.sector) << c.angle;
}

class RouletteTest : public EngineTest {
protected:
    void SetUp() override {
        loadScene(R"({"objects": [
          {"name": "Panel", "components": [
            {"type": "RouletteController", "fields": {"roulette": "Panel/Wheel#Image", "rouletteGO": "Panel",
               "spinWatchAd": "Panel/WatchAd", "pointer": "Panel/Pointer"}},
            {"type": "Roulette", "fields": {"Img_Wheel": "Panel/Wheel#Image", "close_btn": "Panel/Close#Button",
               "pointer": "Panel/Pointer", "minSwipeDistY": 40}} ],
           "children": [
            {"name": "Wheel", "size": [300, 300], "image": {}, "button": {
               "onDown": [{"target": "Panel", "call": "StartSwipe"}], "onUp": [{"target": "Panel", "call": "EndSwipe"}]}},
            {"name": "Pointer", "size": [10, 10]},
            {"name": "WatchAd", "pos": [0, -250], "size": [100, 50], "button": {"onClick": [{"target": "Panel", "call": "_spinWatchAd"}]}},
            {"name": "Close", "pos": [300, 300], "size": [50, 50], "button": {}} ]} ]})");
        GameData::initialise();
        GameData::usedRoulette = 3;
        GameData::isConnected = true;
        step();
        roulette = obj("Panel")->get<Roulette>();
        controller = obj("Panel")->get<RouletteController>();
    }
    // Frames of 1/60, 1/20 and 1/3 s in turn until the spin has ended.
    void spinOut() {
        const double dts[] = {1.0 / 60, 0.05, 1.0 / 3, 0.011};
        for (int i = 0; roulette->isSpinning && i < 5000; ++i) step(dts[i % 4]);
    }
    void swipe(float dy) {
        pressAt({0, 0});
        engine->input().queue({InputEvent::PointerMove, {0, dy}, ""});
        releaseAt({0, dy});
    }
    Roulette* roulette = nullptr;
    RouletteController* controller = nullptr;
};

TEST_F(RouletteTest, EachDrawStopsTheWheelOnItsPrize) {
    struct Case { std::vector<int> draws; int prize; float angle; } cases[] = {
        {{5}, 1, 0},        // a < 20 on a first spin: speed 0, the wheel stays
        {{20}, 3, 240},     // 1200 degrees
        {{57, 22}, 5, 120}, // 1320
        {{57, 23}, 6, 60},  // 1380
        {{99, 24}, 1, 0},   // 1440
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.draws[0]);
        roulette->randomSpd = 0;
        obj("Panel/Wheel")->rotation = 0;
        GameData::prefs().setInt(GameData::Key_prizeCode, 0);
        engine->random().queue(c.draws);
        roulette->setEnabled(true);
        roulette->DoSpin();
        spinOut();
        EXPECT_FLOAT_EQ(roulette->fAngleResult, c.angle);
        EXPECT_EQ(GameData::prefs().getInt(GameData::Key_prizeCode, 0), c.prize);
        EXPECT_EQ(GameData::sceneState, "RouletteMenu");
        EXPECT_EQ(GameData::onMenuScene, "GameMenu");
        EXPECT_EQ(GameData::buttonTag, "used");
    }
}

TEST_F(RouletteTest, ABelowTwentyKeepsTheLastSpeed) {
    engine->random().queue({20});
    roulette->setEnabled(true);
    roulette->DoSpin();
    spinOut();
    obj("Panel/Wheel")->rotation = 0;
    engine->random().queue({3});
    roulette->DoSpin();
    spinOut();
    EXPECT_EQ(roulette->randomSpd, 20);
    EXPECT_EQ(GameData::prefs().getInt(GameData::Key_prizeCode, 0), 3);
}

TEST_F(RouletteTest, ThreeSpinsAStageAndTheCloseButtonIsGreyedWhileOneRuns) {
    roulette->setEnabled(true);
    for (int spin = 0; spin < 4; ++spin) {
        roulette->DoSpin();
        step();
        EXPECT_FALSE(obj("Panel/Close")->get<Button>()->interactable);
        spinOut();
    }
    EXPECT_EQ(GameData::usedRoulette, 0);  // never below 0
}

TEST_F(RouletteTest, LockedTheWheelTakesNoSwipeUnlockedADownwardSwipeLongerThanTheMinimumSpins) {
    EXPECT_FALSE(controller->unlocked());
    swipe(-200);
    EXPECT_FALSE(roulette->isSpinning);
    controller->_spinWatchAd();  // no video service: unlocked all the same
    EXPECT_TRUE(controller->unlocked());
    EXPECT_FALSE(obj("Panel/WatchAd")->activeSelf());
    for (float dy : {-40.f, 120.f, -20.f}) {
        swipe(dy);
        EXPECT_FALSE(roulette->isSpinning) << dy;
    }
    swipe(-41);
    EXPECT_TRUE(roulette->isSpinning);
}

TEST_F(RouletteTest, EnterSpinsTheUnlockedWheel) {
    key("Return");
    EXPECT_FALSE(roulette->isSpinning);
    controller->_spinWatchAd();
    key("Return");
    EXPECT_TRUE(roulette->isSpinning);
}

TEST_F(RouletteTest, OfflineTheWatchAdButtonLeavesTheWheelLockedAndTheSpinsAsTheyWere) {
    GameData::isConnected = false;
    controller->_spinWatchAd();
    EXPECT_FALSE(controller->unlocked());
    EXPECT_EQ(GameData::sceneState, "RouletteMenu");
    EXPECT_EQ(GameData::buttonTag, "roulette");
    EXPECT_EQ(GameData::usedRoulette, 3);
}

// The star wheel: its own draw of 20 to 31 sectors, its prizes, and the prize panel of the
// world list; it rests where it stopped, in 0..360.
class StarWheelTest : public EngineTest {};

TEST_F(StarWheelTest, EachDrawStopsTheWheelOnItsPrize) {
    loadScene(R"({"objects": [
      {"name": "Panel", "components": [
        {"type": "RouletteStar", "fields": {"Img_Wheel": "Panel/Wheel#Image"}} ],
       "children": [ {"name": "Wheel", "size": [300, 300], "image": {}} ]} ]})");
    GameData::initialise();
    step();
    auto* star = obj("Panel")->get<RouletteStar>();
    struct Case { int draw, prize; float angle; } cases[] = {
        {20, 3, 240}, {21, 4, 180}, {22, 5, 120}, {23, 6, 60}, {24, 1, 0}, {31, 2, 300}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.draw);
        obj("Panel/Wheel")->rotation = 0;
        GameData::prefs().setInt(GameData::Key_prizeCode, 0);
        engine->random().queue({c.draw});
        star->DoSpin();
        for (int i = 0; star->isSpinning && i < 5000; ++i) step(i % 2 ? 0.05 : 1.0 / 3);
        EXPECT_FLOAT_EQ(star->fAngleResult, c.angle);
        EXPECT_FLOAT_EQ(obj("Panel/Wheel")->rotation, c.angle);
        EXPECT_EQ(GameData::prefs().getInt(GameData::Key_prizeCode, 0), c.prize);
        EXPECT_EQ(GameData::sceneState, "RouletteStarMenu");
        EXPECT_EQ(GameData::onMenuScene, "WorldMenu");
        EXPECT_EQ(GameData::buttonTag, "used");
    }
}

class StarReadinessTest : public EngineTest {
protected:
    void SetUp() override {
        loadScene(R"({"objects": []})");
        GameData::initialise();
    }
};

TEST_F(StarReadinessTest, ReadyTwoHoursAfterTheLastUseByTheEngineClock) {
    struct Case { const char* last; bool ready; } cases[] = {
        {nullptr, true}, {"2026-12-23 10:01:00", false}, {"2026-12-23 10:00:00", true},
        {"not a time", true}, {"2026-12-23 13:00:00", false}};  // a clock set back: counts from now
    for (auto& c : cases) {
        SCOPED_TRACE(c.last ? c.last : "none");
        if (c.last) GameData::prefs().setString(GameData::Key_lastRouletteStar, c.last);
        else GameData::prefs().deleteKey(GameData::Key_lastRouletteStar);
        engine->setClock(*DateTime::parse("2026-12-23 12:00:00"));
        RouletteStar::_rouletteStarReady();
        EXPECT_EQ(GameData::rouletteStarReady, c.ready);
    }
    // The one set back waits its two hours from now, and not longer.
    run(7199);
    RouletteStar::_rouletteStarReady();
    EXPECT_FALSE(GameData::rouletteStarReady);
    run(2);
    RouletteStar::_rouletteStarReady();
    EXPECT_TRUE(GameData::rouletteStarReady);
}

TEST(StarPrizes, EachCodePaysItsStars) {
    const int stars[] = {0, 3, 2, 1, 4, 2, 1, 0};
    for (int code = 0; code <= 7; ++code) EXPECT_EQ(RouletteStar::starsOf(code), stars[code]) << code;
}

}
}
