#pragma once
// Once-per-run services, made by the composition root whatever scene starts
// first, so that --scene and scene reloads never duplicate them.
namespace kiru {
class Engine;
void startServices(Engine& engine);
void stopServices(Engine& engine);
}
