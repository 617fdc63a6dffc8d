#include "stage/delete_button.h"
#include "engine/engine.h"
#include "engine/registry.h"
#include "stage/keyboard_controller.h"

static const bool registered = kiru::ComponentType<DeleteButton>("DeleteButton")
                                   .field("keyboardController", &DeleteButton::keyboardController)
                                   .field("obj_deleteBtn", &DeleteButton::obj_deleteBtn)
                                   .field("timer", &DeleteButton::timer)
                                   .field("holdBtn", &DeleteButton::holdBtn)
                                   .done();

void DeleteButton::start() {
    timer = 0.5f;
    holdBtn = false;
}

void DeleteButton::update() {
    kiru::Engine& e = engine();
    const kiru::InputState& in = e.input();
    KeyboardController* keys = keyboardController ? keyboardController : KeyboardController::instance;
    const bool overKey = obj_deleteBtn && e.pointerOverUI() && e.selected() == obj_deleteBtn;

    // The erase key has no click binding: it erases here, on the press.
    if (in.pointerDown()) {
        if (overKey && keys) keys->OnEraseButton();
    } else if (holdBtn && keys) {
        keys->OnEraseButton();
    }

    if (in.pointerHeld() && overKey) {
        startRoutine("IsHoldBtn", IsHoldBtn());
    } else if (in.pointerUp()) {
        // Any release ends the hold, wherever it happens: a release over the letterbox
        // or outside the window must not leave the key erasing every frame.
        stopRoutine("IsHoldBtn");
        holdBtn = false;
    }
}

kiru::Routine DeleteButton::IsHoldBtn() {
    co_await kiru::Seconds(timer);
    holdBtn = true;
}

