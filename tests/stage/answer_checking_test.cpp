// Answer checking: the share of matching positions decides right, almost right or
// wrong; a right answer opens the next stage or world and stores the result.
#include "stage/game_scene_controller.h"
#include "stage_fixture.h"

namespace kiru::test {
namespace {

class AnswerCheckingTest : public StageTest {};

TEST_F(AnswerCheckingTest, RatioOfMatchingPositionsDecidesTheOutcome) {
    const struct {
        const char* answer;
        const char* typed;
        ResultType result;
        int starsTaken;
    } cases[] = {
        {"KERIS", "KERIS", ResultType::CORRECT, 0},
        {"KERIS", "KERIX", ResultType::ALMOST, 1},  // 4 / 5 = 0.8
        {"KERIS", "KERXX", ResultType::WRONG, 1},   // 3 / 5 = 0.6
        {"KERIS", "keris", ResultType::WRONG, 1},   // letters are compared exactly
        // Ten slots with one space: the space always matches, so 8 / 10 with two letters wrong.
        {"ABCD EFGHI", "ABCDEFGXX", ResultType::ALMOST, 1},
        {"ABCD EFGHI", "ABCDEFXXX", ResultType::WRONG, 1},  // 7 / 10
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.answer) + " / " + c.typed);
        GameData::initialise();
        prefs().setInt(GameData::Key_StageText, 1);
        board(c.answer);
        step();
        type(c.typed);
        ASSERT_TRUE(submitShown());
        tap("Canvas/Submit");
        EXPECT_EQ(answers().result, c.result);
        EXPECT_EQ(stars().StarCounter, c.starsTaken);
        EXPECT_EQ(answers().UserAnswer, "");
        EXPECT_FALSE(submitShown());
        // The letters stay on the board for another try.
        EXPECT_EQ(GameData::letterChecked, GameData::totalLetters);
    }
}

TEST_F(AnswerCheckingTest, WrongAndAlmostSetTheReactionAndTheVoice) {
    prefs().setInt(GameData::Key_StageText, 1);
    board("KERIS");
    answers().charTalkBad = {"reply_bad"};
    step();
    type("KERIX");
    answers().CheckAnswer();
    EXPECT_EQ(GameData::animTrigger, "isAlmost");
    tap("Canvas/Board/Char0");
    type("XXXXX");
    const size_t mark = audio.events.size();
    answers().CheckAnswer();
    EXPECT_EQ(GameData::animTrigger, "isWrong");
    EXPECT_EQ(playsSince(mark, "reply_bad"), 1);
    EXPECT_EQ(stars().StarCounter, 2);
}

TEST_F(AnswerCheckingTest, EachOutcomeShowsItsBubble) {
    const struct { const char* typed; const char* bubble; } cases[] = {
        {"KERIS", "Benar, selamat ya!"},
        {"KERIX", "Hampir benar, ayo tebak lagi !"},
        {"KEXXX", "Salah, ayo tebak lagi !"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        GameData::initialise();
        prefs().setInt(GameData::Key_StageText, 1);
        board("KERIS");
        // The scene's conductor, only for its bubble: switched off, so it sets up nothing.
        GameObject* scene = engine->createObject("GameSceneBubble");
        auto* conductor = scene->add<GameSceneController>("GameSceneController");
        conductor->setEnabled(false);
        GameObject* bubble = engine->createObject("BubbleResult", scene);
        conductor->bubbleResult = bubble;
        conductor->bubbleResultText = bubble->add<Text>("Text");
        bubble->setActive(false);
        engine->activate(scene);
        step();
        type(c.typed);
        tap("Canvas/Submit");
        EXPECT_TRUE(bubble->activeSelf());
        EXPECT_EQ(conductor->bubbleResultText->text, c.bubble);
    }
}

TEST_F(AnswerCheckingTest, ARightAnswerOpensTheNextStageOnceInNormalMode) {
    const struct {
        const char* mode;
        int world, stageNumber;
        const char* createdKey;    // null: no stars key is written
        const char* unlockedWorld; // null: no world is opened
    } cases[] = {
        {"normal", 2, 3, "StarWorld2Stage3", nullptr},
        {"normal", 4, 10, "StarWorld4Stage10", "unlockWorld5"},
        {"random", 4, 10, nullptr, "unlockWorld5"},
        {"english", 4, 10, nullptr, "unlockWorld5"},
        {"random", 2, 3, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " world " + std::to_string(c.world) + " stage " + std::to_string(c.stageNumber));
        GameData::initialise();
        prefs().deleteAll();
        board("KERIS");
        GameData::GilaMode::iGilaMode(std::string(c.mode) == "random" ? 1 : 0);
        GameData::EnglishMode::iEnglishMode(std::string(c.mode) == "english" ? 1 : 0);
        prefs().setInt(GameData::Key_World, c.world);
        prefs().setInt(GameData::Key_Stage, c.stageNumber - 1);
        prefs().setInt(GameData::Key_StageText, c.stageNumber);
        step();

        answers().correctResult();
        EXPECT_EQ(answers().result, ResultType::CORRECT);
        EXPECT_EQ(prefs().getString("TempScene"), "ResultScene");
        EXPECT_EQ(prefs().getString("Result"), "CORRECT");
        EXPECT_EQ(GameData::animTrigger, "isCorrect");
        EXPECT_FALSE(stars().enabled());  // the countdown stops
        EXPECT_TRUE(prefs().hasKey("lastTimer"));

        int starKeys = 0;
        for (const auto& [key, value] : prefs().values())
            if (key.rfind("StarWorld", 0) == 0) ++starKeys;
        if (c.createdKey) {
            EXPECT_TRUE(prefs().hasKey(c.createdKey));
            EXPECT_EQ(prefs().getInt(c.createdKey, -1), 0);
            // The stage won gets its stars; the next stage is open with none.
            EXPECT_EQ(starKeys, 2);
        } else {
            EXPECT_EQ(starKeys, 0);
        }
        int worldKeys = 0;
        for (const auto& [key, value] : prefs().values())
            if (key.rfind("unlockWorld", 0) == 0) ++worldKeys;
        if (c.unlockedWorld) {
            EXPECT_EQ(prefs().getInt(c.unlockedWorld), c.world + 1);
            EXPECT_EQ(answers().currentWorld, c.world + 1);
            EXPECT_EQ(worldKeys, 1);
        } else {
            EXPECT_EQ(worldKeys, 0);
        }
    }
}

TEST_F(AnswerCheckingTest, WinningAgainKeepsTheNextStagesStars) {
    prefs().setInt(GameData::Key_StageText, 3);
    board("KERIS");
    prefs().setInt(GameData::Key_World, 2);
    prefs().setInt(GameData::Key_Stage, 2);
    prefs().setInt("StarWorld2Stage3", 2);
    step();
    answers().correctResult();
    EXPECT_EQ(prefs().getInt("StarWorld2Stage3"), 2);
    EXPECT_TRUE(logged("prefkey 1 : StarWorld2Stage3"));
    EXPECT_FALSE(logged("prefkey 2 : "));
}

}
}
