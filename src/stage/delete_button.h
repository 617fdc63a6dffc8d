#pragma once
// Hold to erase: the erase key erases once when pressed and, after being held for
// `timer` seconds, once on every frame until any release.
#include "engine/object.h"
#include "engine/routine.h"

class KeyboardController;

class DeleteButton : public kiru::Component {
public:
    KeyboardController* keyboardController = nullptr;  // the scene's keyboard (set in the scene)
    kiru::GameObject* obj_deleteBtn = nullptr;         // the erase key's object (set in the scene)
    float timer = 0.5f;                                // the hold delay in seconds
    bool holdBtn = false;                              // the key has been held long enough

    void start() override;
    void update() override;
    // Waits `timer` seconds, then sets holdBtn.
    kiru::Routine IsHoldBtn();
};
