#include "economy/roulette.h"
#include "engine/animator.h"
#include "engine/log.h"
#include "state/game_data.h"

namespace {
const bool registered = kiru::ComponentType<Roulette>("Roulette")
                            .field("Anim_RouletteMenu", &Roulette::Anim_RouletteMenu)
                            .op("DoSpin", &Roulette::DoSpin)
                            .done();
}

void Roulette::DoSpin() {
    if (isSpinning) return;
    kiru::Log::write("roulette", "spin (the wheel is not built yet: no new prize)");
    GameData::usedRoulette -= 1;
    GameData::onMenuScene = GameData::GAME_MENU;
    GameData::sceneState = GameData::ROULETTE_MENU;
    GameData::buttonTag = GameData::Tag_Used;
    if (Anim_RouletteMenu) Anim_RouletteMenu->setTrigger(GameData::Hide);
}
