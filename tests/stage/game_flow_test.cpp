// The game scene's conductor and the result panel, on small scenes: the roulette prize
// table, the prize panel always letting the countdown run again, the roulette buttons
// greyed when no spins are left, one screenshot at a time, the first-play reward only
// once; the result panel's layouts, the interstitial cadence and the scene after the
// last stage of a world.
#include <string>
#include <vector>
#include "engine/animator.h"
#include "stage/game_scene_controller.h"
#include "stage/result_panel_controller.h"
#include "stage/star_controller.h"
#include "state/game_data.h"
#include "test_support.h"

namespace kiru::test {
namespace {

const char* GameFlowScene = R"({ "objects": [
  { "name": "SCENE_CONTROLLER", "components": [
    { "type": "GameSceneController", "fields": {
        "transition": "Canvas/Transition", "helpBox": "Canvas/HelpBox", "hintBox": "Canvas/HintBox",
        "rouletteMenu": "Canvas/RouletteMenu", "txtRandomMode": "Canvas/ModeLabel",
        "rouletteBtn": "Canvas/Roulette1", "rouletteBtn2": "Canvas/Roulette2",
        "textAmount": ["Canvas/A1", "Canvas/A2", "Canvas/A3", "Canvas/A4", "Canvas/A5", "Canvas/A6", null],
        "timer": "Timer", "sfxButton": "click" } } ] },
  { "name": "Timer", "components": [ { "type": "StarController" } ] },
  { "name": "SFX", "audio": {} },
  { "name": "Canvas", "children": [
    { "name": "Transition", "active": false }, { "name": "HelpBox", "active": false },
    { "name": "HintBox", "active": false }, { "name": "RouletteMenu", "active": false },
    { "name": "ModeLabel", "children": [ { "name": "Text", "text": { "text": "" } } ] },
    { "name": "Roulette1", "image": {}, "animator": { "entry": "Spin", "states": [ { "name": "Spin" } ], "transitions": [] } },
    { "name": "Roulette2", "image": {}, "animator": { "entry": "Spin", "states": [ { "name": "Spin" } ], "transitions": [] } },
    { "name": "A1", "text": {} }, { "name": "A2", "text": {} }, { "name": "A3", "text": {} },
    { "name": "A4", "text": {} }, { "name": "A5", "text": {} }, { "name": "A6", "text": {} } ] } ] })";

const char* ResultFlowScene = R"({ "objects": [
  { "name": "SCENE_CONTROLLER", "components": [
    { "type": "ResultPanelController", "fields": {
        "Panel_TimesUp": "Canvas/TimesUp", "Panel_Correct": "Canvas/Correct", "Btn_Wrong": "Canvas/BtnWrong",
        "Btn_Correct": "Canvas/BtnCorrect", "BGTimeUp": "Canvas/BGTimeUp", "BGClear": "Canvas/BGClear",
        "IMG_gunung_kiri": "Canvas/Left", "IMG_gunung_kanan": "Canvas/Right",
        "notification": "Canvas/Notice", "nextWorldText": "Canvas/Notice/Text", "transition": "Canvas/Transition",
        "adsObj": "Canvas/Ads", "Text_Fact": "Canvas/Correct/Fact",
        "sfxBenar": "stage_won", "sfxWaktuHabis": "times_up", "sfxButton": "click" } } ] },
  { "name": "SFX", "audio": {} },
  { "name": "Canvas", "children": [
    { "name": "TimesUp", "active": false },
    { "name": "Correct", "active": false, "children": [ { "name": "Fact", "text": { "text": "" } } ] },
    { "name": "BtnWrong", "active": false }, { "name": "BtnCorrect", "active": false },
    { "name": "BGTimeUp", "active": false }, { "name": "BGClear", "active": false },
    { "name": "Left", "image": {} }, { "name": "Right", "image": {} },
    { "name": "Notice", "active": false, "children": [ { "name": "Text", "text": { "text": "" } } ] },
    { "name": "Transition", "active": false }, { "name": "Ads" } ] } ] })";

class FlowTest : public EngineTest {
protected:
    void SetUp() override {
        GameData::initialise();
        for (const char* clip : {"click", "stage_won", "times_up"}) root.write(std::string("assets/audio/") + clip + ".wav", "");
        root.write("data/LevelData.json",
                   R"({"world1": [ { "question": "Soal uji", "answer": "UJI", "fact": "Fakta uji." },
                                   { "question": "Soal dua", "answer": "DUA" } ]})");
    }
    void TearDown() override { GameData::initialise(); }
    Preferences& prefs() { return engine->prefs(); }

    GameSceneController& game() {
        loadScene(GameFlowScene, "GameScene");
        step();
        return *GameSceneController::instance;
    }
    ResultPanelController& result(const std::string& outcome, int world = 0, int stageText = 1) {
        prefs().setString(GameData::Key_Result, outcome);
        prefs().setInt(GameData::Key_World, world);
        prefs().setInt(GameData::Key_Stage, stageText - 1);
        prefs().setInt(GameData::Key_StageText, stageText);
        loadScene(ResultFlowScene, "ResultScene");
        step();
        return *ResultPanelController::instance;
    }
    bool shown(const std::string& path) { return obj(path) && obj(path)->activeSelf(); }
    int played(const std::string& clip) const {
        int n = 0;
        for (auto& e : audio.events) n += e.what == "play" && e.clip == clip;
        return n;
    }
};

TEST_F(FlowTest, ARoulettePrizeIsAppliedByItsCodeAndAlwaysCleared) {
    struct Case { int code; const char* log; };
    const std::vector<Case> cases = {
        {1, "USING THIS POWER UP EX TIME 1"}, {2, "USING THIS POWER UP EX TIME 2"},
        {3, "USING THIS POWER UP SHOW 1 WORD"}, {4, "USING THIS POWER UP SHOW 2 WORD"},
        {5, "USING THIS POWER UP STOP TIME 1"}, {6, "USING THIS POWER UP STOP TIME 2"},
        {0, nullptr}, {7, nullptr}};
    GameSceneController& g = game();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Log::clear();
        prefs().setInt(GameData::Key_prizeCode, c.code);
        g.usedPrizePowerUp();
        EXPECT_TRUE(logged("USING POWER UP WITH ROULETTE"));
        if (c.log) EXPECT_TRUE(logged(c.log));
        else EXPECT_FALSE(logged("USING THIS POWER UP"));
        EXPECT_EQ(prefs().getInt(GameData::Key_prizeCode, -1), 0);
    }
}

TEST_F(FlowTest, ClosingThePrizePanelLetsTheCountdownRunEvenWithoutAPrize) {
    GameSceneController& g = game();
    GameData::usedRoulette = 3;
    g.OnRouletteButton();
    EXPECT_TRUE(shown("Canvas/RouletteMenu"));
    EXPECT_FALSE(StarController::instance->enabled());
    for (int code : {0, 7}) {
        prefs().setInt(GameData::Key_prizeCode, code);
        StarController::instance->setEnabled(false);
        g.OnBtn_Close(GameData::GETPRIZE_MENU);
        EXPECT_TRUE(StarController::instance->enabled()) << code;
        EXPECT_EQ(GameData::sceneState, GameData::GETPRIZE_MENU);
        EXPECT_EQ(GameData::buttonTag, GameData::Tag_Close);
        EXPECT_EQ(GameData::onMenuScene, "");
    }
}

TEST_F(FlowTest, TheRouletteButtonsTurnGreyOnceNoSpinIsLeft) {
    GameData::usedRoulette = 1;
    game();
    auto* img = obj("Canvas/Roulette1")->get<Image>();
    EXPECT_EQ(img->color, (Color{1, 1, 1, 1}));
    GameData::usedRoulette = 0;
    step();
    for (const char* b : {"Canvas/Roulette1", "Canvas/Roulette2"}) {
        EXPECT_EQ(obj(b)->get<Image>()->color, (Color{0.5f, 0.5f, 0.5f, 1})) << b;
        EXPECT_FALSE(obj(b)->get<Animator>()->enabled()) << b;
    }
    // pressing only logs
    GameSceneController::instance->OnRouletteButton();
    EXPECT_TRUE(logged("usedRoulette : 0"));
    EXPECT_FALSE(shown("Canvas/RouletteMenu"));
}

TEST_F(FlowTest, TwoShareTapsInOneFrameCaptureOnce) {
    GameSceneController& g = game();
    g.shareScreenshot();
    g.shareScreenshot();
    EXPECT_TRUE(g.isProcessing);
    EXPECT_EQ(g.routineCount("ShareSS"), 1u);
    step();
    EXPECT_FALSE(g.isProcessing);
    EXPECT_EQ(g.routineCount("ShareSS"), 0u);
}

TEST_F(FlowTest, TheFirstPlayRewardIsGivenOnlyWhileItIsDue) {
    prefs().setInt(GameData::Key_firstPlay, 1);
    GameSceneController& g = game();
    EXPECT_TRUE(shown("Canvas/HelpBox"));
    EXPECT_FALSE(StarController::instance->enabled());
    g.OnBtn_Close(GameData::HELP_MENU);
    EXPECT_EQ(prefs().getInt(GameData::Key_starCurrency), 10);
    for (int code = 1; code <= 6; ++code) EXPECT_EQ(prefs().getInt(GameData::powerUpKey(code)), 10) << code;
    EXPECT_FALSE(prefs().hasKey(GameData::powerUpKey(7)));
    EXPECT_EQ(obj("Canvas/A6")->get<Text>()->text, "10");
    EXPECT_EQ(prefs().getInt(GameData::Key_firstPlay, -1), 0);
    // the Normal-mode help leaves the countdown to the greeting's close button
    EXPECT_FALSE(StarController::instance->enabled());
    g.OnBtn_Close(GameData::HELP_MENU);
    EXPECT_EQ(prefs().getInt(GameData::Key_starCurrency), 10);
    g.OnBtn_Close(GameData::GAME_MENU);
    EXPECT_TRUE(StarController::instance->enabled());
}

TEST_F(FlowTest, TheResultNamesOneOfTwoLayoutsAndAnythingElseLaysOutNothing) {
    struct Case { const char* result; bool timesUp, correct; const char* sound; };
    const std::vector<Case> cases = {{"TIMESUP", true, false, "times_up"}, {"CORRECT", false, true, "stage_won"},
                                     {"", false, false, nullptr}, {"WRONG", false, false, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        audio.events.clear();
        result(c.result);
        EXPECT_EQ(GameData::resultType, c.result);
        EXPECT_EQ(shown("Canvas/TimesUp"), c.timesUp);
        EXPECT_EQ(shown("Canvas/BtnWrong"), c.timesUp);
        EXPECT_EQ(shown("Canvas/BGTimeUp"), c.timesUp);
        EXPECT_EQ(shown("Canvas/Correct"), c.correct);
        EXPECT_EQ(shown("Canvas/BtnCorrect"), c.correct);
        EXPECT_EQ(shown("Canvas/BGClear"), c.correct);
        // (entering the scene with sound on starts the channel's clip once more, in the same frame)
        EXPECT_EQ(played("times_up") > 0, c.sound && std::string(c.sound) == "times_up");
        EXPECT_EQ(played("stage_won") > 0, c.sound && std::string(c.sound) == "stage_won");
        const Color mountain = obj("Canvas/Left")->get<Image>()->color;
        EXPECT_EQ(mountain, c.sound ? (Color{1, 1, 1, 0.2f}) : (Color{1, 1, 1, 1}));
        EXPECT_FALSE(shown("Canvas/Ads"));
    }
}

TEST_F(FlowTest, TheClearedPanelShowsTheStagesFactWhenItHasOne) {
    result("CORRECT", 0, 1);
    EXPECT_TRUE(shown("Canvas/Correct/Fact"));
    EXPECT_EQ(obj("Canvas/Correct/Fact")->get<Text>()->text, "Fakta uji.");
    result("CORRECT", 0, 2);
    EXPECT_FALSE(shown("Canvas/Correct/Fact"));
}

TEST_F(FlowTest, EveryFifthClearedStageAsksForAnInterstitialAndTimeOutsDoNotCount) {
    struct Case { const char* result; int before, after; bool asks; };
    const std::vector<Case> cases = {{"CORRECT", 0, 1, false}, {"CORRECT", 3, 4, false},
                                     {"CORRECT", 4, 0, true}, {"TIMESUP", 4, 4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.result) + " " + std::to_string(c.before));
        Log::clear();
        GameData::stageClearedCount = c.before;
        result(c.result);
        EXPECT_EQ(GameData::stageClearedCount, c.after);
        EXPECT_EQ(logged("ShowInterstitialAd"), c.asks);
    }
}

TEST_F(FlowTest, TheNoticesOfANewWorldAndANewModeFollowTheStageAndTheMode) {
    struct Case { int world, stageText, gila, english, gilaUnlocked, englishUnlocked; const char* notice; };
    const std::vector<Case> cases = {
        {3, 10, 0, 0, 0, 0, "Selamat kamu sudah membuka world selanjutnya"},
        {3, 9, 0, 0, 0, 0, nullptr},
        {14, 10, 0, 0, 0, 0, "Selamat kamu sudah membuka Random Mode"},
        {14, 10, 0, 0, 1, 0, nullptr},
        {14, 10, 1, 0, 1, 0, "Selamat kamu sudah membuka English Mode"},
        {14, 10, 1, 0, 1, 1, nullptr},
        {14, 10, 0, 1, 1, 1, nullptr},
        {14, 10, 0, 1, 1, 0, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.world) + "/" + std::to_string(c.stageText) + " modes " + std::to_string(c.gila) +
                     std::to_string(c.english) + " unlocked " + std::to_string(c.gilaUnlocked) + std::to_string(c.englishUnlocked));
        prefs().deleteAll();
        GameData::GilaMode::iGilaMode(c.gila);
        GameData::EnglishMode::iEnglishMode(c.english);
        GameData::GilaMode::iGilaModeUnlockValue(c.gilaUnlocked);
        GameData::EnglishMode::iEnglishModeUnlockValue(c.englishUnlocked);
        result("CORRECT", c.world, c.stageText);
        EXPECT_EQ(shown("Canvas/Notice"), c.notice != nullptr);
        if (c.notice) {
            EXPECT_EQ(obj("Canvas/Notice/Text")->get<Text>()->text, c.notice);
        }
        EXPECT_EQ(GameData::GilaMode::iGilaModeUnlockValue(), c.world == 14 && c.stageText == 10 && !c.gila && !c.english ? 1 : c.gilaUnlocked);
        EXPECT_EQ(GameData::EnglishMode::iEnglishModeUnlockValue(), c.notice && c.gila ? 1 : c.englishUnlocked);
    }
}

TEST_F(FlowTest, AfterAWorldsLastStageTheCitysComicComesFirstWhenItIsDue) {
    struct Case { int newWorld, worldComic; const char* scene; bool comic; };
    const std::vector<Case> cases = {{3, 3, "bali1", true}, {6, 6, "padang1", true}, {9, 9, "Toraja", true},
                                     {12, 12, "Jogja", true}, {3, 6, "GameScene", false}, {4, 4, "GameScene", false},
                                     {1, 3, "GameScene", false}};
    ResultPanelController& r = result("TIMESUP");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.newWorld);
        GameData::sceneState = "";
        prefs().setInt(GameData::Key_World, c.newWorld);
        prefs().setInt(GameData::Key_World_Comic, c.worldComic);
        r.nextWorldController();
        EXPECT_EQ(prefs().getString(GameData::Key_SceneToGo), c.scene);
        EXPECT_EQ(GameData::sceneState, c.comic ? GameData::Scene_Result : "");
    }
}

}
}
