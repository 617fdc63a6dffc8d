#pragma once
// GameData: the game's shared state for the whole run of the application. It
// holds the named constants every scene uses, what one scene leaves for the
// next, the catalogue of preference keys, stored progress and play modes, the
// power-up inventory and the sound channels. It has no instances; every member
// is static and lives across scene changes.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include "engine/clock.h"
#include "engine/registry.h"
#include "engine/routine.h"

namespace kiru {
struct SceneLoad;
class AudioSource;
class Preferences;
class Text;
}

// Outcome of an answer check or of the countdown. Its member name is what the
// preference key "Result" holds.
enum class ResultType { TIMESUP = 0, WRONG = 1, ALMOST = 2, CORRECT = 3 };
// The member name: "TIMESUP", "WRONG", "ALMOST" or "CORRECT".
const char* resultTypeName(ResultType t);

// The three play modes, each with its own question file and star records.
enum class PlayMode { Normal, Random, English };

// How the answer-board cursor moves: one slot on, one back, or to the tapped
// slot. The question form also uses it as the direction of its counter.
enum class CursorMoveType { FORWARD = 0, BACKWARD = 1, SELECTED = 2 };

struct GameData {
    GameData() = delete;

    // ---------------------------------------------------------------- sizes and times
    static constexpr int TotalWorld = 15;
    static constexpr int TotalStagePerWorld = 10;
    static constexpr int TotalPowerUp = 7;
    static constexpr int TotalTambahSoal = 5;
    static constexpr float SceneWaitTime = 1.0f;      // delay of the menu's scene changes
    static constexpr float idleWaitShortTime = 1.0f;  // character back to idle after a short reaction
    static constexpr float idleWaitLongTime = 3.0f;   // ... after a long one

    // ---------------------------------------------------------------- button tags
    static constexpr const char* Tag_Close = "close";
    static constexpr const char* Tag_World = "world";  // also the prefix of the level data's world keys
    static constexpr const char* Tag_Help = "help";
    static constexpr const char* Tag_Shop = "shop";
    static constexpr const char* Tag_Roulette = "roulette";
    static constexpr const char* Tag_Used = "used";
    static constexpr const char* Tag_LockedWorld = "lockedWorld";
    static constexpr const char* Tag_LockedStage = "lockedStage";
    static constexpr const char* Tag_BuatSoal = "buatSoal";
    static constexpr const char* Tag_StgPopUpHint = "unlockStageHint";
    static constexpr const char* Tag_WrdPopUpHint = "unlockWorldHint";
    static constexpr const char* Tag_BackToMainMenu = "backToMainMenu";

    // ---------------------------------------------------------------- scene names
    static constexpr const char* Scene_Menu = "MenuScene";
    static constexpr const char* Scene_Game = "GameScene";
    static constexpr const char* Scene_Result = "ResultScene";
    static constexpr const char* Scene_TambahSoal = "TambahSoalScene";
    static constexpr const char* Scene_Comic = "ComicScene";  // only a sceneState marker, never loaded

    // ---------------------------------------------------------------- comic pages
    static constexpr const char* comic_jkt_1 = "jakarta1";
    static constexpr const char* comic_jkt_2 = "jakarta2";
    static constexpr const char* comic_jkt_3 = "jakarta3";
    static constexpr const char* comic_bl_1 = "bali1";
    static constexpr const char* comic_bl_2 = "bali2";
    static constexpr const char* comic_pd_1 = "padang1";
    static constexpr const char* comic_pd_2 = "padang2";
    static constexpr const char* comic_trj = "Toraja";
    static constexpr const char* comic_jog = "Jogja";
    // One comic page: its scene, the page after it in its city (none on the city's last
    // page) and the first world (0-based) of its city, the world it is read before.
    struct ComicPage {
        const char* name;
        const char* next;
        int cityFirstWorld;
    };
    // Every comic page in reading order.
    static const std::array<ComicPage, 9>& comicPages();
    // The first comic page of the city world `world` (0..14) belongs to: "jakarta1" for worlds
    // 0 to 2, "bali1" for 3 to 5, ... "Jogja" for 12 to 14; empty outside.
    static std::string comicFirstPage(int world);

    // ---------------------------------------------------------------- menu (panel) names
    static constexpr const char* REWARDSHARE_MENU = "RewardShare";
    static constexpr const char* FBLOGIN_MENU = "FBLogin";
    static constexpr const char* FBSHARE_MENU = "FBShare";
    static constexpr const char* BUATSOAL_MENU = "BuatSoal";
    static constexpr const char* UNLOCKHINT_MENU = "UnlockHint";
    static constexpr const char* WORLD_MENU = "WorldMenu";
    static constexpr const char* STAGE_MENU = "StageMenu";
    static constexpr const char* GAME_MENU = "GameMenu";
    static constexpr const char* HELP_MENU = "HelpMenu";
    static constexpr const char* HINT_MENU = "HintMenu";
    static constexpr const char* SHOP_MENU = "ShopMenu";
    static constexpr const char* ROULETTE_MENU = "RouletteMenu";
    static constexpr const char* ROULETTE_STAR_MENU = "RouletteStarMenu";
    static constexpr const char* GETPRIZE_MENU = "GetPrizeMenu";
    static constexpr const char* BACKTOMAINMENU_MENU = "BackToMainMenu";
    static constexpr const char* CREDIT_MENU = "Credit";
    static constexpr const char* BUY_NOTIFICATION_MENU = "BuyNotification";
    static constexpr const char* NOTIF_SOAL_MENU = "NotifSubmitSoal";
    static constexpr const char* EXIT_NOTIF_MENU = "ExitNotification";
    static constexpr const char* RESULT_MENU = "ResultMenu";
    static constexpr const char* ROULETTE_NOTIF_MENU = "RouletteNotification";
    static constexpr const char* WEB_NOTIF_MENU = "WebNotification";
    static constexpr const char* MORE_GAMES_MENU = "MoreGames";
    static constexpr const char* SELECT_MODE_MENU = "SelectMode";
    static constexpr const char* RESET_STAR_CONFIRM = "ResetStarConfirm";
    static constexpr const char* RESET_STAR_NOTIF = "ResetStarNotif";
    static constexpr const char* SELECT_MODE_NOTIF = "SelectModeNotif";
    static constexpr const char* LINE_ERROR_NOTIF = "LINEErrorNotif";
    static constexpr const char* BTN_ONFBPOPUP = "FBPopup";

    // ---------------------------------------------------------------- animation names
    static constexpr const char* Close = "Close";
    static constexpr const char* Show = "Show";
    static constexpr const char* Hide = "Hide";
    static constexpr const char* isWrong = "isWrong";
    static constexpr const char* isAlmost = "isAlmost";
    static constexpr const char* isCorrect = "isCorrect";

    // ---------------------------------------------------------------- result names
    static constexpr const char* typeCorrect = "CORRECT";
    static constexpr const char* typeTimesUp = "TIMESUP";

    // ---------------------------------------------------------------- characters
    static constexpr const char* CHARACTER_BAGONG = "BAG";
    static constexpr const char* CHARACTER_GARENG = "GAR";
    static constexpr const char* CHARACTER_PETRUK = "PET";
    static constexpr const char* CHARACTER_SEMAR = "SEM";

    // ---------------------------------------------------------------- sound channels
    static constexpr const char* BGM_SOUNDSOURCE = "BGM";
    static constexpr const char* SFX_SOUNDSOURCE = "SFX";
    static constexpr const char* SFX2_SOUNDSOURCE = "SFX2";
    static constexpr const char* SFX3_SOUNDSOURCE = "SFX3";
    static constexpr const char* SFXLOGO_SOUNDSOURCE = "LogoGroup";  // not covered by the sound switch

    // ---------------------------------------------------------------- power-up display names (codes 1 to 7)
    static constexpr const char* pu_ext1 = "Extended Time 5s";
    static constexpr const char* pu_ext2 = "Extended Time 10s";
    static constexpr const char* pu_show1word = "Show One Word";
    static constexpr const char* pu_show2words = "Show Two Words";
    static constexpr const char* pu_stopTime1 = "Freeze Time 5s";
    static constexpr const char* pu_stopTime2 = "Freeze Time 10s";
    static constexpr const char* pu_resetStar = "Reset Star";

    // ---------------------------------------------------------------- store products
    static constexpr const char* sku_paket1 = "paket1";
    static constexpr const char* sku_paket2 = "paket2";
    static constexpr const char* sku_paket3 = "paket3";
    static constexpr const char* sku_paket4 = "paket4";
    static constexpr const char* sku_paket5 = "paket5";

    // ---------------------------------------------------------------- level data resources
    static constexpr const char* LevelDataResource = "LevelData";
    static constexpr const char* LevelDataResource_GilaMode = "LevelData_GilaMode";
    static constexpr const char* LevelDataResource_EnglishMode = "LevelData_EnglishMode";

    // ---------------------------------------------------------------- other names
    static constexpr const char* GAMEID = "KIRU";
    static constexpr const char* gameObject_PluginController = "PluginController";

    // ---------------------------------------------------------------- preference keys
    static constexpr const char* Key_World = "SelectedWorld";
    static constexpr const char* Key_Stage = "SelectedStage";
    static constexpr const char* Key_StageText = "StageText";
    static constexpr const char* Key_SceneToGo = "TempScene";
    static constexpr const char* Key_Result = "Result";
    static constexpr const char* Key_tempStar = "Tempstar";
    static constexpr const char* Key_World_Comic = "WorldComic";
    static constexpr const char* Key_UnlockedWorld = "unlockWorld";     // followed by the world number 1..15
    static constexpr const char* Key_PowerUp = "powerUp";               // followed by the power-up code 1..7
    static constexpr const char* Key_prizeCode = "prizeCode";
    static constexpr const char* Key_Background = "background";
    static constexpr const char* Key_setDefaultBg = "setDefaultBg";
    static constexpr const char* Key_lastTimer = "lastTimer";
    static constexpr const char* Key_usingPowerUp = "UsingPowerUp";
    static constexpr const char* Key_fbname = "fbname";
    static constexpr const char* Key_fbemail = "fbemail";
    static constexpr const char* Key_fbuserid = "fbuserid";
    static constexpr const char* Key_starCurrency = "starCurrency";
    static constexpr const char* Key_firstPlay = "firstPlay";
    static constexpr const char* Key_firstPlayRandomMode = "firstPlayRandomMode";
    static constexpr const char* Key_totalTambahSoal = "totalTambahSoal";
    static constexpr const char* key_lastTimePlay = "lastTimePlay";
    static constexpr const char* Key_lastRouletteStar = "lastUseRouletteStar";
    static constexpr const char* Key_ServerTime = "ServerTime";

    // The Normal-mode stars key of a stage: "StarWorld" w "Stage" k.
    static std::string starWorldKey(int world, int stage);
    // The amount key of a power-up: "powerUp" code.
    static std::string powerUpKey(int powerUpCode);

    // ---------------------------------------------------------------- world names
    // Display names by 0-based world index; indices 0, 3, 6, 9 and 12 open a new city.
    static std::array<std::string, TotalWorld> worldNameList;

    // ---------------------------------------------------------------- shared state
    // Nothing here is saved by itself; initialise() puts every field back to its start value.
    using StageStars = std::array<int, TotalStagePerWorld>;

    static std::string sceneState;    // menu name of the panel the last button acted on, or a scene marker
    static std::string buttonTag;     // tag of what that button did
    static std::string onMenuScene;   // the screen under an opening pop-up
    static std::string popUpHintTag;  // Tag_StgPopUpHint or Tag_WrdPopUpHint
    static std::string worldName;     // display name of the selected world
    static std::string animTrigger;   // character flag of the last answer check, empty once shown
    static std::string resultType;    // "CORRECT" or "TIMESUP" for the result panel
    static std::string rewardName;    // name of the last reward won
    static int worldNumber;           // 0-based world whose stages are listed
    static int tempStar;              // stars won in the stage just finished
    static int starsAdded;            // stars the stage just finished added to the purse (0 when no better)
    static int charIndex;             // answer-board slot the player tapped
    static int letterChecked;         // letter slots filled on the answer board
    static int totalLetters;          // letter slots on the answer board
    static int usedRoulette;          // roulette spins left in this stage (0 until resetVariable)
    static int randomReward;          // the reward drawn at random
    static float frameAnim;           // frame time of the comic page animation
    static bool checkUnlockedStg;     // refresh the stage lock icons once
    static bool onMenuScreen;         // the world and stage lists are shown
    static bool soundDisable;         // sound is switched off (never stored: each run starts with sound on)
    static bool musicDisable;         // the music alone is switched off (the pause box); not stored either
    static bool isConnected;          // the last connectivity test succeeded
    static bool isLoggedIn;           // a Facebook login is active
    static int ownPowerUp;            // amount keys found by this run's inventory checks
    static float idleWaitTime;        // seconds before the character returns to idle
    static bool rouletteStarReady;    // the star roulette may be spun
    static int stageClearedCount;     // right answers towards the next interstitial
    static StageStars Star_World1, Star_World2, Star_World3, Star_World4, Star_World5, Star_World6,
        Star_World7, Star_World8, Star_World9, Star_World10, Star_World11, Star_World12;
    static bool bHasGetRecentServerTime;
    static std::array<int, 2> BannerCode;
    static std::array<kiru::Sprite, 2> BannerTexture;
    static bool bhasBannerResponse;

    // The class initialiser: every shared field back to its start value (start of the run, tests).
    static void initialise();

    // ---------------------------------------------------------------- properties over the fields
    static const std::string& _sceneState() { return sceneState; }
    static void _sceneState(const std::string& v) { sceneState = v; }
    static const std::string& _buttonTag() { return buttonTag; }
    static void _buttonTag(const std::string& v) { buttonTag = v; }
    static const std::string& _onMenuScene() { return onMenuScene; }
    static void _onMenuScene(const std::string& v) { onMenuScene = v; }
    static const std::string& _popUpHintTag() { return popUpHintTag; }
    static void _popUpHintTag(const std::string& v) { popUpHintTag = v; }
    static const std::string& _worldName() { return worldName; }
    static void _worldName(const std::string& v) { worldName = v; }
    static const std::string& _animTrigger() { return animTrigger; }
    static void _animTrigger(const std::string& v) { animTrigger = v; }
    static const std::string& _resultType() { return resultType; }
    static void _resultType(const std::string& v) { resultType = v; }
    static const std::string& _rewardName() { return rewardName; }
    static void _rewardName(const std::string& v) { rewardName = v; }
    static int _worldNumber() { return worldNumber; }
    static void _worldNumber(int v) { worldNumber = v; }
    static int _tempStar() { return tempStar; }
    static void _tempStar(int v) { tempStar = v; }
    static int _letterChecked() { return letterChecked; }
    static void _letterChecked(int v) { letterChecked = v; }
    static int _charIndex() { return charIndex; }
    static void _charIndex(int v) { charIndex = v; }
    static int _totalLetters() { return totalLetters; }
    static void _totalLetters(int v) { totalLetters = v; }
    static float _frameAnim() { return frameAnim; }
    static void _frameAnim(float v) { frameAnim = v; }
    static bool _checkUnlockedStg() { return checkUnlockedStg; }
    static void _checkUnlockedStg(bool v) { checkUnlockedStg = v; }
    static int _usedRoulette() { return usedRoulette; }
    static void _usedRoulette(int v) { usedRoulette = v; }
    static int _randomReward() { return randomReward; }
    static void _randomReward(int v) { randomReward = v; }
    static bool _onMenuScreen() { return onMenuScreen; }
    static void _onMenuScreen(bool v) { onMenuScreen = v; }
    static bool _soundDisable() { return soundDisable; }
    static void _soundDisable(bool v) { soundDisable = v; }
    static bool _isConnected() { return isConnected; }
    static void _isConnected(bool v) { isConnected = v; }
    static bool _isLoggedIn() { return isLoggedIn; }
    static void _isLoggedIn(bool v) { isLoggedIn = v; }
    static bool _bHasGetRecentServerTime() { return bHasGetRecentServerTime; }
    static void _bHasGetRecentServerTime(bool v) { bHasGetRecentServerTime = v; }
    static StageStars& _Star_World1() { return Star_World1; }
    static void _Star_World1(const StageStars& v) { Star_World1 = v; }
    static StageStars& _Star_World2() { return Star_World2; }
    static void _Star_World2(const StageStars& v) { Star_World2 = v; }
    static StageStars& _Star_World3() { return Star_World3; }
    static void _Star_World3(const StageStars& v) { Star_World3 = v; }
    static int StageClearedCounter() { return stageClearedCount; }
    static void StageClearedCounter(int v) { stageClearedCount = v; }

    // ---------------------------------------------------------------- properties over the store
    // Written without an explicit save.
    static int iPosterHasShown();              // "Pref/PosterShown", default 0
    static void iPosterHasShown(int v);
    static int iBannerCount();                 // "Pref/BannerCount", default 0
    static void iBannerCount(int v);
    static std::string loginUserNameValue();   // "Pref/LoginUserName", default empty
    static void loginUserNameValue(const std::string& v);
    // "ServerTime": the last time the time service gave, as local time; empty when it was
    // never stored or does not read back.
    static std::optional<kiru::DateTime> ServerTime();
    static void ServerTime(const kiru::DateTime& t);

    // The question-submission counter: a store without one gets TotalTambahSoal (5) sends
    // to go before the reward; one that has it is only logged. Run once when the game starts.
    static void checkTotalTambahSoal();

    // ---------------------------------------------------------------- helpers
    // Starts loading the scene in the background; the engine switches when it is ready. The
    // load says when it is done and, if the scene could not be built, why (the scene then runs on).
    static std::shared_ptr<kiru::SceneLoad> GoToScene(const std::string& SceneName);
    // Waits idleWaitTime seconds (as it is when started), then loads the scene directly.
    // Start it on a component: startRoutine("waitingToChangeScene", GameData::waitingToChangeScene(name)).
    static kiru::Routine waitingToChangeScene(std::string SceneName);
    // Per-stage counters back to the start of a stage: three roulette spins, an empty board.
    static void resetVariable();
    // letterChecked no higher than totalLetters.
    static void maxCountLetter();
    // letterChecked no lower than 0.
    static void minCountLetter();

    // ---------------------------------------------------------------- star progress
    // Random mode: its flag, its unlock and its own stage stars.
    struct GilaMode {
        GilaMode() = delete;
        static constexpr const char* KEY_STAR = "GilaMode/Star";
        static constexpr const char* KEY_GILAMODEUNLOCKED = "GilaMode/UnlockValue";
        static int iGilaMode();                       // 1 while Random mode is active
        static void iGilaMode(int v);
        static int iGilaModeUnlockValue();            // 1 once Random mode is unlocked
        static void iGilaModeUnlockValue(int v);
        // Stars under "GilaMode/Star/W" World "L" Level, 0 when absent.
        static int GetStarValue(int World, int Level);
        static void SetStarValue(int World, int Level, int Value);
    };
    // English mode: the same under its own keys.
    struct EnglishMode {
        EnglishMode() = delete;
        static constexpr const char* KEY_STAR = "EnglishMode/Star";
        static constexpr const char* KEY_ENGLISHMODEUNLOCKED = "EnglishMode/UnlockValue";
        static int iEnglishMode();                    // 1 while English mode is active
        static void iEnglishMode(int v);
        static int iEnglishModeUnlockValue();         // 1 once English mode is unlocked
        static void iEnglishModeUnlockValue(int v);
        // Stars under "EnglishMode/Star/W" World "L" Level, 0 when absent.
        static int GetStarValue(int World, int Level);
        static void SetStarValue(int World, int Level, int Value);
    };

    // The active play mode, the one home of that decision: Random when its flag is 1,
    // else English when its flag is 1, else Normal (so Random wins when both are set,
    // and a flag of any other value counts as off).
    static PlayMode activeMode();
    // Makes `mode` the active one: its flag 1, the other's 0 (both 0 for Normal).
    static void setActiveMode(PlayMode mode);
    // The level data resource of a mode ("LevelData", "LevelData_GilaMode", "LevelData_EnglishMode").
    static const char* levelDataResource(PlayMode mode);
    // Best stars of a stage in `mode`: Normal under "StarWorld" w "Stage" k, the others under
    // their mode keys; 0 when absent, and 0 to 3 whatever is stored. A world or stage index out
    // of range is refused (logged): it reads 0 and writes nothing.
    static int GetStageStar(PlayMode mode, int world, int stage);
    // The preference key of those stars.
    static std::string stageStarKey(PlayMode mode, int world, int stage);
    static void SetStageStar(PlayMode mode, int world, int stage, int stars);

    // Cleared stages (best stars above 0) of a world in the active mode, 0 to 10;
    // 0 for a world outside 0..14.
    static int totalStarWorld(int world);
    // Refreshes Star_World1..Star_World12 from the Normal-mode stars of worlds 0..11.
    static void Load();
    // The first world of the next city whose comic is still to be shown ("WorldComic").
    static int loadWorldComicUnlocked();

    // ---------------------------------------------------------------- power-up inventory
    // Display name by 0-based index (the power-up code minus one); empty outside 0..6.
    static std::string getPowerUpName(int powerUpCode);
    // Stores 0 under "powerUp1" to "powerUp7".
    static void _setPowerUpAmount();
    // Writes the amount of code indexPrefKey into textAmount (when given) and returns it as text.
    static std::string _getPowerUpAmount(kiru::Text* textAmount, int indexPrefKey);
    // Counts the amount keys present; a fresh installation gets all seven with 0.
    static void checkPowerUpInventory();
    // usingPowerUp from "UsingPowerUp".
    static void loadUsingPowerUp();
    // One more power-up use, stored at once.
    static void updateUsingPowerUp();
    static void gotOnePowerUp(int powerUpCode, int totalItem);
    static void gotTwoPowerUp(int powerUpCode1, int totalItem1, int powerUpCode2, int totalItem2);

    // ---------------------------------------------------------------- sound channels
    // Applies soundDisable to the channels "SFX", "SFX2", "SFX3" and "BGM" of the active
    // scene (the music also stays off while musicDisable); switching on restarts the clip each holds.
    static void soundCondSetting();
    // The game's one sound switch (the menu's and the pause panel's): flips soundDisable and applies it.
    static void switchSound();
    // Applies soundDisable and musicDisable to "BGM" alone: off, or on with its clip restarted.
    static void musicCondSetting();
    // Plays `clip` from its start on the channel object `sourceObject`. `source` is not used:
    // the channel is always found by name. A missing channel logs "it's okay".
    static void soundSourceAnotherGO(const std::string& sourceObject, kiru::AudioSource* source,
                                     const kiru::AudioClip& clip);
    static void stopSoundSourceAnotherGO(const std::string& sourceObject, kiru::AudioSource* source);
    // The channel's volume (0 to 1) for this and every later clip in the scene.
    static void soundVolume(const std::string& sourceObject, kiru::AudioSource* source, float volume);

    // The preference store of the running engine.
    static kiru::Preferences& prefs();

    // ---------------------------------------------------------------- stored values kept in range
    // The store is outside input: what is read from it is brought into range here, and
    // additions stop at the ends of the int range instead of wrapping.
    static constexpr int MaxStars = 3;
    // Stars of a stage: 0 to 3.
    static int clampStars(int stars);
    // a + b, stopping at INT_MIN or INT_MAX. For counters that may run below zero (the
    // question-submission counter, the power-up use counter): their sign rules stay.
    static int addSaturating(int a, int b);
    // An amount (the star currency, a power-up count) under `key`: 0 when absent, within 0..INT_MAX.
    static int getAmount(const std::string& key);
    // Adds `change` (negative to spend) to the amount under `key`, within 0..INT_MAX; the new amount.
    static int addAmount(const std::string& key, int change);
    // A world index 0..14, a stage index 0..9. Anything else is refused: false, and a log line
    // "<what> out of range : <index>".
    static bool isWorldIndex(int world, const std::string& what);
    static bool isStageIndex(int stage, const std::string& what);
    // "StageText" (1..10) is "SelectedStage" + 1: a stage that starts with them apart (a damaged
    // store) corrects "StageText", with a log line. Nothing else changes.
    static void alignStageText();

private:
    static int usingPowerUp;  // mirrors "UsingPowerUp" during a game scene
    // Star_World1..Star_World12 by number 1..12, null otherwise.
    static StageStars* starWorldCache(int number);
};
