#pragma once
// The star roulette of the main menu: the rule that says when it may be opened, two hours
// after its last use by the device clock, and its wheel. While RouletteController has the
// wheel unlocked, a downward swipe that starts on the wheel (Obj_Wheel), or Enter, spins it
// for ten seconds; where it stops decides the star prize stored under "prizeCode", which
// the prize panel turns into stars.
#include "economy/wheel_spin.h"
#include "engine/clock.h"

class RouletteStar : public WheelSpin {
public:
    // The menu's star roulette, set when its object is created.
    static inline RouletteStar* instance = nullptr;
    // The wait between two uses.
    static constexpr double kIntervalSeconds = 2 * 60 * 60;

    RouletteStar();

    kiru::GameObject* Obj_Wheel = nullptr;    // the element pressed to grab the wheel
    kiru::GameObject* objectName = nullptr;   // the wheel, once a press began on it

    void awake() override { registerInstance(instance); }
    void update() override;
    void objectClickedCheck();
    void swipeRoulette();
    // Stars paid by a star prize code 1..6; 0 for any other.
    static int starsOf(int prizeCode);

    // GameData's readiness rule: rouletteStarReady becomes true when "lastUseRouletteStar"
    // is absent (or does not read back) or at least two hours old at the device's time now.
    static void _rouletteStarReady();
    // Seconds left until the roulette may be opened again at `now`; 0 when it may.
    static double secondsUntilReady(const kiru::DateTime& now);
    // Records a use (or a close) now: the time under "lastUseRouletteStar", the reminder for
    // two hours later, the flag lowered.
    static void recordUse();

protected:
    int drawTurns() override;
};
