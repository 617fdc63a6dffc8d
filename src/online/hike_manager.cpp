#include "online/hike_manager.h"
#include "engine/log.h"

namespace {
const bool registered = kiru::ComponentType<HikeManager>("HikeManager").done();
}

void HikeManager::showAds() { kiru::Log::write("native ad", "shown (not built yet)"); }

void HikeManager::clickAds() { kiru::Log::write("native ad", "clicked (not built yet)"); }
