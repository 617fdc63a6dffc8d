#include "state/scene_support.h"
#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "state/game_data.h"

namespace scene {

void okay() { kiru::Log::write("it's okay"); }

kiru::Routine goToSceneLater(std::string name) {
    co_await kiru::Seconds(GameData::SceneWaitTime);
    GameData::GoToScene(name);
}

void show(kiru::GameObject* o) { setShown(o, true); }
void hide(kiru::GameObject* o) { setShown(o, false); }

void setShown(kiru::GameObject* o, bool on) {
    if (present(o)) o->setActive(on);
}

void enable(kiru::Component* c) {
    if (present(c)) c->setEnabled(true);
}

void setGreyed(kiru::Button* b, bool greyed) {
    if (!present(b)) return;
    b->setEnabled(true);
    b->interactable = !greyed;
    const float v = greyed ? 0.55f : 1.f;
    if (auto* img = b->gameObject()->get<kiru::Image>()) img->color = {v, v, v, img->color.a};
}

void trigger(kiru::Animator* a, const char* name) {
    if (present(a)) a->setTrigger(name);
}

bool canLoad(const std::string& name) {
    kiru::Engine* e = kiru::Engine::current();
    return e && e->resources().sceneExists(name);
}

bool call(const std::string& type, const std::string& op, const kiru::ArgValue& arg) {
    kiru::Engine* e = kiru::Engine::current();
    kiru::Component* c = e ? e->findComponent(type) : nullptr;
    if (kiru::Registry::get().call(c, op, arg)) return true;
    okay();
    return false;
}

}
