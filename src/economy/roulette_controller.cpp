#include "economy/roulette_controller.h"
#include "engine/log.h"
#include "engine/registry.h"

namespace {
const bool registered = kiru::ComponentType<RouletteController>("RouletteController")
                            .op("_disableSpin", &RouletteController::_disableSpin)
                            .op("_spinWatchAd", &RouletteController::_spinWatchAd)
                            .done();
}

void RouletteController::_disableSpin() { kiru::Log::write("roulette", "spin locked"); }

void RouletteController::_spinWatchAd() { kiru::Log::write("roulette", "watch ad (not built yet)"); }
