#pragma once
// The roulette's lock, shared by the power-up wheel of the game scene and the star wheel
// of the menu: locked, the wheel is grey, its script switched off (it takes no swipe) and
// the watch-ad button shown; the watch-ad button asks for a video advertisement and
// unlocks it at once (offline it closes the roulette and opens "RouletteNotification").
// While its object is active it probes the connection every half second.
#include "engine/registry.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace kiru {
class Animator;
class Button;
class Image;
}
class WheelSpin;

class RouletteController : public kiru::Component {
public:
    // The scene's roulette controller, set when its object is created.
    static inline RouletteController* instance = nullptr;
    static constexpr double kProbeSeconds = 0.5;

    kiru::Image* roulette = nullptr;             // the wheel's picture, grey while locked
    kiru::GameObject* rouletteGO = nullptr;      // carries the Roulette or the RouletteStar
    kiru::GameObject* spinArrow = nullptr;       // shown while unlocked
    kiru::GameObject* pointer = nullptr;         // swipe hint, shown while unlocked
    kiru::GameObject* spinWatchAd = nullptr;     // the watch-ad button's object, shown while locked
    kiru::Sprite spinWatchAdSprite;              // its picture
    kiru::Animator* Anim_RouletteStar = nullptr; // the panel that holds the wheel
    kiru::Button* btn_spinWatchAd = nullptr;

    void awake() override { registerInstance(instance); }
    void start() override;
    void onEnable() override;
    // Locks the wheel.
    void _disableSpin();
    // Asks for a video advertisement and unlocks the wheel (offline: the notice instead).
    void _spinWatchAd();
    // The wheel is unlocked.
    bool unlocked() const;

private:
    kiru::Routine probeLoop();
    // The wheel this panel unlocks: the star wheel in the menu, the power-up wheel in a stage.
    WheelSpin* wheelScript() const;
    bool started_ = false;
};
