#pragma once
// One slot of the answer board: tapping it moves the cursor there, unless it is a space slot.
#include "engine/object.h"

class AnswerLetterController : public kiru::Component {
public:
    int charIndex = 0;  // the index of this slot in AnswerGenerator::AnswerChars

    // A press that starts over this slot (the UI's selected element) moves the cursor here
    // when the slot's text is not empty.
    void update() override;
};
