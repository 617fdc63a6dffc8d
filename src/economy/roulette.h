#pragma once
// The power-up roulette's wheel (stand-in until the wheel is built): a press of its
// spin button ends a spin at once, without turning the wheel and without a new prize,
// so the prize panel opens with whatever "prizeCode" already holds.
#include "engine/object.h"

namespace kiru {
class Animator;
}

class Roulette : public kiru::Component {
public:
    kiru::Animator* Anim_RouletteMenu = nullptr;  // the roulette panel's animation
    bool isSpinning = false;

    // The end of a spin: one spin fewer, and the dispatcher opens the prize panel
    // ("RouletteMenu", "used") when the roulette panel's "Hide" ends.
    void DoSpin();
};
