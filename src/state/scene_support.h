#pragma once
// The game's rule for optional scene objects, in one place: a step that meets an
// object or controller the scene does not have skips it, writes "it's okay" to the
// log and goes on. Also the way a lower layer reaches a higher one: an operation
// called by name through the component registry, as buttons and clip events do.
#include <string>
#include "engine/registry.h"
#include "engine/routine.h"

namespace kiru {
class Animator;
class Button;
class Component;
class GameObject;
}

namespace scene {

// Writes "it's okay": a missing optional object was skipped.
void okay();

// `p` itself; when it is null, "it's okay" is logged first. Use as
//   if (auto* c = scene::present(CursorController::instance)) c->...;
template <class T> T* present(T* p) {
    if (!p) okay();
    return p;
}

// Shows or hides `o`; a missing object logs "it's okay".
void show(kiru::GameObject* o);
void hide(kiru::GameObject* o);
void setShown(kiru::GameObject* o, bool on);
// Switches the component on; a missing one logs "it's okay".
void enable(kiru::Component* c);
// Greys a button out (it stays shown and takes no press, the back key passes over it) or
// back: interactable and tint. A missing one logs "it's okay".
void setGreyed(kiru::Button* b, bool greyed);
// Sets the animator trigger `name`; a missing animator logs "it's okay".
void trigger(kiru::Animator* a, const char* name);

// The menus' scene change: waits GameData::SceneWaitTime (the button's sound and clip play
// out), then loads `name`. Run it as a routine of the script whose button asked.
kiru::Routine goToSceneLater(std::string name);

// The scene `name` has a scene file to load (whether it builds, its load result says). Ask
// before setting off for it, to tell the player at once when there is nowhere to go.
bool canLoad(const std::string& name);

// Calls `op` on the scene's component of the registered type `type` (the one its static
// `instance` would point at). Logs "it's okay" and returns false when the scene has none.
bool call(const std::string& type, const std::string& op, const kiru::ArgValue& arg = {});

}
