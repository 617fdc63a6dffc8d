// A stage whose level data breaks a rule of structure is not laid out: the real game
// scene logs why, shows its notice in place of the board and keeps the way back to the
// menu, and the countdown never runs out on it.
#include <functional>
#include <optional>
#include <string>
#include <nlohmann/json.hpp>
#include "menus_fixture.h"
#include "stage/answer_generator.h"
#include "stage/game_scene_controller.h"
#include "stage/star_controller.h"
#include "state/game_data.h"

namespace kiru::test {
namespace {

using nlohmann::json;

struct StageCase {
    const char* name;
    std::function<void(json& stage)> spoil;
    std::string reason;  // part of the logged problem; empty: the stage is played
};

const StageCase kStages[] = {
    {"Playable", [](json&) {}, ""},
    {"QuestionOfAHundredThousandCharacters", [](json& s) { s["question"] = std::string(100000, 'a'); },
     "LevelData: world1 stage 1: question is 100000 characters (at most 110)"},
    {"AnswerInLowerCase", [](json& s) { s["answer"] = "monas"; }, "may hold only the capital letters A to Z"},
    {"AnswerWordLongerThanARow", [](json& s) { s["answer"] = "MONUMENNASIONALINDONESIA"; }, "has 24 letters (at most 17"},
    {"AnswerOfAHundredThousandLetters", [](json& s) { s["answer"] = std::string(100000, 'A'); }, "has 100000 letters"},
    {"FactTooLong", [](json& s) { s["fact"] = std::string(141, 'f'); }, "\"fact\" is 141 characters"},
    {"QuestionMissing", [](json& s) { s.erase("question"); }, "\"question\" is missing"},
};

class RefusedStageTest : public MenusTest, public ::testing::WithParamInterface<StageCase> {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        useShipped("GameScene");
    }

    // World 1 of ten stages, the first of them `first`; that stage chosen and the scene started.
    void play(const json& first) {
        json stages = json::array({first});
        for (int k = 2; k <= 10; ++k) stages.push_back({{"question", "Soal pengisi"}, {"answer", "ISIAN"}});
        root.write("data/LevelData.json", json{{"world1", stages}}.dump());
        prefs().setInt(GameData::Key_World, 0);
        prefs().setInt(GameData::Key_Stage, 0);
        prefs().setInt(GameData::Key_StageText, 1);
        prefs().setInt(GameData::Key_firstPlay, 1);  // the first-play help would be due
        ASSERT_TRUE(engine->loadSceneNow("GameScene")) << Log::lines().back();
        step();
    }
    size_t slots() { return AnswerGenerator::instance ? AnswerGenerator::instance->AnswerChars.size() : 0; }
    std::string question() { return engine->findPath("Canvas/QuestionBubble/Text_Question")->get<Text>()->text; }
};

TEST_P(RefusedStageTest, IsNotLaidOutAndShowsTheNoticeWithTheWayBack) {
    const StageCase& c = GetParam();
    json stage = {{"question", "Tugu setinggi 132 meter di Lapangan Merdeka"}, {"answer", "MONAS"}, {"fact", "Dibuka 1975."}};
    c.spoil(stage);
    play(stage);
    GameSceneController& game = *GameSceneController::instance;
    const bool refused = !c.reason.empty();
    EXPECT_EQ(game.stageRefused, refused);
    EXPECT_EQ(shown("Canvas/StageUnavailable"), refused);
    for (const char* part : {"Canvas/QuestionBubble", "Canvas/AnswerBoard", "Canvas/Keyboard", "Canvas/TopBar/HintButton",
                             "Canvas/TopBar/RouletteButton"})
        EXPECT_EQ(shown(part), !refused) << part;
    // The home button stays: the player is never stuck.
    EXPECT_TRUE(shown("Canvas/TopBar/MenuButton"));
    if (!refused) {
        EXPECT_EQ(slots(), 5u);
        EXPECT_EQ(question(), "Tugu setinggi 132 meter\ndi Lapangan Merdeka");
        return;
    }
    EXPECT_EQ(slots(), 0u);
    EXPECT_EQ(question(), "") << "the question never reaches the text";
    EXPECT_TRUE(logged("stage not laid out : LevelData: world1 stage 1: ")) << Log::lines().back();
    EXPECT_TRUE(logged(c.reason)) << Log::lines().back();
    EXPECT_FALSE(shown("Canvas/HelpBox")) << "no first-play help on a stage that cannot be played";

    // The countdown never runs out on it, not even after the pause box is closed again.
    game.OnMainMenuButton();
    game.OnBtn_Close(GameData::BACKTOMAINMENU_MENU);
    run(100, 0.25);
    EXPECT_NE(prefs().getString(GameData::Key_SceneToGo), GameData::Scene_Result);
    EXPECT_FALSE(shown("Canvas/Transition"));

    // The notice's button leads back to the menu, once there is a menu to go to; until
    // then the notice says so and nothing of the stage is reset.
    tap("Canvas/StageUnavailable/BackButton");
    EXPECT_FALSE(shown("Canvas/Transition"));
    EXPECT_EQ(obj("Canvas/StageUnavailable/Body")->get<Text>()->text, tr("pause.no_menu"));
    root.write("assets/scenes/MenuScene.json", R"({"objects": []})");
    tap("Canvas/StageUnavailable/BackButton");
    EXPECT_EQ(prefs().getString(GameData::Key_SceneToGo), GameData::Scene_Menu);
    EXPECT_TRUE(shown("Canvas/Transition"));
}

INSTANTIATE_TEST_SUITE_P(LevelData, RefusedStageTest, ::testing::ValuesIn(kStages),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kiru::test
