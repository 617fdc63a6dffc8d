#include "economy/roulette_star.h"
#include <algorithm>
#include <string>
#include "economy/notification_controller.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "state/game_data.h"

namespace {
const bool registered = WheelSpin::componentType<RouletteStar>("RouletteStar")
                            .field("Obj_Wheel", &RouletteStar::Obj_Wheel)
                            .done();

constexpr wheel::Rules kRules{
    "star roulette",
    "roulette_star",
    {{{1, "got_3star"}, {6, "got_1star"}, {5, "got_2star"}, {4, "got_4star"}, {3, "got_1star"}, {2, "got_2star"}}},
    GameData::WORLD_MENU,
    GameData::ROULETTE_STAR_MENU,
};
}

RouletteStar::RouletteStar() : WheelSpin(kRules) {}

int RouletteStar::starsOf(int prizeCode) {
    static constexpr int stars[7] = {0, 3, 2, 1, 4, 2, 1};
    return prizeCode >= 1 && prizeCode <= 6 ? stars[prizeCode] : 0;
}

void RouletteStar::update() {
    if (spinOnEnter()) return;
    objectClickedCheck();
    swipeRoulette();
}

void RouletteStar::objectClickedCheck() {
    const kiru::InputState& in = engine().input();
    if (in.pointerDown() && engine().pointerOverUI() && Obj_Wheel && engine().selected() == Obj_Wheel)
        objectName = Obj_Wheel;
}

void RouletteStar::swipeRoulette() {
    const kiru::InputState& in = engine().input();
    if (!objectName || objectName != Obj_Wheel || in.touchCount() < 1) return;
    if (in.pointerDown()) startPos = in.pointerPos();
    if (in.pointerUp()) swipeEnded(in.pointerPos());
}

int RouletteStar::drawTurns() {
    const int r = engine().random().range(20, 31);
    kiru::Log::write("star roulette spin", std::to_string(r));
    return r;
}

double RouletteStar::secondsUntilReady(const kiru::DateTime& now) {
    auto last = kiru::DateTime::parse(GameData::prefs().getString(GameData::Key_lastRouletteStar, ""));
    if (!last) return 0;
    const double elapsed = now.toSeconds() - last->toSeconds();
    return std::clamp(kIntervalSeconds - elapsed, 0.0, kIntervalSeconds);
}

void RouletteStar::_rouletteStarReady() {
    const kiru::DateTime now = kiru::Engine::current()->now();
    auto last = kiru::DateTime::parse(GameData::prefs().getString(GameData::Key_lastRouletteStar, ""));
    // A last use in the future (the device clock was set back) counts as a use now: the
    // wait is never longer than two hours.
    if (last && now < *last) GameData::prefs().setString(GameData::Key_lastRouletteStar, now.format());
    GameData::rouletteStarReady = secondsUntilReady(now) <= 0;
    kiru::Log::write("rouletteStarReady", GameData::rouletteStarReady ? "true" : "false");
}

void RouletteStar::recordUse() {
    GameData::prefs().setString(GameData::Key_lastRouletteStar, kiru::Engine::current()->now().format());
    NotificationController::_NotificationTimer();
    GameData::rouletteStarReady = false;
}
