#pragma once
// The pause panel with its music and sound switches. Only the icons change here;
// the sound switch itself belongs to GameData.
#include "engine/engine.h"

class PauseMenuController : public kiru::Component {
public:
    // The scene's pause menu, set when its object is created.
    static inline PauseMenuController* instance = nullptr;
    kiru::GameObject* UI_Pause = nullptr;
    kiru::GameObject* musik_on = nullptr;
    kiru::GameObject* musik_off = nullptr;
    kiru::GameObject* suara_on = nullptr;
    kiru::GameObject* suara_off = nullptr;

    void awake() override { registerInstance(instance); }
    void ShowPauseMenu();
    void HidePauseMenu();
    // Swap the on and off icons of the music / sound switch.
    void SetMusik();
    void SetSuara();
};
