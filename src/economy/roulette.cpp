#include "economy/roulette.h"
#include <string>
#include "engine/engine.h"
#include "engine/log.h"
#include "state/game_data.h"

namespace {
const bool registered = WheelSpin::componentType<Roulette>("Roulette")
                            .op("StartSwipe", &Roulette::StartSwipe)
                            .op("EndSwipe", &Roulette::EndSwipe)
                            .done();

constexpr wheel::Rules kRules{
    "roulette",
    "roulette_powerup",
    {{{1, "got_extTime5s"}, {6, "got_stopTime10s"}, {5, "got_stopTime5s"},
      {4, "got_show2words"}, {3, "got_show1word"}, {2, "got_extTime10s"}}},
    GameData::GAME_MENU,
    GameData::ROULETTE_MENU,
};
}

Roulette::Roulette() : WheelSpin(kRules) {}

void Roulette::StartSwipe() { startPos = engine().input().pointerPos(); }

void Roulette::EndSwipe() { swipeEnded(engine().input().pointerPos()); }

int Roulette::drawTurns() {
    const int a = engine().random().range(1, 99);
    if (a == 20) randomSpd = 20;
    else if (a > 20) randomSpd = engine().random().range(22, 24);
    kiru::Log::write("roulette spin", "a " + std::to_string(a) + ", speed " + std::to_string(randomSpd));
    return randomSpd;
}
