#include "stage/pause_menu_controller.h"
#include "engine/registry.h"

namespace {
const bool registered = kiru::ComponentType<PauseMenuController>("PauseMenuController")
                            .field("UI_Pause", &PauseMenuController::UI_Pause)
                            .field("musik_on", &PauseMenuController::musik_on)
                            .field("musik_off", &PauseMenuController::musik_off)
                            .field("suara_on", &PauseMenuController::suara_on)
                            .field("suara_off", &PauseMenuController::suara_off)
                            .op("ShowPauseMenu", &PauseMenuController::ShowPauseMenu)
                            .op("HidePauseMenu", &PauseMenuController::HidePauseMenu)
                            .op("SetMusik", &PauseMenuController::SetMusik)
                            .op("SetSuara", &PauseMenuController::SetSuara)
                            .done();

// If the on icon is shown, hide it and show the off icon; otherwise the other way round.
void swapIcons(kiru::GameObject* on, kiru::GameObject* off) {
    const bool wasOn = on && on->activeSelf();
    if (on) on->setActive(!wasOn);
    if (off) off->setActive(wasOn);
}
}

void PauseMenuController::ShowPauseMenu() { if (UI_Pause) UI_Pause->setActive(true); }

void PauseMenuController::HidePauseMenu() { if (UI_Pause) UI_Pause->setActive(false); }

void PauseMenuController::SetMusik() { swapIcons(musik_on, musik_off); }

void PauseMenuController::SetSuara() { swapIcons(suara_on, suara_off); }
