#include "app/services.h"
#include "engine/engine.h"

namespace kiru {

void startServices(Engine& engine) {
    // A kept root object for the services that live on scene objects.
    GameObject* services = engine.createObject("Services");
    engine.keepAcrossLoads(services);
    engine.activate(services);
}

void stopServices(Engine&) {}

}
