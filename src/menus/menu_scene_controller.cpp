#include "menus/menu_scene_controller.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include "economy/notification_controller.h"
#include "economy/roulette_star.h"
#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "engine/strings.h"
#include "engine/ui.h"
#include "menus/world_select_controller.h"
#include "online/apps_flyer_controller.h"
#include "online/event_poster_controller.h"
#include "online/fb_controller.h"
#include "online/checking_internet_connection.h"
#include "online/gp_achievement_controller.h"
#include "online/line_error_notif.h"
#include "platform/ads.h"
#include "platform/browser.h"
#include "platform/games_service.h"
#include "scenery/background_img_controller.h"
#include "state/game_data.h"
#include "state/scene_support.h"

using kiru::Log;
using MSC = MenuSceneController;

namespace {
const bool registered =
    kiru::ComponentType<MSC>("MenuSceneController")
        .field("MobilKiru", &MSC::MobilKiru)
        .field("TapToPlay", &MSC::TapToPlay)
        .field("asap", &MSC::asap)
        .field("loginScreen", &MSC::loginScreen)
        .field("HelpMenu", &MSC::HelpMenu)
        .field("Credit", &MSC::Credit)
        .field("LevelSelect", &MSC::LevelSelect)
        .field("WorldSelect", &MSC::WorldSelect)
        .field("StageSelect", &MSC::StageSelect)
        .field("transitionOpen", &MSC::transitionOpen)
        .field("transition", &MSC::transition)
        .field("shopMenu", &MSC::shopMenu)
        .field("moreGamesMenu", &MSC::moreGamesMenu)
        .field("selectModeMenu", &MSC::selectModeMenu)
        .field("exitNotification", &MSC::exitNotification)
        .field("webNotification", &MSC::webNotification)
        .field("rouletteStar", &MSC::rouletteStar)
        .field("rouletteStarNotification", &MSC::rouletteStarNotification)
        .field("lineErrorNotif", &MSC::lineErrorNotif)
        .field("txt_RandomMode", &MSC::txt_RandomMode)
        .field("Button_SettingBtn", &MSC::Button_SettingBtn)
        .field("txt_UserName", &MSC::txt_UserName)
        .field("unlockHint", &MSC::unlockHint)
        .field("btn_sound", &MSC::btn_sound)
        .field("sound_on", &MSC::sound_on)
        .field("sound_off", &MSC::sound_off)
        .field("rouletteStarButton", &MSC::rouletteStarButton)
        .field("rouletteReady", &MSC::rouletteReady)
        .field("rouletteWaiting", &MSC::rouletteWaiting)
        .field("rouletteStarWait", &MSC::rouletteStarWait)
        .field("webButton", &MSC::webButton)
        .field("moreGamesButton", &MSC::moreGamesButton)
        .field("buatSoalButton", &MSC::buatSoalButton)
        .field("loginIcon", &MSC::loginIcon)
        .field("iconLogin", &MSC::iconLogin)
        .field("iconLogout", &MSC::iconLogout)
        .field("loginLabel", &MSC::loginLabel)
        .field("reducedMotionBadge", &MSC::reducedMotionBadge)
        .field("colourBlindBadge", &MSC::colourBlindBadge)
        .field("toggleOn", &MSC::toggleOn)
        .field("toggleOff", &MSC::toggleOff)
        .field("Anim_Setting", &MSC::Anim_Setting)
        .field("Anim_World", &MSC::Anim_World)
        .field("Anim_Stage", &MSC::Anim_Stage)
        .field("Anim_Help", &MSC::Anim_Help)
        .field("Anim_Credit", &MSC::Anim_Credit)
        .field("Anim_PopUpLogin", &MSC::Anim_PopUpLogin)
        .field("Anim_Shop", &MSC::Anim_Shop)
        .field("Anim_UnlockHint", &MSC::Anim_UnlockHint)
        .field("Anim_BuyNotification", &MSC::Anim_BuyNotification)
        .field("Anim_SoalNotification", &MSC::Anim_SoalNotification)
        .field("Anim_ExitNotification", &MSC::Anim_ExitNotification)
        .field("Anim_RouletteStar", &MSC::Anim_RouletteStar)
        .field("Anim_GetPrize", &MSC::Anim_GetPrize)
        .field("Anim_RouletteNotif", &MSC::Anim_RouletteNotif)
        .field("Anim_WebNotification", &MSC::Anim_WebNotification)
        .field("Anim_MoreGames", &MSC::Anim_MoreGames)
        .field("Anim_SelectMode", &MSC::Anim_SelectMode)
        .field("Anim_ResetStarNotif", &MSC::Anim_ResetStarNotif)
        .field("Anim_ResetStarConfirm", &MSC::Anim_ResetStarConfirm)
        .field("Anim_SelectModeNotif", &MSC::Anim_SelectModeNotif)
        .field("Anim_LINEErrorNotif", &MSC::Anim_LINEErrorNotif)
        .field("bgmMenu", &MSC::bgmMenu)
        .field("sfxMenu", &MSC::sfxMenu)
        .field("musicWorldStage", &MSC::musicWorldStage)
        .field("sfxButton", &MSC::sfxButton)
        .op("ButtonFBLoginOnClick", &MSC::ButtonFBLoginOnClick)
        .op("ButtonGuessOnClick", &MSC::ButtonGuessOnClick)
        .op("OnTapToPlay", &MSC::OnTapToPlay)
        .op("OnBtn_Setting", &MSC::OnBtn_Setting)
        .op("OnBtn_Sound", &MSC::OnBtn_Sound)
        .op("OnBtn_Help", &MSC::OnBtn_Help)
        .op("OnBtn_About", &MSC::OnBtn_About)
        .op("OnBtn_Achievement", &MSC::OnBtn_Achievement)
        .op("OnBtn_LogInOut", &MSC::OnBtn_LogInOut)
        .op("OnBtn_Shop", &MSC::OnBtn_Shop)
        .op("OnBtn_MoreGames", &MSC::OnBtn_MoreGames)
        .op("OnBtn_Web", &MSC::OnBtn_Web)
        .op("OnBtn_YesWeb", &MSC::OnBtn_YesWeb)
        .op("OnBtn_FBLogin", &MSC::OnBtn_FBLogin)
        .op("OnBtn_YesExit", &MSC::OnBtn_YesExit)
        .op("OnBtn_Exit", &MSC::OnBtn_Exit)
        .op("OnBtn_Close", &MSC::OnBtn_Close)
        .op("openRouletteStar", &MSC::openRouletteStar)
        .op("checkFBIsLoggedIn", &MSC::checkFBIsLoggedIn)
        .op("HideHelpMenu", &MSC::HideHelpMenu)
        .op("ShowHelpMenu", &MSC::ShowHelpMenu)
        .op("ChangeScene", &MSC::ChangeScene)
        .op("OnBtn_ReducedMotion", &MSC::OnBtn_ReducedMotion)
        .op("OnBtn_ColourBlindSafe", &MSC::OnBtn_ColourBlindSafe)
        .op("OnBtn_Language", &MSC::OnBtn_Language)
        .op("OnBtn_Locked", &MSC::OnBtn_Locked)
        .op("disableSettingBtn", &MSC::disableSettingBtn)
        .done();

using scene::hide;
using scene::setShown;
using scene::show;
using scene::trigger;

// 1 once the player chose to play as a guest; a Facebook login sets it back to 0.
constexpr const char* kKeyLoginGuest = "LoginGuest";

const char* trueFalse(bool b) { return b ? "True" : "False"; }

// A player setting that is on when it holds 1.
bool settingOn(const char* key) { return GameData::prefs().getInt(key, 0) == 1; }

void setPicture(kiru::Image* img, const kiru::Sprite& s) {
    if (img && !s.empty() && img->sprite != s) img->sprite = s;
}
}

// ---------------------------------------------------------------- scene start

void MSC::start() {
    if (GPAchievementController::instance) GPAchievementController::instance->_achievement_new_player();
    Log::write("onMenuScreen : " + std::string(trueFalse(GameData::onMenuScreen)));
    settingOpen = false;
    // The star roulette asks whether the player is online: find out now, not at the first press.
    if (CheckingInternetConnection::instance) CheckingInternetConnection::instance->checkInternetConnection();
    // The title shows the first city unless a stage asked to keep its own; back from a
    // comic the stage list of that comic's world opens, on its own city.
    if (GameData::sceneState != GameData::Scene_Comic)
        if (auto* bg = scene::present(BackgroundImgController::instance)) bg->setBackgroundDefault();
    afterReadComic();
    playMenuMusic();
    enableTransitionOpen();
    GameData::checkPowerUpInventory();
    GameData::resetVariable();
    GameData::soundCondSetting();
    // The daily reminder: 24 hours after this visit to the menu.
    if (auto* n = scene::present(NotificationController::instance)) n->scheduleDaily();
    if (auto* bg = scene::present(BackgroundImgController::instance)) bg->setBackgroundImage();
    // The banner is requested here and shown with the world list (entering a mode).
    Log::write("banner", "requested");
    setShown(webButton, !kiru::Settings::get().webLink.empty());
    setShown(moreGamesButton, !kiru::Settings::list(kiru::Settings::get().moreGames).empty());
    setShown(buatSoalButton, !kiru::Settings::get().apiBase.empty());
    ShowMainMenu();
    btn_image();
}

void MSC::update() {
    btn_image();
    // The open drawer's way back is the button that opened it.
    if (Button_SettingBtn) Button_SettingBtn->back = settingOpen;
    exitGame();
}

void MSC::onApplicationQuit() {
    if (auto* ads = kiru::Service<kiru::Ads>::get()) ads->hideBanner();
    GameData::iPosterHasShown(0);
    GameData::iBannerCount(0);
    GameData::prefs().save();
}

void MSC::ShowMainMenu() {
    if (!GameData::isLoggedIn && GameData::prefs().getInt(kKeyLoginGuest, 0) != 1) return;
    const std::string name = GameData::loginUserNameValue();
    if (GameData::isLoggedIn && !name.empty()) SetDisplayName(name);
    else SetDisplayName();
    hide(loginScreen);
    // Back from a comic the lists are open already: the title stays behind them.
    if (!(LevelSelect && LevelSelect->activeSelf())) {
        show(MobilKiru);
        refreshRouletteStar();
        // The run's event posters, over the title the first time it shows.
        if (auto* posters = EventPosterController::self) posters->Show();
    }
}

void MSC::SetDisplayName() {
    if (txt_UserName) txt_UserName->text.clear();
}

void MSC::SetDisplayName(const std::string& name) {
    if (txt_UserName) txt_UserName->text = kiru::trf("menu.hello", {{"name", name}});
}

void MSC::playMenuMusic() {
    if (GameData::onMenuScreen) GameData::soundSourceAnotherGO(GameData::BGM_SOUNDSOURCE, bgmMenu, musicWorldStage);
    else GameData::stopSoundSourceAnotherGO(GameData::BGM_SOUNDSOURCE, bgmMenu);
}

void MSC::afterReadComic() {
    if (GameData::sceneState != GameData::Scene_Comic) return;
    hide(MobilKiru);
    show(LevelSelect);
    hide(WorldSelect);
    show(StageSelect);
    hide(loginScreen);
    if (auto* w = scene::present(WorldSelectController::self))
        w->SetWorldNameAndIcon(GameData::prefs().getInt(GameData::Key_Background, 0));
    if (auto* bg = scene::present(BackgroundImgController::instance)) bg->setBackgroundImage();
}

void MSC::enableTransitionOpen() {
    const std::string& s = GameData::sceneState;
    if (s == GameData::Scene_Menu || s == GameData::Scene_Game || s == GameData::Scene_TambahSoal) show(transitionOpen);
}

void MSC::disableSettingBtn() {
    trigger(Anim_Setting, GameData::Close);
    settingOpen = false;
}

// ---------------------------------------------------------------- every frame

void MSC::btn_image() {
    if (btn_sound) setPicture(btn_sound, GameData::soundDisable ? sound_off : sound_on);
    setPicture(loginIcon, GameData::isLoggedIn ? iconLogout : iconLogin);
    if (loginLabel) {
        const std::string& want = kiru::tr(GameData::isLoggedIn ? "menu.settings_logout" : "menu.settings_login");
        if (loginLabel->text != want) loginLabel->text = want;
    }
    setPicture(reducedMotionBadge, settingOn(kiru::Engine::kKeyReducedMotion) ? toggleOn : toggleOff);
    setPicture(colourBlindBadge, settingOn(kiru::Engine::kKeyColourBlindSafe) ? toggleOn : toggleOff);
    if (rouletteStarButton && rouletteStarButton->isActiveAndEnabled()) {
        double left = RouletteStar::secondsUntilReady(engine().now());
        // The two hours are over while the title is shown: it opens now, not at the next visit.
        if (!GameData::rouletteStarReady && left <= 0) RouletteStar::_rouletteStarReady();
        setPicture(rouletteStarButton, GameData::rouletteStarReady ? rouletteReady : rouletteWaiting);
        if (rouletteStarWait) {
            // The time left, hours and minutes, on a tag under the waiting wheel.
            kiru::GameObject* tag = rouletteStarWait->gameObject()->parent();
            if (tag && tag->activeSelf() == GameData::rouletteStarReady) tag->setActive(!GameData::rouletteStarReady);
            if (!GameData::rouletteStarReady) {
                // The wait is never more than two hours (a clock set back counts from now).
                const long s = std::clamp(long(std::ceil(left)), 0L, 2L * 3600);
                char buf[32];
                std::snprintf(buf, sizeof buf, "%ld:%02ld", s / 3600, (s / 60) % 60);
                if (rouletteStarWait->text != buf) rouletteStarWait->text = buf;
            }
        }
    }
}

void MSC::exitGame() {
    // A service's own screen over the menu (the achievements) takes the back key for itself,
    // as a phone's would: the question waits until it has closed.
    bool serviceScreen = false;
    for (kiru::GameObject* r : engine().roots())
        if (r->keptAcrossLoads() && r->activeSelf() && r->getByType("OverlayLink")) serviceScreen = true;
    const bool forTheScreen = serviceScreen || serviceScreenShown_;
    serviceScreenShown_ = serviceScreen;
    // Every other screen and panel has a way back, which took the key before this sees it:
    // only the first screen (the title, or the sign-in before it) asks whether to leave.
    const bool firstScreen = !(LevelSelect && LevelSelect->activeSelf());
    if (engine().input().backKey() && !forTheScreen && firstScreen) show(exitNotification);
}

void MSC::refreshRouletteStar() { RouletteStar::_rouletteStarReady(); }

// ---------------------------------------------------------------- buttons

void MSC::click() { GameData::soundSourceAnotherGO(GameData::SFX_SOUNDSOURCE, sfxMenu, sfxButton); }

void MSC::ButtonFBLoginOnClick() {
    click();
    FBController* fb = FBController::instance;
    if (!fb) {
        Log::write("ButtonFBLoginOnClick", "no social login in this build");
        return;
    }
    // Each handler removes itself when it runs (the menu may be gone by a later login).
    fb->addLoginSuccessful("MenuScene.ShowMainMenu", [] {
        if (FBController::instance) FBController::instance->removeLoginSuccessful("MenuScene.ShowMainMenu");
        if (MenuSceneController::instance) MenuSceneController::instance->ShowMainMenu();
    });
    fb->addGetName("MenuScene.SetDisplayName", [](const std::string& name) {
        if (FBController::instance) FBController::instance->removeGetName("MenuScene.SetDisplayName");
        if (MenuSceneController::instance) MenuSceneController::instance->SetDisplayName(name);
    });
    fb->CallFBLogin();
}

void MSC::ButtonGuessOnClick() {
    GameData::prefs().setInt(kKeyLoginGuest, 1);
    // The choice is kept at once: a later start skips the login screen even if this run is killed.
    GameData::prefs().save();
    SetDisplayName();
    hide(loginScreen);
    show(MobilKiru);
    refreshRouletteStar();
    if (auto* posters = EventPosterController::self) posters->Show();
}

void MSC::OnTapToPlay() {
    show(selectModeMenu);
    click();
}

void MSC::OnBtn_Setting() {
    if (settingOpen) {
        trigger(Anim_Setting, GameData::Hide);
        settingOpen = false;
    } else {
        trigger(Anim_Setting, GameData::Show);
        settingOpen = true;
    }
    click();
}

void MSC::OnBtn_Sound() {
    GameData::switchSound();
    click();
}

void MSC::OnBtn_Help() {
    Log::write("onMenuScreenHelp : " + std::string(trueFalse(GameData::onMenuScreen)));
    show(HelpMenu);
    // The drawer closes with it, and the settings button opens it again at the next press.
    disableSettingBtn();
    GameData::sceneState = GameData::HELP_MENU;
    GameData::buttonTag = GameData::Tag_Help;
    click();
}

void MSC::OnBtn_About() {
    disableSettingBtn();
    show(Credit);
    click();
}

void MSC::OnBtn_Achievement() {
    if (auto* g = kiru::Service<kiru::GamesService>::get()) g->showAchievementsUI();
    else Log::write("OnBtn_Achievement", "no games service");
    click();
}

void MSC::OnBtn_LogInOut() {
    if (GameData::isLoggedIn) {
        if (FBController::instance) FBController::instance->CallFBLogout();
    } else {
        if (bgmMenu) bgmMenu->stop();
        if (sfxMenu) sfxMenu->stop();
        settingOpen = false;
        show(loginScreen);
        hide(MobilKiru);
        hide(asap);
        hide(TapToPlay);
    }
    click();
}

void MSC::OnBtn_Shop() {
    show(shopMenu);
    if (auto* posters = EventPosterController::self) posters->ShowIapBanner();
    click();
}

void MSC::OnBtn_MoreGames() {
    show(moreGamesMenu);
    click();
    if (AppsFlyerController::instance)
        AppsFlyerController::instance->_trackRichEvent("access_more_games", "access_more_games", "access_more_games");
}

void MSC::OnBtn_Web() { show(webNotification); }

void MSC::OnBtn_YesWeb() {
    click();
    const std::string& url = kiru::Settings::get().webLink;
    if (url.empty()) Log::write("OnBtn_YesWeb", "no web link set");
    else if (auto* b = kiru::Service<kiru::Browser>::get()) b->open(url);
    else Log::write("OnBtn_YesWeb", "no browser");
}

void MSC::OnBtn_FBLogin(std::string onMenu) {
    click();
    auto toForm = [] {
        GameData::prefs().setString(GameData::Key_SceneToGo, GameData::Scene_TambahSoal);
        if (MenuSceneController::instance) show(MenuSceneController::instance->transition);
    };
    if (onMenu == GameData::BTN_ONFBPOPUP && GameData::isLoggedIn) {
        toForm();
        return;
    }
    FBController* fb = FBController::instance;
    if (!fb) {
        Log::write("CallFBLogin", "no social login in this build");
        return;
    }
    // Logged in from the question form's pop-up: the form opens as soon as the login is done.
    if (onMenu == GameData::BTN_ONFBPOPUP)
        fb->addLoginSuccessful("MenuScene.ToTambahSoal", [toForm] {
            if (FBController::instance) FBController::instance->removeLoginSuccessful("MenuScene.ToTambahSoal");
            if (MenuSceneController::instance) toForm();
        });
    fb->CallFBLogin();
}

void MSC::OnBtn_YesExit() {
    click();
    engine().requestQuit();
}

void MSC::OnBtn_Exit() {
    show(exitNotification);
    click();
}

void MSC::openRouletteStar() {
    if (!GameData::rouletteStarReady) return;
    show(GameData::isConnected ? rouletteStar : rouletteStarNotification);
    click();
}

void MSC::checkFBIsLoggedIn() {
    if (GameData::isLoggedIn) hide(engine().find("FBButton"));
}

void MSC::HideHelpMenu() { hide(HelpMenu); }
void MSC::ShowHelpMenu() { show(HelpMenu); }

void MSC::ChangeScene(std::string SceneName) { startRoutine("ChangeScene", scene::goToSceneLater(std::move(SceneName))); }

void MSC::OnBtn_ReducedMotion() {
    GameData::prefs().setInt(kiru::Engine::kKeyReducedMotion, settingOn(kiru::Engine::kKeyReducedMotion) ? 0 : 1);
    engine().applyDisplaySettings();
    click();
}

void MSC::OnBtn_ColourBlindSafe() {
    GameData::prefs().setInt(kiru::Engine::kKeyColourBlindSafe, settingOn(kiru::Engine::kKeyColourBlindSafe) ? 0 : 1);
    engine().applyDisplaySettings();
    click();
}

void MSC::OnBtn_Language() {
    const auto& langs = kiru::StringTable::languages();
    const std::string now = engine().strings().language();
    size_t i = 0;
    while (i < langs.size() && langs[i] != now) ++i;
    GameData::prefs().setString(kiru::StringTable::kKeyLanguage, langs[(i + 1) % langs.size()]);
    engine().refreshTexts();
    // Texts the code wrote follow too.
    BtnGilaMode();
    btn_image();
    click();
}

// ---------------------------------------------------------------- closing panels

void MSC::OnBtn_Close(std::string state) {
    GameData::sceneState = state;
    GameData::buttonTag = GameData::Tag_Close;
    Log::write(state);
    struct Row { const char* name; kiru::Animator* MSC::*anim; const char* trig; };
    static const Row rows[] = {
        {GameData::STAGE_MENU, &MSC::Anim_Stage, GameData::Close},
        {GameData::FBLOGIN_MENU, &MSC::Anim_PopUpLogin, GameData::Hide},
        {GameData::UNLOCKHINT_MENU, &MSC::Anim_UnlockHint, GameData::Hide},
        {GameData::CREDIT_MENU, &MSC::Anim_Credit, GameData::Close},
        {GameData::BUY_NOTIFICATION_MENU, &MSC::Anim_BuyNotification, GameData::Hide},
        {GameData::MORE_GAMES_MENU, &MSC::Anim_MoreGames, GameData::Hide},
        {GameData::SELECT_MODE_MENU, &MSC::Anim_SelectMode, GameData::Hide},
        {GameData::LINE_ERROR_NOTIF, &MSC::Anim_LINEErrorNotif, GameData::Hide},
        {GameData::SELECT_MODE_NOTIF, &MSC::Anim_SelectModeNotif, GameData::Hide},
        {GameData::NOTIF_SOAL_MENU, &MSC::Anim_SoalNotification, GameData::Hide},
        {GameData::EXIT_NOTIF_MENU, &MSC::Anim_ExitNotification, GameData::Hide},
        {GameData::GETPRIZE_MENU, &MSC::Anim_GetPrize, GameData::Hide},
        {GameData::WEB_NOTIF_MENU, &MSC::Anim_WebNotification, GameData::Hide},
        {GameData::RESET_STAR_NOTIF, &MSC::Anim_ResetStarNotif, GameData::Hide},
        {GameData::RESET_STAR_CONFIRM, &MSC::Anim_ResetStarConfirm, GameData::Hide},
    };
    if (state == GameData::WORLD_MENU) {
        Log::write(state);
        GameData::onMenuScreen = false;
        trigger(Anim_World, GameData::Close);
        playMenuMusic();
        // The banner belongs to the lists; the title has the car where it would be.
        if (auto* ads = kiru::Service<kiru::Ads>::get()) ads->hideBanner();
    } else if (state == GameData::HELP_MENU) {
        if (Button_SettingBtn) Button_SettingBtn->interactable = true;
        trigger(Anim_Help, GameData::Close);
    } else if (state == GameData::SHOP_MENU) {
        GameData::onMenuScene = GameData::Scene_Menu;
        trigger(Anim_Shop, GameData::Hide);
    } else if (state == GameData::ROULETTE_STAR_MENU) {
        RouletteStar::recordUse();
        trigger(Anim_RouletteStar, GameData::Hide);
    } else if (state == GameData::ROULETTE_NOTIF_MENU) {
        if (auto* probe = scene::present(CheckingInternetConnection::instance)) probe->checkInternetConnection();
        trigger(Anim_RouletteNotif, GameData::Hide);
    } else {
        for (const Row& r : rows)
            if (state == r.name) {
                trigger(this->*(r.anim), r.trig);
                break;
            }
    }
    click();
}

// ---------------------------------------------------------------- modes and the lists

void MSC::OnEnterMode() {
    GameData::onMenuScreen = true;
    OnBtn_Close(GameData::SELECT_MODE_MENU);
    if (MobilKiru) MobilKiru->scale = {0, 0};
    hide(TapToPlay);
    hide(MobilKiru);
    hide(asap);
    settingOpen = false;
    ShowWorldMenu();
    playMenuMusic();
    BtnGilaMode();
    if (auto* ads = kiru::Service<kiru::Ads>::get()) ads->showBanner();
}

void MSC::BtnGilaMode() {
    const bool noneOpen = GameData::GilaMode::iGilaModeUnlockValue() == 0 && GameData::EnglishMode::iEnglishModeUnlockValue() == 0;
    const PlayMode mode = GameData::activeMode();
    if (noneOpen || mode == PlayMode::Normal) {
        hide(txt_RandomMode);
        return;
    }
    show(txt_RandomMode);
    kiru::Text* label = txt_RandomMode ? txt_RandomMode->getInChildren<kiru::Text>() : nullptr;
    if (mode == PlayMode::Random) {
        Log::write("randommode");
        if (label) label->text = kiru::tr("stage.mode_random");
    } else {
        Log::write("englishmode");
        if (label) label->text = kiru::tr("stage.mode_english");
    }
}

void MSC::ShowWorldMenu() { show(LevelSelect); }

void MSC::OnBtn_Locked(std::string state) {
    if (state == GameData::WORLD_MENU) {
        if (unlockHint) unlockHint->text = kiru::tr("hint.locked_world");
        GameData::popUpHintTag = GameData::Tag_WrdPopUpHint;
        GameData::sceneState = GameData::WORLD_MENU;
        GameData::buttonTag = GameData::Tag_LockedWorld;
        trigger(Anim_World, GameData::Hide);
    } else if (state == GameData::STAGE_MENU) {
        if (unlockHint) unlockHint->text = kiru::tr("hint.locked_stage");
        GameData::popUpHintTag = GameData::Tag_StgPopUpHint;
        GameData::sceneState = GameData::STAGE_MENU;
        GameData::buttonTag = GameData::Tag_LockedStage;
        trigger(Anim_Stage, GameData::Hide);
    }
    click();
    Log::write("sceneState : " + GameData::sceneState + " | buttonTag : " + GameData::buttonTag);
}
