#include "stage/answer_letter_controller.h"
#include "engine/engine.h"
#include "engine/registry.h"
#include "engine/ui.h"
#include "stage/cursor_controller.h"
#include "state/game_data.h"

static const bool registered = kiru::ComponentType<AnswerLetterController>("AnswerLetterController")
                                   .field("charIndex", &AnswerLetterController::charIndex)
                                   .done();

void AnswerLetterController::update() {
    kiru::Engine& e = engine();
    if (!e.input().pointerDown() || !e.pointerOverUI() || e.selected() != gameObject()) return;
    // A space slot shows empty text and cannot take the cursor.
    kiru::Text* t = gameObject()->getInChildren<kiru::Text>();
    if (!t || t->text.empty()) return;
    GameData::charIndex = charIndex;
    if (CursorController::instance) CursorController::instance->UpdateCursorPosition(CursorMoveType::SELECTED);
}
