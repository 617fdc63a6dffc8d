#pragma once
// The on-screen keyboard: letter keys, the erase key and the submit button. Backspace
// erases and Return submits (while the submit button is shown and interactable).
#include <string>
#include "engine/object.h"
#include "engine/registry.h"

namespace kiru {
class AudioSource;
class Button;
}

class KeyboardController : public kiru::Component {
public:
    // The scene's keyboard, set when its object is created.
    static inline KeyboardController* instance = nullptr;

    kiru::Button* submitButton = nullptr;   // the submit button (set in the scene)
    kiru::AudioSource* sfxGame3 = nullptr;  // reference only: sounds play on the named channels
    kiru::AudioClip sfxButton;              // the key click

    void awake() override { registerInstance(instance); }
    // Hardware Backspace and Return.
    void update() override;
    // Hardware keys type only while the stage timer runs its frames: a panel that stops
    // the timer (hint menu, help, leaving) covers the keyboard, and typing on the board
    // behind it would turn the panel into a free pause. A freeze power-up keeps them working.
    static bool hardwareKeysLive();

    // A letter key: enters `alphabet` unless the character is reacting.
    void OnAlphabetButton(std::string alphabet);
    // The erase key: clicks always, erases unless the character is reacting.
    void OnEraseButton();
    // The submit button: clicks on "SFX3", checks the answer, hides the button.
    void OnSubmitButton();
};
