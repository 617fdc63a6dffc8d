#pragma once
// The power-up roulette's wheel: a swipe on it (pressed and released on the wheel) or Enter
// spins it; the prize is a power-up, and the prize panel opens over the stage.
#include "economy/wheel_spin.h"

class Roulette : public WheelSpin {
public:
    Roulette();

    int randomSpd = 0;   // sectors the last spin turned by; a low draw keeps it

    // The press and the release on the wheel.
    void StartSwipe();
    void EndSwipe();

protected:
    int drawTurns() override;
};
