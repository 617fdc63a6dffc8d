#include "stage/checked_clicked_obj.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/registry.h"

static const bool registered = kiru::ComponentType<CheckedClickedObj>("CheckedClickedObj").done();

void CheckedClickedObj::update() {
    kiru::Engine& e = engine();
    if (!e.input().pointerDown() || !e.pointerOverUI()) return;
    kiru::GameObject* s = e.selected();
    kiru::Log::write("selected", s ? s->path() : std::string("null"));
}
