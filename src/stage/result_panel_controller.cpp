#include "stage/result_panel_controller.h"
#include "economy/get_reward.h"
#include "engine/animator.h"
#include "engine/log.h"
#include "engine/strings.h"
#include "engine/ui.h"
#include "online/fb_controller.h"
#include "online/hike_manager.h"
#include "platform/ads.h"
#include "stage/level_data.h"
#include "state/game_data.h"
#include "state/scene_support.h"

using kiru::Log;

namespace {
const bool registered =
    kiru::ComponentType<ResultPanelController>("ResultPanelController")
        .field("Panel_TimesUp", &ResultPanelController::Panel_TimesUp)
        .field("Panel_Correct", &ResultPanelController::Panel_Correct)
        .field("Btn_Wrong", &ResultPanelController::Btn_Wrong)
        .field("Btn_Correct", &ResultPanelController::Btn_Correct)
        .field("BGTimeUp", &ResultPanelController::BGTimeUp)
        .field("BGClear", &ResultPanelController::BGClear)
        .field("IMG_gunung_kiri", &ResultPanelController::IMG_gunung_kiri)
        .field("IMG_gunung_kanan", &ResultPanelController::IMG_gunung_kanan)
        .field("notification", &ResultPanelController::notification)
        .field("nextWorldText", &ResultPanelController::nextWorldText)
        .field("Anim_notification", &ResultPanelController::Anim_notification)
        .field("kamingsun", &ResultPanelController::kamingsun)
        .field("rewardShare", &ResultPanelController::rewardShare)
        .field("rewardShareText", &ResultPanelController::rewardShareText)
        .field("Anim_rewardShare", &ResultPanelController::Anim_rewardShare)
        .field("transition", &ResultPanelController::transition)
        .field("adsObj", &ResultPanelController::adsObj)
        .field("adsText", &ResultPanelController::adsText)
        .field("adsImg", &ResultPanelController::adsImg)
        .field("charImg", &ResultPanelController::charImg)
        .field("sfxResult", &ResultPanelController::sfxResult)
        .field("sfxBenar", &ResultPanelController::sfxBenar)
        .field("sfxWaktuHabis", &ResultPanelController::sfxWaktuHabis)
        .field("sfxButton", &ResultPanelController::sfxButton)
        .field("Text_Fact", &ResultPanelController::Text_Fact)
        .field("Text_Answer", &ResultPanelController::Text_Answer)
        .field("FactTimesUp", &ResultPanelController::FactTimesUp)
        .field("Text_FactTimesUp", &ResultPanelController::Text_FactTimesUp)
        .field("Text_StarsAdded", &ResultPanelController::Text_StarsAdded)
        .field("StarsAddedIcon", &ResultPanelController::StarsAddedIcon)
        .field("Text_NextOpened", &ResultPanelController::Text_NextOpened)
        .op("ShowResultPanel", &ResultPanelController::ShowResultPanel)
        .op("OnNextStageBtn", &ResultPanelController::OnNextStageBtn)
        .op("OnRestartBtn", &ResultPanelController::OnRestartBtn)
        .op("OnMainMenuBtn", &ResultPanelController::OnMainMenuBtn)
        .op("FBShareStar", &ResultPanelController::FBShareStar)
        .op("OnBtn_Close", &ResultPanelController::OnBtn_Close)
        .op("openFreakOutNativeAds", &ResultPanelController::openFreakOutNativeAds)
        .op("getRewardShareScore", &ResultPanelController::getRewardShareScore)
        .op("showFreakOutNativeAds", &ResultPanelController::showFreakOutNativeAds)
        .op("showNativeAdsIfReady", &ResultPanelController::showNativeAdsIfReady)
        .op("closeFreakOutNativeAds", &ResultPanelController::closeFreakOutNativeAds)
        .done();


using scene::setShown;
using scene::trigger;

void tint(kiru::Image* img, kiru::Color c) {
    if (img) img->color = c;
}


// Seconds from the result's start until its stars have been revealed and seen.
constexpr float kStarsSeenSeconds = 2.5f;

void showBanner(bool on) {
    if (auto* ads = kiru::Service<kiru::Ads>::get()) on ? ads->showBanner() : ads->hideBanner();
}
}

void ResultPanelController::awake() { registerInstance(instance); }

void ResultPanelController::start() {
    result = GameData::prefs().getString(GameData::Key_Result);
    ShowResultPanel(result);
    GameData::soundCondSetting();
    setShown(adsObj, false);
    showBanner(true);
}

void ResultPanelController::ShowResultPanel(std::string rs) {
    GameData::resultType = rs;
    const kiru::Color faded{1, 1, 1, 0.2f};
    const kiru::AudioClip* sound = nullptr;
    if (rs == GameData::typeTimesUp) {
        setShown(BGTimeUp, true);
        setShown(BGClear, false);
        tint(IMG_gunung_kiri, faded);
        tint(IMG_gunung_kanan, faded);
        setShown(Panel_TimesUp, true);
        setShown(Btn_Wrong, true);
        // A lost stage still teaches something: its answer and its fact.
        showFact(Text_FactTimesUp, FactTimesUp, Text_Answer);
        sound = &sfxWaktuHabis;
    } else if (rs == GameData::typeCorrect) {
        // Every fifth cleared stage of a run asks for an interstitial.
        if (GameData::stageClearedCount == 4) {
            GameData::stageClearedCount = 0;
            startRoutine("ShowInterstitialAd", ShowInterstitialAd());
        } else {
            GameData::stageClearedCount += 1;
        }
        setShown(BGTimeUp, false);
        setShown(BGClear, true);
        tint(IMG_gunung_kiri, faded);
        tint(IMG_gunung_kanan, faded);
        setShown(Panel_Correct, true);
        setShown(Btn_Correct, true);

        const int t = GameData::prefs().getInt(GameData::Key_StageText, 0);
        const int w = GameData::prefs().getInt(GameData::Key_World, 0);
        auto notify = [this](const char* key) {
            if (nextWorldText) nextWorldText->text = kiru::tr(key);
            setShown(notification, true);
        };
        const PlayMode mode = GameData::activeMode();
        if (t == 10 && w != 14) {
            notify("result.unlocked_world");
        } else if (t == 10 && w == 14) {
            if (mode == PlayMode::Normal) {
                if (GameData::GilaMode::iGilaModeUnlockValue() != 1) {
                    notify("result.unlocked_random");
                    GameData::GilaMode::iGilaModeUnlockValue(1);
                }
            } else if (mode == PlayMode::Random) {
                if (GameData::EnglishMode::iEnglishModeUnlockValue() != 1) {
                    notify("result.unlocked_english");
                    GameData::EnglishMode::iEnglishModeUnlockValue(1);
                }
            }
        }
        showGain(t, w);
        showFact(Text_Fact);
        sound = &sfxBenar;
    }
    if (sound) {
        GameData::soundSourceAnotherGO(GameData::SFX_SOUNDSOURCE, sfxResult, *sound);
        GameData::soundVolume(GameData::SFX_SOUNDSOURCE, sfxResult, 0.2f);
    }
}

void ResultPanelController::showFact(kiru::Text* line, kiru::GameObject* box, kiru::Text* answerLine) {
    TextAsset asset;
    LevelStage stage = loadSelectedStage(asset);
    if (answerLine) answerLine->text = stage.answer ? kiru::trf("result.answer", {{"answer", *stage.answer}}) : std::string();
    if (!line) return;
    const bool has = stage.fact && !stage.fact->empty();
    line->text = has ? *stage.fact : std::string();
    line->gameObject()->setActive(has);
    if (box) box->setActive(has);
}

void ResultPanelController::showGain(int t, int w) {
    const int added = GameData::starsAdded;
    if (Text_StarsAdded)
        Text_StarsAdded->text = added > 0 ? kiru::trf("result.stars_added", {{"n", std::to_string(added)}})
                                          : kiru::tr("result.no_new_stars");
    setShown(StarsAddedIcon, added > 0);
    if (!Text_NextOpened) return;
    // The stage number on screen is 1-based; the tenth opens the next world, the last world opens none.
    std::string line;
    if (t >= 1 && t < GameData::TotalStagePerWorld)
        line = kiru::trf("result.stage_open", {{"n", std::to_string(t + 1)}});
    else if (t == GameData::TotalStagePerWorld && w >= 0 && w + 1 < GameData::TotalWorld)
        line = kiru::trf("result.world_open", {{"n", std::to_string(w + 2)}});
    Text_NextOpened->text = line;
    Text_NextOpened->gameObject()->setActive(!line.empty());
    centreGain();
}

void ResultPanelController::centreGain() {
    // The line "+N [star]  Stage N open" is centred on the panel as a whole: its parts are
    // placed from the width their letters take (the panel's font advances about 0.55 of
    // its size a character), the stars' text right-aligned against the icon and the
    // opened line left-aligned after it.
    if (!Text_StarsAdded || !Text_NextOpened) return;
    const auto width = [](const kiru::Text* t) {
        int chars = 0;
        for (unsigned char c : t->text) chars += (c & 0xC0) != 0x80;
        return chars * 0.55f * t->fontSize;
    };
    constexpr float kGap = 10;
    const bool icon = StarsAddedIcon && StarsAddedIcon->activeSelf();
    const bool opened = Text_NextOpened->gameObject()->activeSelf();
    const float iconW = icon ? StarsAddedIcon->size.x : 0;
    const float left = width(Text_StarsAdded), right = opened ? width(Text_NextOpened) : 0;
    const float whole = left + (icon ? kGap + iconW : 0) + (opened ? 2 * kGap + right : 0);
    float x = -whole / 2 + left;  // where the stars' text ends
    kiru::GameObject* stars = Text_StarsAdded->gameObject();
    stars->pos.x = x - stars->size.x / 2;
    if (icon) {
        StarsAddedIcon->pos.x = x + kGap + iconW / 2;
        x += kGap + iconW;
    }
    kiru::GameObject* next = Text_NextOpened->gameObject();
    next->pos.x = x + 2 * kGap + next->size.x / 2;
}

kiru::Routine ResultPanelController::ShowInterstitialAd() {
    // The stars are revealed first (their clip, then the last star's pop): the
    // advertisement comes after the player has seen what the stage gave.
    co_await kiru::Seconds(kStarsSeenSeconds);
    kiru::Ads* ads = kiru::Service<kiru::Ads>::get();
    Log::write("ShowInterstitialAd", ads && ads->hasShownInterstitial() ? "one was shown before" : "asking");
    // The client sets its flag when it shows one and never clears it: one per run.
    while (ads && !ads->hasShownInterstitial()) {
        ads->showInterstitial();
        co_await kiru::NextFrame();
    }
}

// ---------------------------------------------------------------- buttons

void ResultPanelController::OnNextStageBtn() {
    showBanner(false);
    GameData::resetVariable();
    const int w = GameData::prefs().getInt(GameData::Key_World, 0);
    const int s = GameData::prefs().getInt(GameData::Key_Stage, 0);
    const int t = GameData::prefs().getInt(GameData::Key_StageText, 0);
    Log::write("current stage:" + std::to_string(s));
    if (!GameData::isWorldIndex(w, "OnNextStageBtn: world") || !GameData::isStageIndex(s, "OnNextStageBtn: stage")) return;
    int next = s;
    bool stay = false;
    if (s != 9) {
        Log::write("next stage");
        next = s + 1;
        GameData::prefs().setInt(GameData::Key_Stage, next);
        GameData::prefs().setInt(GameData::Key_StageText, GameData::addSaturating(t, 1));
        GameData::prefs().setString(GameData::Key_SceneToGo, GameData::Scene_Game);
    } else if (w == 14) {
        // The last stage of the last world: more stages are still to come.
        next = 10;
        stay = true;
        setShown(notification, true);
        if (kamingsun) kamingsun->gameObject()->setActive(true);
    } else {
        Log::write("next world");
        next = 0;
        GameData::prefs().setInt(GameData::Key_World, w + 1);
        GameData::prefs().setInt(GameData::Key_Stage, 0);
        GameData::prefs().setInt(GameData::Key_StageText, 1);
        nextWorldController();
    }
    Log::write("next stage:" + std::to_string(next));
    if (stay) {
        Log::write("do nothing");
        return;
    }
    Log::write("scene transition");
    click();
    setShown(transition, true);
}

void ResultPanelController::nextWorldController() {
    const int w = GameData::prefs().getInt(GameData::Key_World, 0);
    // The stage of the new world stands in its own city, as choosing it in the world list gives.
    if (GameData::isWorldIndex(w, "next world")) GameData::prefs().setInt(GameData::Key_Background, w);
    // The first world of a new city shows that city's comic first, while it is still unread.
    const bool newCity = w > 0 && w % 3 == 0 && w < GameData::TotalWorld;
    if (newCity && GameData::prefs().getInt(GameData::Key_World_Comic, 0) == w) {
        GameData::sceneState = GameData::Scene_Result;
        const std::string page = GameData::comicFirstPage(w);
        GameData::prefs().setString(GameData::Key_SceneToGo, page);
    } else {
        GameData::prefs().setString(GameData::Key_SceneToGo, GameData::Scene_Game);
    }
}

void ResultPanelController::OnRestartBtn() {
    showBanner(false);
    GameData::resetVariable();
    GameData::prefs().setString(GameData::Key_SceneToGo, GameData::Scene_Game);
    setShown(transition, true);
    click();
}

void ResultPanelController::OnMainMenuBtn() {
    showBanner(false);
    GameData::resetVariable();
    GameData::sceneState = GameData::Scene_Menu;
    GameData::prefs().setString(GameData::Key_SceneToGo, GameData::Scene_Menu);
    setShown(transition, true);
    click();
    GameData::prefs().setInt(GameData::Key_Background, 0);
}

void ResultPanelController::FBShareStar() {
    if (FBController::instance)
        FBController::instance->ShareScore(GameData::tempStar, GameData::worldName, GameData::prefs().getInt(GameData::Key_Stage, 0));
    else
        scene::okay();
}

void ResultPanelController::getRewardShareScore() {
    setShown(rewardShare, true);
    if (GetReward::instance) GetReward::instance->getReward();
    if (rewardShareText) rewardShareText->text = kiru::trf("reward.text", {{"reward", GameData::rewardName}});
}

void ResultPanelController::OnBtn_Close(std::string state) {
    click();
    GameData::sceneState = state;
    GameData::buttonTag = GameData::Tag_Close;
    if (state == GameData::REWARDSHARE_MENU) {
        if (auto* r = scene::present(GetReward::instance)) r->hideReward(GameData::randomReward);
        trigger(Anim_rewardShare, GameData::Hide);
    } else if (state == GameData::RESULT_MENU) {
        trigger(Anim_notification, GameData::Hide);
    }
}

// ---------------------------------------------------------------- native advertisement

void ResultPanelController::showFreakOutNativeAds() {
    HikeManager* hike = HikeManager::instance;
    Log::write("adsReady", hike && hike->adsReady ? "True" : "False");
    for (auto* c : charImg)
        if (c) c->setActive(false);
    if (!charImg.empty()) {
        const int pick = engine().random().range(0, int(charImg.size()) - 1);
        if (charImg[size_t(pick)]) charImg[size_t(pick)]->setActive(true);
    }
    setShown(adsObj, true);
    if (adsText)
        adsText->text = kiru::trf("ads.sponsored", {{"title", hike ? hike->getAdsTitle() : ""},
                                                    {"advertiser", hike ? hike->getAdsAdvertiser() : ""}});
    if (adsImg && hike) adsImg->sprite = hike->getAdsTexture();
    if (hike) hike->showAds();
}

void ResultPanelController::openFreakOutNativeAds() {
    if (HikeManager::instance) HikeManager::instance->clickAds();
}

void ResultPanelController::showNativeAdsIfReady() {
    if (HikeManager::instance && HikeManager::instance->adsReady) showFreakOutNativeAds();
}

void ResultPanelController::closeFreakOutNativeAds() {
    click();
    setShown(adsObj, false);
}

void ResultPanelController::click() {
    GameData::soundSourceAnotherGO(GameData::SFX_SOUNDSOURCE, sfxResult, sfxButton);
}
