#include "online/fb_controller.h"
#include "engine/log.h"
#include "engine/registry.h"

namespace {
const bool registered = kiru::ComponentType<FBController>("FBController").done();
}

void FBController::ShareScore(int star, const std::string& world, int stage) {
    kiru::Log::write("fb share (not built yet)", std::to_string(star) + " | " + world + " | " + std::to_string(stage));
}
