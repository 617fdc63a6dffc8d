#include "stage/pause_menu_controller.h"
#include "engine/registry.h"
#include "engine/ui.h"
#include "state/game_data.h"

namespace {
const bool registered = kiru::ComponentType<PauseMenuController>("PauseMenuController")
                            .field("UI_Pause", &PauseMenuController::UI_Pause)
                            .field("musik_on", &PauseMenuController::musik_on)
                            .field("musik_off", &PauseMenuController::musik_off)
                            .field("suara_on", &PauseMenuController::suara_on)
                            .field("suara_off", &PauseMenuController::suara_off)
                            .field("musikButton", &PauseMenuController::musikButton)
                            .op("ShowPauseMenu", &PauseMenuController::ShowPauseMenu)
                            .op("HidePauseMenu", &PauseMenuController::HidePauseMenu)
                            .op("SetMusik", &PauseMenuController::SetMusik)
                            .op("SetSuara", &PauseMenuController::SetSuara)
                            .done();

void showIcons(kiru::GameObject* on, kiru::GameObject* off, bool isOn) {
    if (on) on->setActive(isOn);
    if (off) off->setActive(!isOn);
}
}

void PauseMenuController::ShowPauseMenu() {
    showSwitches();
    if (UI_Pause) UI_Pause->setActive(true);
}

void PauseMenuController::HidePauseMenu() { if (UI_Pause) UI_Pause->setActive(false); }

void PauseMenuController::SetMusik() {
    // With all sound off the music is off as well; its switch waits, greyed.
    if (GameData::soundDisable) return;
    GameData::musicDisable = !GameData::musicDisable;
    GameData::musicCondSetting();
    showSwitches();
}

void PauseMenuController::SetSuara() {
    GameData::switchSound();
    showSwitches();
}

void PauseMenuController::showSwitches() {
    showIcons(suara_on, suara_off, !GameData::soundDisable);
    showIcons(musik_on, musik_off, !GameData::soundDisable && !GameData::musicDisable);
    if (musikButton) {
        musikButton->interactable = !GameData::soundDisable;
        if (auto* img = musikButton->gameObject()->get<kiru::Image>())
            img->color = GameData::soundDisable ? kiru::Color{0.5f, 0.5f, 0.5f, 1} : kiru::Color{1, 1, 1, 1};
    }
}
