#include "stage/answer_slot_look.h"
#include "engine/registry.h"
#include "engine/ui.h"

namespace {
const bool registered = kiru::ComponentType<AnswerSlotLook>("AnswerSlotLook").done();
}

void AnswerSlotLook::start() {
    auto* text = gameObject()->get<kiru::Text>();
    auto* tile = gameObject()->get<kiru::Image>();
    if (text && tile && text->text.empty()) tile->setEnabled(false);
}
