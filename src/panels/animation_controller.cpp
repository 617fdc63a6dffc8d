#include "panels/animation_controller.h"
#include <iterator>
#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "panels/animation_init_obj.h"
#include "panels/game_tools.h"
#include "state/game_data.h"
#include "state/scene_support.h"

using kiru::Log;

static const bool registered = kiru::ComponentType<AnimationController>("AnimationController")
    .op("ChangeMenu", &AnimationController::ChangeMenu)
    .op("_playBgmMenu", &AnimationController::_playBgmMenu)
    .op("_suaraScroll", &AnimationController::_suaraScroll)
    .op("_suaraBan", &AnimationController::_suaraBan)
    .op("_suaraMembal", &AnimationController::_suaraMembal)
    .op("_suaraKlakson", &AnimationController::_suaraKlakson)
    .op("_sfxPrize", &AnimationController::_sfxPrize)
    .op("_sfxLoseStar", &AnimationController::_sfxLoseStar)
    .op("_sfxGotStar", &AnimationController::_sfxGotStar)
    .op("frameAnim", &AnimationController::frameAnim)
    .op("correctEffect", &AnimationController::correctEffect)
    .op("ChangeScene", &AnimationController::ChangeScene)
    .op("hideBubbleResult", &AnimationController::hideBubbleResult)
    .op("disableTransitionOpen", &AnimationController::disableTransitionOpen)
    .op("nativeAdsOnOpen", &AnimationController::nativeAdsOnOpen)
    .op("disableMainMenuBox", &AnimationController::disableMainMenuBox)
    .op("showTapToPlay", &AnimationController::showTapToPlay)
    .op("hidelevelSelect", &AnimationController::hidelevelSelect)
    .op("showlevelSelect", &AnimationController::showlevelSelect)
    .op("showMenuSelect", &AnimationController::showMenuSelect)
    .op("showStar1", &AnimationController::showStar1)
    .op("showStar2", &AnimationController::showStar2)
    .op("showStar3", &AnimationController::showStar3)
    .done();

using scene::enable;
using scene::hide;
using scene::show;

namespace {
// The scene's active name, read afresh at every comparison.
bool activeSceneIs(const char* name) {
    auto* e = kiru::Engine::current();
    return e && e->activeScene() == name;
}

// The answer board's input lock (CursorController.waitingAnimation), reached by name
// from below the stage.
void setWaitingAnimation(bool on) { scene::call("CursorController", "setWaitingAnimation", on ? 1 : 0); }

// The stage timer runs again, by its own operation: a stage already won or lost stays over.
void resumeTimer(kiru::Component* timer) {
    if (scene::present(timer)) kiru::Registry::get().call(timer, "resumeTimer");
}
}

void AnimationController::start() { initGameObject(); }

void AnimationController::onEnable() {
    // A cover starts to close: the next scene's pictures are made while it does, so that
    // the scene's first frame does not wait for them.
    if (gameObject()->name() != "Transition") return;
    const std::string next = engine().prefs().getString(GameData::Key_SceneToGo, "");
    if (engine().resources().sceneExists(next)) engine().prepareScene(next);
}

void AnimationController::initGameObject() {
    kiru::GameObject* sc = engine().find("SCENE_CONTROLLER");
    AnimationInitObj* found = sc ? sc->get<AnimationInitObj>() : nullptr;
    if (found) anim_obj = found;
    else Log::write("its okay");
    if (!anim_obj) return;
    const AnimationInitObj& r = *anim_obj;

    transitionOpen = r.transitionOpen;
    helpBox = r.helpBox;
    efekCahaya = r.efekCahaya;
    shopMenu = r.shopMenu;
    rouletteMenu = r.rouletteMenu;
    prizeMenu = r.prizeMenu;
    pointer = r.pointer;
    buyNotification = r.buyNotification;
    exitNotification = r.exitNotification;
    rouletteNotification = r.rouletteNotification;
    closeButton = r.closeButton;
    bgmMenu = r.bgmMenu;
    sfxMenu = r.sfxMenu;
    suaraScroll = r.suaraScroll;
    sfxPrize = r.sfxPrize;

    if (activeSceneIs(GameData::Scene_Menu)) {
        levelSelect = r.levelSelect;
        TapToPlay = r.TapToPlay;
        MobilKiru = r.MobilKiru;
        stageSelect = r.stageSelect;
        worldSelect = r.worldSelect;
        settingBtn = r.settingBtn;
        asap = r.asap;
        credit = r.credit;
        popUpLogin = r.popUpLogin;
        popUpUnlockHint = r.popUpUnlockHint;
        soalNotification = r.soalNotification;
        rouletteStar = r.rouletteStar;
        webNotification = r.webNotification;
        moreGames = r.moreGames;
        selectMode = r.selectMode;
        Anim_LevelSelect = r.Anim_LevelSelect;
        Anim_WorldSelect = r.Anim_WorldSelect;
        resetStarNotif = r.resetStarNotif;
        resetStarConfirm = r.resetStarConfirm;
        selectModeNotif = r.selectModeNotif;
        lineErrorNotif = r.lineErrorNotif;
        suaraBan = r.suaraBan;
        suaraMembal = r.suaraMembal;
        suaraKlakson = r.suaraKlakson;
        musicMenu = r.musicMenu;
    } else if (activeSceneIs(GameData::Scene_Game)) {
        bubbleResult = r.bubbleResult;
        mainMenuBox = r.mainMenuBox;
        mainHintMenu = r.mainHintMenu;
        hintMenu = r.hintMenu;
        selamatBermain = r.selamatBermain;
        timer = r.timer;
        submitButton = r.submitButton;
        Img_roulette = r.Img_roulette;
        sfxMenu2 = r.sfxMenu2;
        sfxLoseStar = r.sfxLoseStar;
    } else if (activeSceneIs(GameData::Scene_Result)) {
        glowScroll = r.glowScroll;
        star1 = r.Star1;
        star2 = r.Star2;
        star3 = r.Star3;
        rewardShare = r.rewardShare;
        popUpShare = r.popUpShare;
        nextWorldNotification = r.nextWorldNotification;
        sfxGotStar = r.sfxGotStar;
    } else if (activeSceneIs(GameData::Scene_TambahSoal)) {
        popUpBuatSoal = r.popUpBuatSoal;
    }
}

// ---------------------------------------------------------------- the dispatcher

const AnimationController::Row* AnimationController::rows(int& count) {
    using AC = AnimationController;
    using GD = GameData;
    static const Row table[] = {
        {GD::WORLD_MENU, GD::Tag_Close, [](AC& a) { hide(a.levelSelect); show(a.MobilKiru); show(a.selectMode); }},
        {GD::WORLD_MENU, GD::Tag_World, [](AC& a) { hide(a.worldSelect); show(a.stageSelect); }},
        {GD::WORLD_MENU, GD::Tag_LockedWorld, [](AC& a) { show(a.popUpUnlockHint); hide(a.worldSelect); }},
        {GD::WORLD_MENU, GD::Tag_BuatSoal, [](AC& a) { show(a.popUpLogin); hide(a.worldSelect); }},
        {GD::STAGE_MENU, GD::Tag_Close, [](AC& a) { show(a.worldSelect); hide(a.stageSelect); }},
        {GD::STAGE_MENU, GD::Tag_LockedStage, [](AC& a) { show(a.popUpUnlockHint); hide(a.stageSelect); }},
        {GD::HELP_MENU, GD::Tag_Help, [](AC& a) { show(a.helpBox); }},
        {GD::HELP_MENU, GD::Tag_Close, [](AC& a) {
             // The greeting follows the help only in a Normal-mode stage.
             if (activeSceneIs(GameData::Scene_Game) && GameData::activeMode() == PlayMode::Normal)
                 show(a.selamatBermain);
             hide(a.helpBox);
         }},
        {GD::GAME_MENU, GD::Tag_Close, [](AC& a) { hide(a.selamatBermain); }},
        {GD::FBLOGIN_MENU, GD::Tag_Close, [](AC& a) { show(a.worldSelect); hide(a.popUpLogin); }},
        {GD::FBSHARE_MENU, GD::Tag_Close, [](AC& a) { show(a.rewardShare); hide(a.popUpShare); }},
        {GD::REWARDSHARE_MENU, GD::Tag_Close, [](AC& a) { hide(a.rewardShare); }},
        {GD::UNLOCKHINT_MENU, GD::Tag_Close, [](AC& a) {
             if (GameData::popUpHintTag == GameData::Tag_WrdPopUpHint) { show(a.worldSelect); hide(a.popUpUnlockHint); }
             else if (GameData::popUpHintTag == GameData::Tag_StgPopUpHint) { show(a.stageSelect); hide(a.popUpUnlockHint); }
         }},
        {GD::HINT_MENU, GD::Tag_Shop, [](AC& a) { show(a.shopMenu); hide(a.hintMenu); }},
        {GD::HINT_MENU, GD::Tag_Roulette, [](AC& a) { show(a.rouletteMenu); hide(a.hintMenu); }},
        {GD::HINT_MENU, GD::Tag_Close, [](AC& a) { hide(a.mainHintMenu); GameData::onMenuScene = GameData::GAME_MENU; }},
        {GD::SHOP_MENU, GD::Tag_Close, [](AC& a) {
             if (GameData::onMenuScene == GameData::Scene_Menu) hide(a.shopMenu);
             else if (GameData::onMenuScene == GameData::Scene_Game) { show(a.hintMenu); hide(a.shopMenu); }
             GameData::onMenuScene.clear();
         }},
        {GD::MORE_GAMES_MENU, GD::Tag_Close, [](AC& a) { hide(a.moreGames); }},
        {GD::SELECT_MODE_MENU, GD::Tag_Close, [](AC& a) { hide(a.selectMode); }},
        {GD::SELECT_MODE_NOTIF, GD::Tag_Close, [](AC& a) { hide(a.selectModeNotif); }},
        {GD::LINE_ERROR_NOTIF, GD::Tag_Close, [](AC& a) { hide(a.lineErrorNotif); }},
        {GD::RESET_STAR_NOTIF, GD::Tag_Close, [](AC& a) { hide(a.resetStarNotif); }},
        {GD::RESET_STAR_CONFIRM, GD::Tag_Close, [](AC& a) { hide(a.resetStarConfirm); }},
        {GD::HINT_MENU, GD::Tag_Used, [](AC& a) { hide(a.mainHintMenu); }},
        {GD::ROULETTE_MENU, GD::Tag_Close, [](AC& a) { hide(a.rouletteMenu); resumeTimer(a.timer); }},
        {GD::ROULETTE_MENU, GD::Tag_Used, [](AC& a) {
             scene::setGreyed(a.closeButton, false);
             hide(a.efekCahaya);
             show(a.pointer);
             show(a.prizeMenu);
             if (auto* wheel = scene::present(a.Img_roulette)) wheel->gameObject()->rotation = 0;
         }},
        {GD::ROULETTE_STAR_MENU, GD::Tag_Close, [](AC& a) { hide(a.rouletteMenu); }},
        {GD::ROULETTE_STAR_MENU, GD::Tag_Used, [](AC& a) {
             scene::setGreyed(a.closeButton, false);
             hide(a.efekCahaya);
             show(a.pointer);
             hide(a.rouletteStar);
             show(a.prizeMenu);
         }},
        {GD::ROULETTE_MENU, GD::Tag_Roulette, [](AC& a) { hide(a.rouletteMenu); show(a.rouletteNotification); }},
        {GD::GETPRIZE_MENU, GD::Tag_Close, [](AC& a) {
             if (GameData::onMenuScene == GameData::WORLD_MENU) {
                 GameData::onMenuScene.clear();
                 scene::call("RouletteController", "_disableSpin");
                 show(a.rouletteStar);
                 // The star roulette holds its wheel and the prize panel alike: it stays open,
                 // locked, for another spin (hiding it would take the wheel just shown along).
                 hide(a.prizeMenu);
                 return;
             }
             hide(a.prizeMenu);
             hide(a.rouletteMenu);
         }},
        {GD::BACKTOMAINMENU_MENU, GD::Tag_BackToMainMenu, [](AC& a) { hide(a.mainMenuBox); }},
        {GD::BUATSOAL_MENU, GD::Tag_Close, [](AC& a) {
             scene::call("GetReward", "hideReward", GameData::randomReward);
             hide(a.popUpBuatSoal);
         }},
        {GD::CREDIT_MENU, GD::Tag_Close, [](AC& a) { hide(a.credit); }},
        {GD::BUY_NOTIFICATION_MENU, GD::Tag_Close, [](AC& a) { hide(a.buyNotification); }},
        {GD::NOTIF_SOAL_MENU, GD::Tag_Close, [](AC& a) { hide(a.soalNotification); }},
        {GD::RESULT_MENU, GD::Tag_Close, [](AC& a) { hide(a.nextWorldNotification); }},
        {GD::EXIT_NOTIF_MENU, GD::Tag_Close, [](AC& a) { hide(a.exitNotification); }},
        {GD::ROULETTE_NOTIF_MENU, GD::Tag_Close, [](AC& a) { hide(a.rouletteNotification); }},
        {GD::WEB_NOTIF_MENU, GD::Tag_Close, [](AC& a) { hide(a.webNotification); }},
    };
    count = int(std::size(table));
    return table;
}

void AnimationController::ChangeMenu() {
    Log::write("sceneState : " + GameData::sceneState + " | buttonTag : " + GameData::buttonTag);
    int n = 0;
    const Row* table = rows(n);
    for (int i = 0; i < n; ++i) {
        if (GameData::sceneState == table[i].sceneState && GameData::buttonTag == table[i].buttonTag) {
            table[i].steps(*this);
            break;
        }
    }
    GameData::sceneState.clear();
    GameData::buttonTag.clear();
}

// ---------------------------------------------------------------- sounds

void AnimationController::_playBgmMenu() { GameData::soundSourceAnotherGO(GameData::BGM_SOUNDSOURCE, bgmMenu, musicMenu); }
void AnimationController::_suaraScroll() { GameData::soundSourceAnotherGO(GameData::SFX2_SOUNDSOURCE, sfxMenu2, suaraScroll); }
void AnimationController::_suaraBan() { GameData::soundSourceAnotherGO(GameData::SFX2_SOUNDSOURCE, sfxMenu2, suaraBan); }
void AnimationController::_suaraMembal() { GameData::soundSourceAnotherGO(GameData::SFX2_SOUNDSOURCE, sfxMenu2, suaraMembal); }
void AnimationController::_suaraKlakson() { GameData::soundSourceAnotherGO(GameData::SFX2_SOUNDSOURCE, sfxMenu2, suaraKlakson); }
void AnimationController::_sfxPrize() { GameData::soundSourceAnotherGO(GameData::SFX3_SOUNDSOURCE, sfxMenu3, sfxPrize); }
void AnimationController::_sfxLoseStar() { GameData::soundSourceAnotherGO(GameData::SFX3_SOUNDSOURCE, sfxMenu3, sfxLoseStar); }
void AnimationController::_sfxGotStar() {
    GameData::soundSourceAnotherGO(GameData::SFX3_SOUNDSOURCE, sfxMenu3, sfxGotStar);
    GameData::soundVolume(GameData::SFX3_SOUNDSOURCE, sfxMenu3, 0.4f);
}

// ---------------------------------------------------------------- other clip events

void AnimationController::frameAnim(float frame) { GameData::frameAnim = frame; }

void AnimationController::correctEffect() {
    if (engine().prefs().getString(GameData::Key_Result, "") == GameData::typeCorrect) {
        show(glowScroll);
        show(efekCahaya);
    }
}

void AnimationController::ChangeScene() {
    sceneName = engine().prefs().getString(GameData::Key_SceneToGo, "");
    if (!engine().resources().sceneExists(sceneName)) {
        // Nothing to go to: stay here, keep the sound channels, and uncover the scene.
        Log::write("ChangeScene", "no scene file for \"" + sceneName + "\", staying in " + engine().activeScene());
        gameObject()->setActive(false);
        return;
    }
    load_ = GameData::GoToScene(sceneName);
    // The leaving scene's channels go quiet and out of reach; they go with the scene once the
    // next one is built, and come back if it cannot be.
    leavingChannels_.clear();
    for (const char* channel : {GameData::BGM_SOUNDSOURCE, GameData::SFX_SOUNDSOURCE, GameData::SFX2_SOUNDSOURCE,
                                GameData::SFX3_SOUNDSOURCE}) {
        if (kiru::GameObject* o = scene::present(engine().find(channel))) {
            o->setActive(false);
            leavingChannels_.push_back(o);
        }
    }
    startRoutine("watchLoad", watchLoad());
}

kiru::Routine AnimationController::watchLoad() {
    while (load_ && !load_->done) co_await kiru::NextFrame();
    if (!load_ || load_->error.empty()) co_return;
    // The scene was not built: the player goes on where they were, nothing of it undone.
    Log::write("ChangeScene", "\"" + sceneName + "\" could not be loaded, staying in " + engine().activeScene());
    for (kiru::GameObject* o : leavingChannels_)
        if (!o->destroyed()) o->setActive(true);
    leavingChannels_.clear();
    GameData::musicCondSetting();  // the music plays on (when the sound is on)
    gameObject()->setActive(false);
}

void AnimationController::hideBubbleResult() {
    setWaitingAnimation(false);
    show(submitButton ? submitButton->gameObject() : nullptr);
    hide(bubbleResult);
}

void AnimationController::disableTransitionOpen() { hide(transitionOpen); }

void AnimationController::nativeAdsOnOpen() { scene::call("ResultPanelController", "showNativeAdsIfReady"); }

void AnimationController::disableMainMenuBox() {
    resumeTimer(timer);
    hide(mainMenuBox);
}

void AnimationController::showTapToPlay() {
    show(TapToPlay);
    show(asap);
}

void AnimationController::hidelevelSelect() {
    if (auto* a = scene::present(Anim_LevelSelect)) a->setTrigger(GameData::Hide);
}

void AnimationController::showlevelSelect() {
    if (auto* a = scene::present(Anim_LevelSelect)) a->setTrigger(GameData::Show);
}

void AnimationController::showMenuSelect() {
    if (GameData::buttonTag != GameData::Tag_BuatSoal) return;
    if (auto* a = scene::present(Anim_WorldSelect)) a->setTrigger(GameData::Show);
}

void AnimationController::showStar(int n, kiru::GameObject* starObj) {
    star = GameData::tempStar;
    if (GameData::resultType == GameData::typeCorrect && star >= n) show(starObj);
}

void AnimationController::showStar1() { showStar(1, star1); }
void AnimationController::showStar2() { showStar(2, star2); }
void AnimationController::showStar3() { showStar(3, star3); }
