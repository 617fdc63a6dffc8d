#pragma once
// The result scene: a panel for a stage lost on time or one for a stage cleared,
// the stars (revealed by the dispatcher's star clip), the notice of a newly opened
// world or mode, the stage's fact line, and the buttons to go on: next stage (or
// next world, with the city's comic first when it is due), restart, or the menu.
// Every fifth cleared stage of a run asks for an interstitial; sharing the score
// earns a reward; a native advertisement can be shown.
#include <string>
#include <vector>
#include "engine/engine.h"
#include "engine/registry.h"
#include "engine/routine.h"

namespace kiru {
class Animator;
class AudioSource;
class Image;
class Text;
}

class ResultPanelController : public kiru::Component {
public:
    // The result scene's controller, set when its object is created.
    static inline ResultPanelController* instance = nullptr;

    // ---- references set in the scene
    kiru::GameObject* Panel_TimesUp = nullptr;
    kiru::GameObject* Panel_Correct = nullptr;
    kiru::GameObject* Btn_Wrong = nullptr;       // buttons of a lost stage
    kiru::GameObject* Btn_Correct = nullptr;     // buttons of a won stage
    kiru::GameObject* BGTimeUp = nullptr;
    kiru::GameObject* BGClear = nullptr;
    kiru::Image* IMG_gunung_kiri = nullptr;
    kiru::Image* IMG_gunung_kanan = nullptr;
    kiru::GameObject* notification = nullptr;    // newly opened world or mode
    kiru::Text* nextWorldText = nullptr;
    kiru::Animator* Anim_notification = nullptr;
    kiru::Image* kamingsun = nullptr;            // "more stages soon", after the very last stage
    kiru::GameObject* rewardShare = nullptr;
    kiru::Text* rewardShareText = nullptr;
    kiru::Animator* Anim_rewardShare = nullptr;
    kiru::GameObject* transition = nullptr;
    kiru::GameObject* adsObj = nullptr;          // the native advertisement panel
    kiru::Text* adsText = nullptr;
    kiru::Image* adsImg = nullptr;
    std::vector<kiru::GameObject*> charImg = std::vector<kiru::GameObject*>(4, nullptr);  // one shown beside the ad
    kiru::AudioSource* sfxResult = nullptr;
    kiru::AudioClip sfxBenar, sfxWaktuHabis, sfxButton;
    kiru::Text* Text_Fact = nullptr;             // the cleared stage's fact line (hidden when it has none)
    kiru::Text* Text_Answer = nullptr;           // a lost stage's answer ("Jawabannya: ...")
    kiru::GameObject* FactTimesUp = nullptr;     // a lost stage's fact, with its title (hidden when it has none)
    kiru::Text* Text_FactTimesUp = nullptr;
    kiru::Text* Text_StarsAdded = nullptr;       // "+2" beside a star: what the win added to the purse
    kiru::GameObject* StarsAddedIcon = nullptr;
    kiru::Text* Text_NextOpened = nullptr;       // the stage or world the win opened
    std::string result;                          // "Result" when the scene started

    void awake() override;
    void start() override;

    // Lays out the panel for the result name `rs` ("CORRECT", "TIMESUP"; anything else: nothing).
    void ShowResultPanel(std::string rs);
    // ---- buttons (bound in the scene)
    void OnNextStageBtn();
    void OnRestartBtn();
    void OnMainMenuBtn();
    void FBShareStar();
    void OnBtn_Close(std::string sceneState);
    void openFreakOutNativeAds();
    // ---- called by others
    // After a successful share: shows the reward panel with a reward drawn at random.
    void getRewardShareScore();
    // Shows the native advertisement panel with one character beside it.
    void showFreakOutNativeAds();
    // The scene's opening ends here: the native ad panel, when the ad client has an ad ready.
    void showNativeAdsIfReady();
    // The ad panel's close button.
    void closeFreakOutNativeAds();
    // Chooses the scene after the last stage of a world (comic or game).
    void nextWorldController();
    // Asks for the interstitial every frame until the ad client says one was shown.
    kiru::Routine ShowInterstitialAd();
    // Shows the level data's fact of the stage just won, when it has one.
    // The stage's fact in `line` (hidden, with `box` when given, when the stage has none),
    // and its answer in `answerLine` when given.
    void showFact(kiru::Text* line, kiru::GameObject* box = nullptr, kiru::Text* answerLine = nullptr);

private:
    void click();
    // The purse's gain and the stage or world now open, on a cleared stage's panel.
    void showGain(int stageText, int world);
    // Centres the line of the stars added and the stage opened on the panel.
    void centreGain();
};
