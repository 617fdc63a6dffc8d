// GameData's shared state: start values, the per-stage reset, the letter counter
// clamps, the store-backed properties and the two ways of changing scene.
#include "game_data_fixture.h"

namespace kiru::test {
namespace {

TEST_F(GameDataTest, StartsWithNoRouletteSpinsSoundOnAndEmptyCaches) {
    // A stage entered without passing the menu scene has its roulette disabled.
    EXPECT_EQ(GameData::usedRoulette, 0);
    EXPECT_EQ(GameData::idleWaitTime, 0.f);
    EXPECT_FALSE(GameData::soundDisable);
    EXPECT_FALSE(GameData::isLoggedIn);
    EXPECT_EQ(GameData::ownPowerUp, 0);
    EXPECT_EQ(GameData::Star_World1, GameData::StageStars{});
    EXPECT_EQ(GameData::Star_World12, GameData::StageStars{});
    EXPECT_EQ(GameData::BannerCode, (std::array<int, 2>{0, 0}));
    EXPECT_TRUE(GameData::BannerTexture[0].empty() && GameData::BannerTexture[1].empty());
}

TEST_F(GameDataTest, WorldNamesFollowTheFiveCitiesThreeWorldsEach) {
    struct Case { int index; const char* name; };
    for (const Case& c : {Case{0, "Jakarta"}, Case{2, "Jakarta 3"}, Case{3, "Bali"}, Case{6, "Padang"},
                          Case{9, "Toraja"}, Case{12, "Jogja"}, Case{14, "Jogja 3"}})
        EXPECT_EQ(GameData::worldNameList[c.index], c.name) << c.index;
}

TEST_F(GameDataTest, InitialiseBringsEveryFieldBackToItsStartValue) {
    GameData::sceneState = GameData::WORLD_MENU;
    GameData::buttonTag = GameData::Tag_Close;
    GameData::animTrigger = GameData::isCorrect;
    GameData::worldNumber = 4;
    GameData::letterChecked = 3;
    GameData::usedRoulette = 2;
    GameData::frameAnim = 0.5f;
    GameData::soundDisable = true;
    GameData::isLoggedIn = true;
    GameData::ownPowerUp = 7;
    GameData::idleWaitTime = 3;
    GameData::StageClearedCounter(5);
    GameData::Star_World7[9] = 3;
    GameData::BannerCode[1] = 12;
    GameData::BannerTexture[0] = Sprite{"poster"};
    GameData::bhasBannerResponse = true;
    GameData::worldNameList[3] = "changed";

    GameData::initialise();

    EXPECT_EQ(GameData::sceneState, "");
    EXPECT_EQ(GameData::buttonTag, "");
    EXPECT_EQ(GameData::animTrigger, "");
    EXPECT_EQ(GameData::worldNumber, 0);
    EXPECT_EQ(GameData::letterChecked, 0);
    EXPECT_EQ(GameData::usedRoulette, 0);
    EXPECT_EQ(GameData::frameAnim, 0.f);
    EXPECT_FALSE(GameData::soundDisable) << "every run starts with sound on";
    EXPECT_FALSE(GameData::isLoggedIn);
    EXPECT_EQ(GameData::ownPowerUp, 0);
    EXPECT_EQ(GameData::idleWaitTime, 0.f);
    EXPECT_EQ(GameData::StageClearedCounter(), 0);
    EXPECT_EQ(GameData::Star_World7, GameData::StageStars{});
    EXPECT_EQ(GameData::BannerCode, (std::array<int, 2>{0, 0}));
    EXPECT_TRUE(GameData::BannerTexture[0].empty());
    EXPECT_FALSE(GameData::bhasBannerResponse);
    EXPECT_EQ(GameData::worldNameList[3], "Bali");
}

TEST_F(GameDataTest, ResetVariableStartsAStageWithThreeSpinsAndAnEmptyBoard) {
    GameData::usedRoulette = 1;
    GameData::onMenuScreen = true;
    GameData::totalLetters = 8;
    GameData::letterChecked = 5;
    GameData::worldNumber = 6;

    GameData::resetVariable();

    EXPECT_EQ(countLine("RESET"), 1);
    EXPECT_EQ(GameData::usedRoulette, 3);
    EXPECT_FALSE(GameData::onMenuScreen);
    EXPECT_EQ(GameData::totalLetters, 0);
    EXPECT_EQ(GameData::letterChecked, 0);
    EXPECT_EQ(GameData::worldNumber, 6) << "only the per-stage counters are reset";
}

TEST_F(GameDataTest, LetterCounterClampsToTheBoard) {
    struct Case { bool max; int checked, total, expected; };
    const Case cases[] = {
        {true, 5, 4, 4}, {true, 4, 4, 4}, {true, 2, 4, 2}, {true, 0, 0, 0},
        {false, -1, 4, 0}, {false, 0, 4, 0}, {false, 2, 4, 2}, {false, 6, 4, 6},
    };
    for (const Case& c : cases) {
        GameData::letterChecked = c.checked;
        GameData::totalLetters = c.total;
        if (c.max) GameData::maxCountLetter(); else GameData::minCountLetter();
        EXPECT_EQ(GameData::letterChecked, c.expected)
            << (c.max ? "maxCountLetter" : "minCountLetter") << " with " << c.checked << " of " << c.total;
        EXPECT_EQ(GameData::totalLetters, c.total);
    }
}

TEST_F(GameDataTest, StoreBackedPropertiesUseTheirKeysAndDefaults) {
    EXPECT_EQ(GameData::iPosterHasShown(), 0);
    EXPECT_EQ(GameData::iBannerCount(), 0);
    EXPECT_EQ(GameData::loginUserNameValue(), "");

    GameData::iPosterHasShown(1);
    GameData::iBannerCount(2);
    GameData::loginUserNameValue("Sari");
    EXPECT_EQ(prefs().getInt("Pref/PosterShown"), 1);
    EXPECT_EQ(prefs().getInt("Pref/BannerCount"), 2);
    EXPECT_EQ(prefs().getString("Pref/LoginUserName"), "Sari");
    EXPECT_EQ(GameData::iBannerCount(), 2);
    EXPECT_EQ(GameData::loginUserNameValue(), "Sari");
}

TEST_F(GameDataTest, KeysJoinTextAndNumbersWithNothingBetween) {
    EXPECT_EQ(GameData::starWorldKey(3, 7), "StarWorld3Stage7");
    EXPECT_EQ(GameData::starWorldKey(0, 14), "StarWorld0Stage14");
    EXPECT_EQ(GameData::powerUpKey(7), "powerUp7");
}

TEST(ResultTypeTest, MemberNamesAreWhatTheResultKeyHolds) {
    struct Case { ResultType t; int value; const char* name; };
    for (const Case& c : {Case{ResultType::TIMESUP, 0, "TIMESUP"}, Case{ResultType::WRONG, 1, "WRONG"},
                          Case{ResultType::ALMOST, 2, "ALMOST"}, Case{ResultType::CORRECT, 3, "CORRECT"}}) {
        EXPECT_EQ(int(c.t), c.value);
        EXPECT_STREQ(resultTypeName(c.t), c.name);
    }
    EXPECT_STREQ(resultTypeName(ResultType::CORRECT), GameData::typeCorrect);
    EXPECT_STREQ(resultTypeName(ResultType::TIMESUP), GameData::typeTimesUp);
    EXPECT_EQ(int(CursorMoveType::FORWARD), 0);
    EXPECT_EQ(int(CursorMoveType::BACKWARD), 1);
    EXPECT_EQ(int(CursorMoveType::SELECTED), 2);
}

// ---------------------------------------------------------------- scene changes

struct Host : Component {};

class SceneChangeTest : public GameDataTest {
protected:
    void SetUp() override {
        GameDataTest::SetUp();
        root.write("assets/scenes/Next.json", R"({"objects":[{"name":"Arrived"}]})");
        loadScene(R"({"objects":[{"name":"Host"}]})");
        host = obj("Host")->add<Host>("Host");
        engine->activate(obj("Host"));
    }
    Host* host = nullptr;
};

TEST_F(SceneChangeTest, GoToSceneLoadsInTheBackground) {
    GameData::GoToScene("Next");
    EXPECT_EQ(engine->activeScene(), "Test") << "the current scene stays while the next one loads";
    for (int i = 0; i < 5 && engine->activeScene() != "Next"; ++i) step();
    EXPECT_EQ(engine->activeScene(), "Next");
    EXPECT_NE(obj("Arrived"), nullptr);
}

TEST_F(SceneChangeTest, WaitingToChangeSceneWaitsTheIdleTimeReadWhenStarted) {
    GameData::idleWaitTime = GameData::idleWaitShortTime;
    host->startRoutine("waitingToChangeScene", GameData::waitingToChangeScene("Next"));
    GameData::idleWaitTime = GameData::idleWaitLongTime;  // a later change does not stretch the wait

    for (int frame = 1; frame <= 3; ++frame) {
        step(0.25);
        EXPECT_EQ(engine->activeScene(), "Test") << "at " << engine->time() << " s";
    }
    step(0.25);
    EXPECT_EQ(engine->activeScene(), "Next") << "loaded directly in the frame the wait ended";
}

}
}
