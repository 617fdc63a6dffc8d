#include "app/services.h"
#include "engine/engine.h"
#include "state/game_data.h"

namespace kiru {

void startServices(Engine& engine) {
    GameData::initialise();
    // A kept root object for the services that live on scene objects.
    GameObject* services = engine.createObject("Services");
    engine.keepAcrossLoads(services);
    engine.activate(services);
}

void stopServices(Engine&) {}

}
