#pragma once
// What the two roulette wheels share: six sectors of 60 degrees, a ten-second spin whose
// turn follows a curve from 0 to 1, the one-degree window at the start of each sector that
// the final angle must fall in for a prize, and the wheel itself (WheelSpin): its panel's
// fields, the swipe and Enter that spin it, the spin and the prize it stores. Each wheel
// brings its own prizes, names and draw of how far it turns.
#include <array>
#include <vector>
#include "engine/animator.h"
#include "engine/object.h"
#include "engine/registry.h"
#include "engine/routine.h"
#include "engine/types.h"
#include "engine/ui.h"

namespace wheel {

constexpr float kSector = 60;
constexpr double kSpinSeconds = 10;

// The fraction of the turn done at `x` (0..1, the elapsed fraction of the spin). `keys` are
// points (x, value) in rising x; between two the value eases (smoothstep). Without keys: an
// ease-out that reaches 1 at 0.9. Outside the keys the end values hold; the result is
// always within 0..1, and 1 from the last key on, so one long last frame cannot stop the
// wheel short of its sector.
float curveAt(const std::vector<kiru::Vec2>& keys, float x);
// `degrees` brought into 0 up to 360.
float normalise(float degrees);
// The sector 0..5 whose window (60k to 60k + 1 degrees, both ends included) holds the
// normalised angle `a`, or -1 when none does.
int windowOf(float a);

// A window's prize: the code stored under "prizeCode" and its analytics value.
struct Prize {
    int code;
    const char* value;
};

// What sets one wheel apart from the other.
struct Rules {
    const char* logName;                // its log lines: "<logName> prize : <code>"
    const char* event;                  // analytics: do_spin_<event>, get_prize_<event>, <event>_event
    std::array<Prize, 6> prizes;        // by the sector whose window the wheel stops in
    const char* menuScene;              // the screen under the prize panel
    const char* sceneState;             // the panel the prize comes from
};

}

// A roulette wheel. While RouletteController has it unlocked (this script switched on) a
// downward swipe longer than minSwipeDistY, or Enter, spins it for ten seconds; the sector
// it stops in decides the prize stored under "prizeCode", and the dispatcher then opens the
// prize panel (sceneState, "used").
class WheelSpin : public kiru::Component {
public:
    kiru::Image* Img_Wheel = nullptr;              // the wheel; its rotation is the spin angle
    kiru::Button* close_btn = nullptr;             // the panel's close, greyed while spinning
    kiru::Animator* Anim_RouletteMenu = nullptr;   // the roulette panel's animation
    kiru::GameObject* cahaya = nullptr;            // light shown while spinning
    kiru::GameObject* pointer = nullptr;           // swipe hint, hidden while spinning
    float minSwipeDistY = 40;                      // canvas units
    std::vector<kiru::Vec2> animationCurve;        // (elapsed fraction, turn fraction) keys
    kiru::AudioSource* sfxGame = nullptr;
    kiru::AudioClip sfxRoulette;

    kiru::Vec2 startPos;                           // where the swipe began
    bool isSpinning = false;
    float fEndAngle = 0;                           // the turn so far in this spin
    float fAngleResult = 0;                        // where the last spin stopped, 0..360

    void start() override;
    // Enter spins the unlocked wheel; the screen under the panel does not see it.
    void update() override;
    // Enter on the wheel (its button pressed from the keyboard) spins; a tap does not.
    void OnWheelKey();
    void DoSpin();
    kiru::Routine Spin(float fAngle);
    void winningPrize(float result);

    // The registry entry with the fields and operations every wheel takes; a wheel adds its own.
    template <class W> static kiru::ComponentType<W> componentType(const char* name);

protected:
    explicit WheelSpin(const wheel::Rules& rules) : rules_(rules) {}
    // Enter pressed on a wheel at rest: spins it and takes the key; true when it did.
    bool spinOnEnter();
    // A swipe that began at startPos and ended at `end` spins the wheel at rest when it runs
    // downwards for more than minSwipeDistY.
    void swipeEnded(kiru::Vec2 end);
    // How many sectors this spin turns the wheel by, drawn from the engine's random source.
    virtual int drawTurns() = 0;

private:
    const wheel::Rules& rules_;
};

template <class W> kiru::ComponentType<W> WheelSpin::componentType(const char* name) {
    using S = WheelSpin;
    kiru::ComponentType<W> t(name);
    t.field("Img_Wheel", static_cast<kiru::Image* W::*>(&S::Img_Wheel))
        .field("close_btn", static_cast<kiru::Button* W::*>(&S::close_btn))
        .field("Anim_RouletteMenu", static_cast<kiru::Animator* W::*>(&S::Anim_RouletteMenu))
        .field("cahaya", static_cast<kiru::GameObject* W::*>(&S::cahaya))
        .field("pointer", static_cast<kiru::GameObject* W::*>(&S::pointer))
        .field("minSwipeDistY", static_cast<float W::*>(&S::minSwipeDistY))
        .field("animationCurve", static_cast<std::vector<kiru::Vec2> W::*>(&S::animationCurve))
        .field("sfxGame", static_cast<kiru::AudioSource* W::*>(&S::sfxGame))
        .field("sfxRoulette", static_cast<kiru::AudioClip W::*>(&S::sfxRoulette))
        .op("OnWheelKey", static_cast<void (W::*)()>(&S::OnWheelKey))
        .op("DoSpin", static_cast<void (W::*)()>(&S::DoSpin));
    return t;
}
