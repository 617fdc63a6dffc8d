#pragma once
// Sits on the question bubble and keeps the clue readable on the window it is drawn in
// (see stage/clue_layout.h): the clue's size, the bubble's and the characters' places
// follow the window, also when it is resized.
#include <string>
#include <utility>
#include <vector>
#include "engine/object.h"
#include "stage/clue_layout.h"

namespace kiru {
class Text;
}

class ClueFit : public kiru::Component {
public:
    kiru::Text* text = nullptr;              // the clue (set in the scene)
    kiru::GameObject* characters = nullptr;  // the characters' parent; its children step aside (set in the scene)

    // Takes the scene's own layout as the one for large windows.
    void awake() override;
    // Lays the clue out again when the window, the canvas or the clue changed.
    void update() override;
    // What the last layout chose.
    const ClueLook& look() const { return look_; }

private:
    void apply();
    ClueShape shape_;
    ClueLook look_;
    kiru::Vec2 window_, canvas_;
    std::string laidOut_;
    size_t characterCount_ = 0;
    std::vector<std::pair<kiru::GameObject*, float>> placed_;  // each character's own x, as the scene placed it
};
