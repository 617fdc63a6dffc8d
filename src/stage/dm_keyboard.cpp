#include "stage/dm_keyboard.h"
#include <string>
#include "engine/engine.h"
#include "engine/registry.h"
#include "stage/keyboard_controller.h"

static const bool registered = kiru::ComponentType<DMKeyboard>("DMKeyboard").done();

void DMKeyboard::update() {
    const kiru::InputState& in = engine().input();
    if (!KeyboardController::hardwareKeysLive()) return;
    for (const char* k = keyOrder; *k; ++k) {
        const std::string letter(1, *k);
        if (!in.keyDown(letter)) continue;
        if (KeyboardController::instance) KeyboardController::instance->OnAlphabetButton(letter);
        return;  // one letter a frame
    }
}
