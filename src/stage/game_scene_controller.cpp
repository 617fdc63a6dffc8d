#include "stage/game_scene_controller.h"
#include <cstdio>
#include "engine/animator.h"
#include "engine/log.h"
#include "engine/toast.h"
#include "engine/strings.h"
#include "online/share_screenshot.h"
#include "engine/ui.h"
#include "scenery/background_img_controller.h"
#include "scenery/in_game_character_randomizer.h"
#include "online/apps_flyer_controller.h"
#include "online/checking_internet_connection.h"
#include "online/gp_achievement_controller.h"
#include "economy/roulette_controller.h"
#include "economy/get_reward.h"
#include "economy/shop_controller.h"
#include "platform/ads.h"
#include "stage/answer_generator.h"
#include "stage/cursor_controller.h"
#include "stage/level_data.h"
#include "stage/power_up_controller.h"
#include "stage/question_generator.h"
#include "stage/star_controller.h"
#include "state/game_data.h"
#include "state/scene_support.h"

using kiru::Log;

namespace {
const bool registered =
    kiru::ComponentType<GameSceneController>("GameSceneController")
        .field("transition", &GameSceneController::transition)
        .field("bubbleResult", &GameSceneController::bubbleResult)
        .field("bubbleResultText", &GameSceneController::bubbleResultText)
        .field("Anim_BubbleResult", &GameSceneController::Anim_BubbleResult)
        .field("Anim_BubbleQuestion", &GameSceneController::Anim_BubbleQuestion)
        .field("backToMainMenuBox", &GameSceneController::backToMainMenuBox)
        .field("backToMainMenuText", &GameSceneController::backToMainMenuText)
        .field("hintBox", &GameSceneController::hintBox)
        .field("helpBox", &GameSceneController::helpBox)
        .field("howToPlaySprite", &GameSceneController::howToPlaySprite)
        .field("howToPlayImage", &GameSceneController::howToPlayImage)
        .field("rouletteMenu", &GameSceneController::rouletteMenu)
        .field("shopMenu", &GameSceneController::shopMenu)
        .field("exitNotification", &GameSceneController::exitNotification)
        .field("txtRandomMode", &GameSceneController::txtRandomMode)
        .field("textAmount", &GameSceneController::textAmount)
        .field("rouletteBtn", &GameSceneController::rouletteBtn)
        .field("rouletteBtn2", &GameSceneController::rouletteBtn2)
        .field("Anim_MainMenuBox", &GameSceneController::Anim_MainMenuBox)
        .field("Anim_Hint", &GameSceneController::Anim_Hint)
        .field("Anim_Shop", &GameSceneController::Anim_Shop)
        .field("Anim_Roulette", &GameSceneController::Anim_Roulette)
        .field("Anim_GetPrize", &GameSceneController::Anim_GetPrize)
        .field("Anim_rewardShare", &GameSceneController::Anim_rewardShare)
        .field("Anim_Help", &GameSceneController::Anim_Help)
        .field("Anim_SelamatBermain", &GameSceneController::Anim_SelamatBermain)
        .field("Anim_BuyNotification", &GameSceneController::Anim_BuyNotification)
        .field("Anim_ExitNotification", &GameSceneController::Anim_ExitNotification)
        .field("Anim_RouletteNotif", &GameSceneController::Anim_RouletteNotif)
        .field("timer", &GameSceneController::timer)
        .field("shopController", &GameSceneController::shopController)
        .field("stageNotice", &GameSceneController::stageNotice)
        .field("stageParts", &GameSceneController::stageParts)
        .field("sfxGame", &GameSceneController::sfxGame)
        .field("sfxButton", &GameSceneController::sfxButton)
        .field("message", &GameSceneController::message)
        .op("OnHintButton", &GameSceneController::OnHintButton)
        .op("OnShopButton", &GameSceneController::OnShopButton)
        .op("OnRouletteButton", &GameSceneController::OnRouletteButton)
        .op("OnMainMenuButton", &GameSceneController::OnMainMenuButton)
        .op("OnYesButton", &GameSceneController::OnYesButton)
        .op("OnBtn_YesExit", &GameSceneController::OnBtn_YesExit)
        .op("shareScreenshot", &GameSceneController::shareScreenshot)
        .op("OnBtn_Close", &GameSceneController::OnBtn_Close)
        .op("HideBubbleResult", &GameSceneController::HideBubbleResult)
        .op("ShowBubbleQuestion", &GameSceneController::ShowBubbleQuestion)
        .op("CloseTransition", &GameSceneController::CloseTransition)
        .op("updatePowerUpAmount", &GameSceneController::updatePowerUpAmount)
        .done();


bool randomMode() { return GameData::activeMode() == PlayMode::Random; }
bool englishMode() { return GameData::activeMode() == PlayMode::English; }

// Hides the picture of reward `index` of the reward list, if there is one.
void hideRewardPicture(int index) {
    if (auto* r = scene::present(GetReward::instance)) r->hideReward(index);
}

using scene::setShown;
using scene::trigger;
}

void GameSceneController::onDestroy() {
    // The menu has loaded (the scene goes only when the next one is built): now the stage's
    // counters go back to the start of a stage.
    if (leavingForMenu) GameData::resetVariable();
}

void GameSceneController::awake() {
    registerInstance(instance);
    // A damaged store may hold a stage number that is not the chosen stage's.
    GameData::alignStageText();
}

void GameSceneController::start() {
    // The stage is held to the level data's rules of structure before anything is laid out:
    // a broken one (a question of 100,000 characters) never reaches the board or the text.
    TextAsset asset;
    const LevelStage stage = loadSelectedStage(asset);
    if (stage.problem.empty()) {
        firstPlayTutorial();
        InitializeGame();
    } else {
        if (InGameCharacterRandomizer::instance) InGameCharacterRandomizer::instance->GenerateCharacter();
        refuseStage(stage.problem);
    }
    GameData::loadUsingPowerUp();
    GameData::soundCondSetting();
    GameData::onMenuScene = GameData::GAME_MENU;

    if (txtRandomMode) {
        auto* label = txtRandomMode->getInChildren<kiru::Text>();
        if (randomMode()) {
            txtRandomMode->setActive(true);
            if (label) label->text = kiru::tr("stage.mode_random");
        } else if (englishMode()) {
            txtRandomMode->setActive(true);
            if (label) label->text = kiru::tr("stage.mode_english");
        } else {
            txtRandomMode->setActive(false);
        }
    }
    if (BackgroundImgController::instance) BackgroundImgController::instance->setBackgroundImage();
    if (auto* ads = kiru::Service<kiru::Ads>::get()) ads->loadInterstitial();
}

void GameSceneController::update() {
    rouletteHasBeenUsed();
    if (GPAchievementController::instance) GPAchievementController::instance->_achievement_first_use_power_up();
}

// ---------------------------------------------------------------- scene start

void GameSceneController::firstPlayTutorial() {
    if (englishMode()) return;
    const bool random = randomMode();
    const bool due = random ? GameData::prefs().getInt(GameData::Key_firstPlayRandomMode, 1) == 1
                            : GameData::prefs().getInt(GameData::Key_firstPlay, 0) == 1;
    if (due) {
        stopTimer();
        setShown(helpBox, true);
    }
    size_t i = random ? 1 : 0;
    if (howToPlayImage && i < howToPlaySprite.size()) howToPlayImage->sprite = howToPlaySprite[i];
}

void GameSceneController::InitializeGame() {
    if (InGameCharacterRandomizer::instance) InGameCharacterRandomizer::instance->GenerateCharacter();
    if (QuestionGenerator::instance) {
        QuestionGenerator::instance->GenerateQuestion();
        QuestionGenerator::instance->validatingNextRow();
    }
    if (AnswerGenerator::instance) {
        AnswerGenerator::instance->GenerateAnswer();
        if (CursorController::instance) CursorController::instance->SetCharValues(AnswerGenerator::instance->AnswerChars);
    }
}

void GameSceneController::refuseStage(const std::string& problem) {
    Log::write("stage not laid out", problem);
    // A stage that cannot be played is over before it starts: no close handler runs its countdown.
    if (auto* t = scene::present(timer ? timer : StarController::instance)) t->endStage();
    stageRefused = true;
    for (kiru::GameObject* part : stageParts) setShown(part, false);
    setShown(stageNotice, true);
}

// ---------------------------------------------------------------- every frame

void GameSceneController::rouletteHasBeenUsed() {
    if (GameData::usedRoulette != 0) return;
    for (kiru::Image* b : {rouletteBtn, rouletteBtn2}) {
        if (!b) continue;
        b->color = kiru::Color{0.5f, 0.5f, 0.5f, 1.f};
        if (auto* a = b->gameObject()->get<kiru::Animator>()) a->setEnabled(false);
    }
}

bool GameSceneController::panelOverStage() const {
    for (const kiru::GameObject* p : {helpBox, hintBox, shopMenu, rouletteMenu, backToMainMenuBox, exitNotification})
        if (p && p->activeInHierarchy()) return true;
    for (const kiru::Animator* a : {Anim_SelamatBermain, Anim_BuyNotification, Anim_RouletteNotif, Anim_rewardShare, Anim_GetPrize})
        if (a && a->gameObject()->activeInHierarchy()) return true;
    return false;
}

void GameSceneController::OnBtn_YesExit() {
    click();
    engine().requestQuit();
}

// ---------------------------------------------------------------- buttons

void GameSceneController::OnHintButton() {
    click();
    stopTimer();
    GameData::onMenuScene = GameData::Scene_Game;
    setShown(hintBox, true);
    GameData::onMenuScene = GameData::HINT_MENU;
    updatePowerUpAmount();
}

void GameSceneController::updatePowerUpAmount() {
    for (int code = 1; code <= 6; ++code) {
        kiru::Text* label = size_t(code - 1) < textAmount.size() ? textAmount[size_t(code - 1)] : nullptr;
        GameData::_getPowerUpAmount(label, code);
    }
    if (PowerUpController::instance) PowerUpController::instance->showAvailability();
}

void GameSceneController::OnShopButton() {
    click();
    Log::write("onshopbutton");
    setShown(shopMenu, true);
    GameData::onMenuScene = GameData::Scene_Game;
    GameData::sceneState = GameData::HINT_MENU;
    GameData::buttonTag = GameData::Tag_Shop;
    trigger(Anim_Hint, GameData::Hide);
}

void GameSceneController::OnRouletteButton() {
    Log::write("usedRoulette", std::to_string(GameData::usedRoulette));
    if (GameData::usedRoulette > 0) openRouletteMenu();
}

void GameSceneController::openRouletteMenu() {
    click();
    stopTimer();
    setShown(rouletteMenu, true);
}

void GameSceneController::OnMainMenuButton() {
    click();
    stopTimer();
    if (backToMainMenuText) backToMainMenuText->text = kiru::tr("pause.body");
    setShown(backToMainMenuBox, true);
}

void GameSceneController::OnYesButton() {
    click();
    // Leaving resets the stage; a trip that cannot arrive must leave the stage as it was. A
    // menu with no scene file is known at once (the box says so); one whose file does not
    // build is known when its load fails, and the stage is reset only once it has arrived.
    if (!scene::canLoad(GameData::Scene_Menu)) {
        Log::write("OnYesButton", std::string("no way to ") + GameData::Scene_Menu + " now; the stage goes on");
        if (backToMainMenuText) backToMainMenuText->text = kiru::tr("pause.no_menu");
        // The same button stands on the notice of a stage that cannot be played.
        if (stageNotice && stageNotice->activeSelf())
            if (auto* body = stageNotice->child("Body")) if (auto* t = body->get<kiru::Text>()) t->text = kiru::tr("pause.no_menu");
        return;
    }
    leavingForMenu = true;
    GameData::sceneState = GameData::Scene_Game;
    GameData::prefs().setInt(GameData::Key_setDefaultBg, 0);
    GameData::prefs().setString(GameData::Key_SceneToGo, GameData::Scene_Menu);
    setShown(transition, true);
}

void GameSceneController::shareScreenshot() {
    click();
    if (!isProcessing) startRoutine("ShareSS", ShareSS());
    if (AppsFlyerController::instance)
        AppsFlyerController::instance->_trackRichEvent("share_content", "do_share_content", "share_content_event");
}

kiru::Routine GameSceneController::ShareSS() { return sharescreen::capture(engine(), isProcessing, message); }

// ---------------------------------------------------------------- closing panels

void GameSceneController::OnBtn_Close(std::string state) {
    click();
    GameData::sceneState = state;
    GameData::buttonTag = GameData::Tag_Close;
    if (state == GameData::HINT_MENU) {
        resumeTimer();
        trigger(Anim_Hint, GameData::Hide);
    } else if (state == GameData::SHOP_MENU) {
        updatePowerUpAmount();
        trigger(Anim_Shop, GameData::Hide);
    } else if (state == GameData::ROULETTE_MENU) {
        trigger(Anim_Roulette, GameData::Hide);
    } else if (state == GameData::GETPRIZE_MENU) {
        usedPrizePowerUp();
        GameData::onMenuScene = "";
        if (RouletteController::instance) RouletteController::instance->_disableSpin();
        // Only a power-up effect would switch the timer back on, and a prize of a kind already
        // used (or no prize at all) has none: the countdown would stay frozen. Always resume.
        resumeTimer();
        trigger(Anim_GetPrize, GameData::Hide);
    } else if (state == GameData::HELP_MENU) {
        if (randomMode()) {
            GameData::prefs().setInt(GameData::Key_firstPlayRandomMode, 0);
            resumeTimer();
        } else if (!englishMode()) {
            firstPlayReward();
            Log::write("reward");
        }
        trigger(Anim_Help, GameData::Close);
    } else if (state == GameData::REWARDSHARE_MENU) {
        hideRewardPicture(GameData::randomReward);
        trigger(Anim_rewardShare, GameData::Hide);
    } else if (state == GameData::BACKTOMAINMENU_MENU) {
        GameData::buttonTag = GameData::Tag_BackToMainMenu;
        resumeTimer();
        trigger(Anim_MainMenuBox, GameData::Hide);
    } else if (state == GameData::GAME_MENU) {
        resumeTimer();
        trigger(Anim_SelamatBermain, GameData::Hide);
    } else if (state == GameData::BUY_NOTIFICATION_MENU) {
        trigger(Anim_BuyNotification, GameData::Hide);
    } else if (state == GameData::EXIT_NOTIF_MENU) {
        trigger(Anim_ExitNotification, GameData::Hide);
    } else if (state == GameData::ROULETTE_NOTIF_MENU) {
        if (CheckingInternetConnection::instance) CheckingInternetConnection::instance->checkInternetConnection();
        // The roulette that led here stopped the countdown, and nothing else starts it again.
        resumeTimer();
        trigger(Anim_RouletteNotif, GameData::Hide);
    }
}

void GameSceneController::usedPrizePowerUp() {
    Log::write("USING POWER UP WITH ROULETTE");
    static const char* const lines[] = {"USING THIS POWER UP EX TIME 1",   "USING THIS POWER UP EX TIME 2",
                                        "USING THIS POWER UP SHOW 1 WORD", "USING THIS POWER UP SHOW 2 WORD",
                                        "USING THIS POWER UP STOP TIME 1", "USING THIS POWER UP STOP TIME 2"};
    const int code = GameData::prefs().getInt(GameData::Key_prizeCode, 0);
    if (code >= 1 && code <= 6) {
        // The prize panel's path is the only one that applies a power-up for free.
        if (auto* pu = scene::present(PowerUpController::instance)) pu->usePrize(code);
        Log::write(lines[code - 1]);
    }
    GameData::prefs().setInt(GameData::Key_prizeCode, 0);
}

void GameSceneController::firstPlayReward() {
    if (GameData::prefs().getInt(GameData::Key_firstPlay, 0) != 1) return;
    Log::write("TEST");
    GameData::addAmount(GameData::Key_starCurrency, 10);
    ShopController* shop = shopController ? shopController : ShopController::instance;
    if (shop) shop->updateTotalStar();
    for (int code = 1; code <= 6; ++code) {
        const int amount = GameData::addAmount(GameData::powerUpKey(code), 10);
        Log::write("TEST 1", std::to_string(amount));
        kiru::Text* label = size_t(code - 1) < textAmount.size() ? textAmount[size_t(code - 1)] : nullptr;
        GameData::_getPowerUpAmount(label, code);
    }
    GameData::prefs().setInt(GameData::Key_firstPlay, 0);
}

// ---------------------------------------------------------------- bubbles and transition

void GameSceneController::showBubbleResult(std::string text) {
    trigger(Anim_BubbleQuestion, GameData::Hide);
    if (bubbleResultText) bubbleResultText->text = text;
    setShown(bubbleResult, true);
}

void GameSceneController::HideBubbleResult() { trigger(Anim_BubbleResult, GameData::Close); }

void GameSceneController::ShowBubbleQuestion() { trigger(Anim_BubbleQuestion, GameData::Show); }

void GameSceneController::CloseTransition() { setShown(transition, true); }

// ---------------------------------------------------------------- helpers

void GameSceneController::stopTimer() {
    StarController* t = timer ? timer : StarController::instance;
    if (t) t->setEnabled(false);
}

void GameSceneController::resumeTimer() {
    StarController* t = timer ? timer : StarController::instance;
    if (t) t->resumeTimer();
}

void GameSceneController::click() { GameData::soundSourceAnotherGO(GameData::SFX_SOUNDSOURCE, sfxGame, sfxButton); }

