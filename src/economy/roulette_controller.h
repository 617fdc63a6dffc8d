#pragma once
// The roulette's lock (stand-in until the roulette is built): the game scene and the
// dispatcher lock the wheel again when the prize panel closes.
#include "engine/object.h"

class RouletteController : public kiru::Component {
public:
    // The scene's roulette controller, set when its object is created.
    static inline RouletteController* instance = nullptr;

    void awake() override { registerInstance(instance); }
    // Locks the wheel (the stand-in only logs).
    void _disableSpin();
    // Unlocks the wheel after a video advertisement (the stand-in only logs).
    void _spinWatchAd();
};
