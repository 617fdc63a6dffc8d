#pragma once
// AnimationController: sits on every animated object whose clips call back into
// the game. Its clip events open and close panels through the dispatcher
// (ChangeMenu), play sounds at fixed frames, reveal the result stars one by one
// and change the scene once a transition covers the screen.
#include <memory>
#include <string>
#include <vector>
#include "engine/object.h"
#include "engine/registry.h"
#include "engine/routine.h"

namespace kiru {
struct SceneLoad;
class Animator;
class AudioSource;
class Button;
class Image;
}
class AnimationInitObj;

class AnimationController : public kiru::Component {
public:
    // When the scene starts: initGameObject().
    void start() override;
    void onEnable() override;

    // Finds the scene's registry on "SCENE_CONTROLLER" and copies the references
    // this scene uses (those of every scene, then the active scene's own).
    void initGameObject();

    // The dispatcher: logs the pending pair (sceneState, buttonTag), performs the
    // steps of the row it names, and always clears the pair.
    void ChangeMenu();

    // Sounds at fixed frames of the clips.
    void _playBgmMenu();   // musicMenu on "BGM"
    void _suaraScroll();   // suaraScroll on "SFX2"
    void _suaraBan();      // suaraBan on "SFX2"
    void _suaraMembal();   // suaraMembal on "SFX2"
    void _suaraKlakson();  // suaraKlakson on "SFX2"
    void _sfxPrize();      // sfxPrize on "SFX3"
    void _sfxLoseStar();   // sfxLoseStar on "SFX3"
    void _sfxGotStar();    // sfxGotStar on "SFX3", then "SFX3" stays at volume 0.4

    // Stores the comic page's frame in GameData::frameAnim.
    void frameAnim(float frame);
    // After a won stage: shows glowScroll and efekCahaya.
    void correctEffect();
    // The transition covers the screen: loads the scene named under "TempScene" and
    // removes the channels "BGM", "SFX", "SFX2", "SFX3". A name without a scene file
    // is logged, nothing is destroyed, and the transition uncovers this scene again.
    void ChangeScene();
    // The answer bubble has closed: input again, submit button back, bubble hidden.
    void hideBubbleResult();
    void disableTransitionOpen();
    // The result scene has opened: its panel shows the native ad, when one is ready.
    void nativeAdsOnOpen();
    // The back-to-menu box has closed: the stage timer runs again.
    void disableMainMenuBox();
    void showTapToPlay();
    void hidelevelSelect();
    void showlevelSelect();
    // Shows the world list when the pending tag is "buatSoal".
    void showMenuSelect();
    // Reveal the result stars: star n shows when the stage was won with at least n.
    void showStar1();
    void showStar2();
    void showStar3();

    // The registry found at start (null when the scene has none).
    AnimationInitObj* registry() const { return anim_obj; }
    // The scene name last read by ChangeScene.
    const std::string& lastSceneName() const { return sceneName; }
    // The star count last read by showStar1..3.
    int lastStar() const { return star; }

    // One row of the dispatcher: a pair and the steps it performs.
    struct Row {
        const char* sceneState;
        const char* buttonTag;
        void (*steps)(AnimationController&);
    };
    // The 39 rows, in the order the game lists them.
    static const Row* rows(int& count);

    // After ChangeScene: waits for the load; when the scene could not be built, the leaving
    // scene runs on whole (its channels back, the cover lifted).
    kiru::Routine watchLoad();

private:
    void showStar(int n, kiru::GameObject* starObj);
    std::shared_ptr<kiru::SceneLoad> load_;           // the load ChangeScene started
    std::vector<kiru::GameObject*> leavingChannels_;  // the channels it put away meanwhile

    AnimationInitObj* anim_obj = nullptr;
    std::string sceneName;
    int star = 0;

    // Private copies of the registry's references (empty unless the active scene copies them).
    kiru::GameObject* levelSelect = nullptr;
    kiru::GameObject* TapToPlay = nullptr;
    kiru::GameObject* MobilKiru = nullptr;
    kiru::GameObject* stageSelect = nullptr;
    kiru::GameObject* worldSelect = nullptr;
    kiru::GameObject* helpBox = nullptr;
    kiru::GameObject* settingBtn = nullptr;
    kiru::GameObject* transitionOpen = nullptr;
    kiru::GameObject* glowScroll = nullptr;
    kiru::GameObject* efekCahaya = nullptr;
    kiru::GameObject* asap = nullptr;
    kiru::GameObject* bubbleResult = nullptr;
    kiru::GameObject* star1 = nullptr;
    kiru::GameObject* star2 = nullptr;
    kiru::GameObject* star3 = nullptr;
    kiru::GameObject* mainMenuBox = nullptr;
    kiru::GameObject* credit = nullptr;
    kiru::GameObject* popUpShare = nullptr;
    kiru::GameObject* popUpLogin = nullptr;
    kiru::GameObject* popUpBuatSoal = nullptr;
    kiru::GameObject* popUpUnlockHint = nullptr;
    kiru::GameObject* mainHintMenu = nullptr;
    kiru::GameObject* hintMenu = nullptr;
    kiru::GameObject* shopMenu = nullptr;
    kiru::GameObject* rouletteMenu = nullptr;
    kiru::GameObject* prizeMenu = nullptr;
    kiru::GameObject* rewardShare = nullptr;
    kiru::GameObject* selamatBermain = nullptr;
    kiru::GameObject* pointer = nullptr;
    kiru::GameObject* buyNotification = nullptr;
    kiru::GameObject* soalNotification = nullptr;
    kiru::GameObject* nextWorldNotification = nullptr;
    kiru::GameObject* exitNotification = nullptr;
    kiru::GameObject* rouletteNotification = nullptr;
    kiru::GameObject* rouletteStar = nullptr;
    kiru::GameObject* webNotification = nullptr;
    kiru::GameObject* moreGames = nullptr;
    kiru::GameObject* selectMode = nullptr;
    kiru::GameObject* resetStarConfirm = nullptr;
    kiru::GameObject* resetStarNotif = nullptr;
    kiru::GameObject* selectModeNotif = nullptr;
    kiru::GameObject* lineErrorNotif = nullptr;
    kiru::Component* timer = nullptr;  // the stage timer (StarController), switched on by name
    kiru::Button* submitButton = nullptr;
    kiru::Button* closeButton = nullptr;
    kiru::Image* Img_roulette = nullptr;
    kiru::Animator* Anim_LevelSelect = nullptr;
    kiru::Animator* Anim_WorldSelect = nullptr;
    kiru::AudioClip suaraBan, suaraMembal, suaraKlakson, suaraScroll;
    kiru::AudioClip musicMenu;
    kiru::AudioClip sfxPrize, sfxLoseStar, sfxGotStar;
    kiru::AudioSource* bgmMenu = nullptr;
    kiru::AudioSource* sfxMenu = nullptr;
    kiru::AudioSource* sfxMenu2 = nullptr;
    kiru::AudioSource* sfxMenu3 = nullptr;
};
