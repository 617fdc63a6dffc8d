#pragma once
// The hardware keyboard's letters: the first letter key that went down this frame,
// in the order Q W E R T Y U I O P A S D F G H J K L Z X C V B N M, is entered.
#include "engine/object.h"

class DMKeyboard : public kiru::Component {
public:
    // The on-screen keys' order; the first one pressed this frame wins.
    static constexpr const char* keyOrder = "QWERTYUIOPASDFGHJKLZXCVBNM";
    // At most one letter per frame, passed to KeyboardController::OnAlphabetButton.
    void update() override;
};
