#include "economy/wheel_spin.h"
#include <algorithm>
#include <cmath>
#include <string>
#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "online/apps_flyer_controller.h"
#include "state/game_data.h"
#include "state/scene_support.h"

namespace wheel {

float curveAt(const std::vector<kiru::Vec2>& keys, float x) {
    if (!std::isfinite(x)) x = 0;
    if (keys.size() < 2) {
        const float u = std::clamp(x / 0.9f, 0.f, 1.f);
        return 1 - (1 - u) * (1 - u) * (1 - u);
    }
    if (x <= keys.front().x) return std::clamp(keys.front().y, 0.f, 1.f);
    if (x >= keys.back().x) return std::clamp(keys.back().y, 0.f, 1.f);
    for (size_t i = 1; i < keys.size(); ++i) {
        const kiru::Vec2 a = keys[i - 1], b = keys[i];
        if (x > b.x) continue;
        const float span = b.x - a.x;
        const float u = span > 0 ? (x - a.x) / span : 1;
        const float s = u * u * (3 - 2 * u);
        return std::clamp(a.y + (b.y - a.y) * s, 0.f, 1.f);
    }
    return std::clamp(keys.back().y, 0.f, 1.f);
}

float normalise(float degrees) {
    if (!std::isfinite(degrees)) return 0;
    float a = std::fmod(degrees, 360.f);
    if (a < 0) a += 360;
    if (a >= 360) a -= 360;
    return a == 0 ? 0.f : a;  // never -0
}

int windowOf(float a) {
    for (int k = 0; k < 6; ++k)
        if (a >= k * kSector && a <= k * kSector + 1) return k;
    return -1;
}

}

void WheelSpin::start() {
    // A spin begun in the frame the wheel was unlocked (its start comes a frame later) goes on.
    if (isSpinning) return;
    fEndAngle = 0;
}

void WheelSpin::update() { spinOnEnter(); }

bool WheelSpin::spinOnEnter() {
    kiru::InputState& in = engine().input();
    if (!in.keyDown("Return") || isSpinning) return false;
    in.consumeKey("Return");
    DoSpin();
    return true;
}

void WheelSpin::swipeEnded(kiru::Vec2 end) {
    const float dy = end.y - startPos.y;
    if (std::fabs(dy) > minSwipeDistY && dy < 0 && !isSpinning) DoSpin();
}

void WheelSpin::OnWheelKey() {
    if (engine().input().pointerUp()) return;  // a tap on the wheel is not a swipe
    if (!isSpinning) DoSpin();
}

void WheelSpin::DoSpin() {
    if (isSpinning) return;
    isSpinning = true;
    scene::show(cahaya);
    scene::hide(pointer);
    startRoutine("Spin", Spin(wheel::kSector));
    scene::setGreyed(close_btn, true);
    GameData::soundSourceAnotherGO(GameData::SFX_SOUNDSOURCE, sfxGame, sfxRoulette);
    const std::string event = rules_.event;
    AppsFlyerController::track("do_spin_" + event, "roulette_spinning", event + "_event");
}

kiru::Routine WheelSpin::Spin(float fAngle) {
    const float total = -(fAngle * float(drawTurns()));
    kiru::GameObject* w = Img_Wheel ? Img_Wheel->gameObject() : nullptr;
    // The wheel is not turned back between spins: each starts where the last one stopped.
    const float startAngle = w ? w->rotation : 0;
    double t = 0;
    while (t < wheel::kSpinSeconds) {
        fEndAngle = wheel::curveAt(animationCurve, float(t / wheel::kSpinSeconds)) * total;
        if (w) w->rotation = startAngle + fEndAngle;
        t += engine().deltaTime();
        co_await kiru::NextFrame();
    }
    if (w) w->rotation = wheel::normalise(w->rotation);  // the same place, in a small number
    fAngleResult = wheel::normalise(w ? w->rotation : startAngle + total);
    winningPrize(fAngleResult);
}

void WheelSpin::winningPrize(float result) {
    const int k = wheel::windowOf(result);
    if (k >= 0) {
        const wheel::Prize& prize = rules_.prizes[size_t(k)];
        const std::string event = rules_.event;
        GameData::prefs().setInt(GameData::Key_prizeCode, prize.code);
        AppsFlyerController::track("get_prize_" + event, prize.value, event + "_event");
    }
    kiru::Log::write(std::string(rules_.logName) + " prize", k >= 0 ? std::to_string(rules_.prizes[size_t(k)].code) : "none");
    GameData::usedRoulette = std::max(0, GameData::usedRoulette - 1);
    GameData::onMenuScene = rules_.menuScene;
    GameData::sceneState = rules_.sceneState;
    GameData::buttonTag = GameData::Tag_Used;
    isSpinning = false;
    scene::trigger(Anim_RouletteMenu, GameData::Hide);
}
