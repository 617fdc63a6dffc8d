#include "menus/select_mode_controller.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/strings.h"
#include "engine/ui.h"
#include "menus/menu_scene_controller.h"
#include "state/game_data.h"
#include "state/scene_support.h"

using SMC = SelectModeController;

namespace {
const bool registered = kiru::ComponentType<SMC>("SelectModeController")
                            .field("Btn_RandomMode", &SMC::Btn_RandomMode)
                            .field("Btn_EnglishMode", &SMC::Btn_EnglishMode)
                            .field("randomModeLocked", &SMC::randomModeLocked)
                            .field("randomModeUnlocked", &SMC::randomModeUnlocked)
                            .field("englishModeLocked", &SMC::englishModeLocked)
                            .field("englishModeUnlocked", &SMC::englishModeUnlocked)
                            .field("selectModeNotif", &SMC::selectModeNotif)
                            .field("selectModeText", &SMC::selectModeText)
                            .op("OnBtnNormalMode", &SMC::OnBtnNormalMode)
                            .op("OnBtnRandomMode", &SMC::OnBtnRandomMode)
                            .op("OnBtnEnglishMode", &SMC::OnBtnEnglishMode)
                            .done();

void picture(kiru::Button* b, const kiru::Sprite& s) {
    if (!b) return;
    if (auto* img = b->gameObject()->get<kiru::Image>()) img->sprite = s;
}

}

void SMC::enterMode(PlayMode mode, bool open, const char* lockedKey) {
    if (!open) {
        if (selectModeText) selectModeText->text = kiru::tr(lockedKey);
        scene::show(selectModeNotif);
        return;
    }
    GameData::setActiveMode(mode);
    if (auto* m = scene::present(MenuSceneController::instance)) m->OnEnterMode();
}

void SMC::onEnable() {
    const int random = GameData::GilaMode::iGilaModeUnlockValue();
    const int english = GameData::EnglishMode::iEnglishModeUnlockValue();
    if (random == 0 && english == 0) {
        picture(Btn_RandomMode, randomModeLocked);
        picture(Btn_EnglishMode, englishModeLocked);
        return;
    }
    if (random > 0) picture(Btn_RandomMode, randomModeUnlocked);
    if (english > 0) picture(Btn_EnglishMode, englishModeUnlocked);
}

void SMC::OnBtnNormalMode() { enterMode(PlayMode::Normal, true, nullptr); }

void SMC::OnBtnRandomMode() {
    enterMode(PlayMode::Random, GameData::GilaMode::iGilaModeUnlockValue() != 0, "mode.locked_random");
}

void SMC::OnBtnEnglishMode() {
    enterMode(PlayMode::English, GameData::EnglishMode::iEnglishModeUnlockValue() != 0, "mode.locked_english");
}
