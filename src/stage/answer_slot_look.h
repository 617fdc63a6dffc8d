#pragma once
// The look of one answer-board slot: a slot that starts with empty text is the space
// between two words, so no letter tile is drawn for it (its underline would make it
// look like a letter still to be found).
#include "engine/object.h"

class AnswerSlotLook : public kiru::Component {
public:
    // Hides the slot's tile picture when the slot's text is empty.
    void start() override;
};
