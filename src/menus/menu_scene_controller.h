#pragma once
// MenuSceneController: the top level of the menu scene. The login screen (social login
// or play as a guest), the title with the KIRU car and tap-to-play, the settings drawer,
// the web link, shop, more-games and exit panels, the star roulette button, the menu
// music and the generic close that every panel of the menu uses; the mode choice and
// the way into the world list. It also does the scene's start-up work and brings the
// player straight back to the stage list after a comic.
#include <string>
#include "engine/object.h"
#include "engine/registry.h"

namespace kiru {
class Animator;
class AudioSource;
class Button;
class Image;
class Text;
}

class MenuSceneController : public kiru::Component {
public:
    // The scene's menu controller, set when its object is created.
    static inline MenuSceneController* instance = nullptr;

    // ---- scene objects
    kiru::GameObject* MobilKiru = nullptr;        // the title: the car and what stands with it
    kiru::GameObject* TapToPlay = nullptr;        // the tap-to-play prompt
    kiru::GameObject* asap = nullptr;             // smoke behind the car
    kiru::GameObject* loginScreen = nullptr;      // the login screen (social login or guest)
    kiru::GameObject* HelpMenu = nullptr;         // the help panel
    kiru::GameObject* Credit = nullptr;           // the credits panel
    kiru::GameObject* LevelSelect = nullptr;      // the world and stage lists together
    kiru::GameObject* WorldSelect = nullptr;      // the world list
    kiru::GameObject* StageSelect = nullptr;      // the stage list
    kiru::GameObject* transitionOpen = nullptr;   // the opening transition
    kiru::GameObject* transition = nullptr;       // the scene-change transition
    kiru::GameObject* shopMenu = nullptr;         // the star shop
    kiru::GameObject* moreGamesMenu = nullptr;    // the more-games panel
    kiru::GameObject* selectModeMenu = nullptr;   // the mode panel
    kiru::GameObject* exitNotification = nullptr; // the exit question
    kiru::GameObject* webNotification = nullptr;  // the web-link question
    kiru::GameObject* rouletteStar = nullptr;     // the star roulette
    kiru::GameObject* rouletteStarNotification = nullptr;  // its no-connection notice
    kiru::GameObject* lineErrorNotif = nullptr;   // the login notice (LINEErrorNotif)
    kiru::GameObject* txt_RandomMode = nullptr;   // the mode label of the lists
    kiru::Button* Button_SettingBtn = nullptr;    // the settings button
    kiru::Text* txt_UserName = nullptr;           // "Hello, " and the player's name
    kiru::Text* unlockHint = nullptr;             // the unlock hint's text
    kiru::Image* btn_sound = nullptr;             // the sound button's picture
    kiru::Sprite sound_on, sound_off;
    // ---- beside the design: the roulette button's looks, the web and more-games buttons
    // (hidden while their setting is empty) and the settings drawer's switches
    kiru::Image* rouletteStarButton = nullptr;    // its picture: ready or waiting
    kiru::Sprite rouletteReady, rouletteWaiting;
    kiru::Text* rouletteStarWait = nullptr;       // the time left, on a tag (its parent) under the waiting button
    kiru::GameObject* webButton = nullptr;
    kiru::GameObject* moreGamesButton = nullptr;
    kiru::GameObject* buatSoalButton = nullptr;   // the question form's way in: hidden with no server to send to
    kiru::Image* loginIcon = nullptr;             // the log in/out button's picture
    kiru::Sprite iconLogin, iconLogout;
    kiru::Text* loginLabel = nullptr;
    kiru::Image* reducedMotionBadge = nullptr;    // the switches' state badges
    kiru::Image* colourBlindBadge = nullptr;
    kiru::Sprite toggleOn, toggleOff;
    // ---- animation controllers
    kiru::Animator *Anim_Setting = nullptr, *Anim_World = nullptr, *Anim_Stage = nullptr, *Anim_Help = nullptr,
                   *Anim_Credit = nullptr, *Anim_PopUpLogin = nullptr, *Anim_Shop = nullptr, *Anim_UnlockHint = nullptr,
                   *Anim_BuyNotification = nullptr, *Anim_SoalNotification = nullptr, *Anim_ExitNotification = nullptr,
                   *Anim_RouletteStar = nullptr, *Anim_GetPrize = nullptr, *Anim_RouletteNotif = nullptr,
                   *Anim_WebNotification = nullptr, *Anim_MoreGames = nullptr, *Anim_SelectMode = nullptr,
                   *Anim_ResetStarNotif = nullptr, *Anim_ResetStarConfirm = nullptr, *Anim_SelectModeNotif = nullptr,
                   *Anim_LINEErrorNotif = nullptr;
    // ---- sound
    kiru::AudioSource* bgmMenu = nullptr;
    kiru::AudioSource* sfxMenu = nullptr;
    kiru::AudioClip musicWorldStage;  // music of the world and stage lists
    kiru::AudioClip sfxButton;        // the button click
    // The settings drawer is open; false when the scene starts.
    bool settingOpen = false;

    void awake() override { registerInstance(instance); }
    void start() override;
    void update() override;
    // Leaving the game from the menu: the banner goes, the poster counters start over, the store is saved.
    void onApplicationQuit() override;

    // ---- buttons
    void ButtonFBLoginOnClick();
    void ButtonGuessOnClick();
    void OnTapToPlay();
    void OnBtn_Setting();
    void OnBtn_Sound();
    void OnBtn_Help();
    void OnBtn_About();
    void OnBtn_Achievement();
    void OnBtn_LogInOut();
    void OnBtn_Shop();
    void OnBtn_MoreGames();
    void OnBtn_Web();
    void OnBtn_YesWeb();
    void OnBtn_FBLogin(std::string onMenu);
    void OnBtn_YesExit();
    void OnBtn_Exit();
    // The generic close: the pair (name, "close") and the panel's "Hide" or "Close"; a click.
    void OnBtn_Close(std::string sceneState);
    void openRouletteStar();
    void checkFBIsLoggedIn();
    void HideHelpMenu();
    void ShowHelpMenu();
    // Waits one second, then loads `SceneName`.
    void ChangeScene(std::string SceneName);
    // The drawer's switches of the player's settings, each with its state shown.
    void OnBtn_ReducedMotion();
    void OnBtn_ColourBlindSafe();
    void OnBtn_Language();

    // ---- called by code
    // The title for a returning guest or a logged-in player; otherwise the login screen stays.
    void ShowMainMenu();
    // The greeting without a name; with one: "Hello, \n" and the name.
    void SetDisplayName();
    void SetDisplayName(const std::string& name);
    // The world and stage music while the lists are shown, else silence on "BGM".
    void playMenuMusic();
    // Back from a comic: straight to the stage list of the world under "background".
    void afterReadComic();
    void enableTransitionOpen();
    void disableSettingBtn();
    // Every frame: the sound button's picture, the roulette button, the switches' badges.
    void btn_image();
    // Every frame: the back key (Escape) on the first screen, where no way back is shown, asks whether to leave.
    void exitGame();
    // A mode was chosen: close the mode panel, show the world list with its music and banner.
    void OnEnterMode();
    // The mode label of the lists: hidden in Normal mode (and before any other mode is open).
    void BtnGilaMode();
    void ShowWorldMenu();
    // A locked world ("WorldMenu") or stage ("StageMenu"): its hint.
    void OnBtn_Locked(std::string sceneState);

private:
    bool serviceScreenShown_ = false;  // a service's screen lay over the menu last frame
    void click();
    void refreshRouletteStar();
};
