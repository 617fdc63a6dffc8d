#include "online/apps_flyer_controller.h"
#include "engine/log.h"
#include "engine/registry.h"

static const bool registered = kiru::ComponentType<AppsFlyerController>("AppsFlyerController").done();

void AppsFlyerController::awake() {
    registerInstance(instance);
    kiru::Log::write("appsflyercontroller");
}

// The hook sends and stores nothing; its call sites and values are fixed all the same.
void AppsFlyerController::_trackRichEvent(const std::string&, const std::string&, const std::string&) {}
