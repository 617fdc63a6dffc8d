#include "stage/clue_fit.h"
#include <algorithm>
#include <cmath>
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/registry.h"
#include "engine/ui.h"

namespace {
const bool registered = kiru::ComponentType<ClueFit>("ClueFit")
                            .field("text", &ClueFit::text)
                            .field("characters", &ClueFit::characters)
                            .done();
}

void ClueFit::awake() {
    kiru::GameObject* bubble = gameObject();
    shape_.bubblePos = bubble->pos;
    shape_.bubbleSize = bubble->size;
    if (text) {
        shape_.fontSize = text->fontSize;
        shape_.textPos = text->gameObject()->pos;
        shape_.textSize = text->gameObject()->size;
    }
    look_ = layoutClue("", {}, {}, shape_);
}

void ClueFit::update() {
    const kiru::Vec2 window = engine().video().screenSize();
    const kiru::Vec2 canvas = engine().canvasSize();
    const std::string shown = text ? text->text : std::string();
    const size_t count = characters ? characters->children().size() : 0;
    if (window == window_ && canvas == canvas_ && shown == laidOut_ && count == characterCount_) return;
    window_ = window;
    canvas_ = canvas;
    laidOut_ = shown;
    characterCount_ = count;
    const ClueLook before = look_;
    look_ = layoutClue(shown, window, canvas, shape_);
    apply();
    if (!shown.empty() && (look_.fontSize != before.fontSize || look_.fits != before.fits))
        kiru::Log::write("clue size", std::to_string(int(std::lround(look_.fontSize * window.x / canvas.x))) + " px" +
                                          (look_.fits ? "" : ", the room holds no more"));
}

void ClueFit::apply() {
    kiru::GameObject* bubble = gameObject();
    bubble->pos = look_.bubblePos;
    bubble->size = look_.bubbleSize;
    if (text) {
        text->fontSize = look_.fontSize;
        text->gameObject()->pos = look_.textPos;
        text->gameObject()->size = look_.textSize;
    }
    if (!characters) return;
    // Each character keeps the place the scene gave it unless the bubble needs more room.
    const float sx = characters->scale.x != 0 ? characters->scale.x : 1;
    const float aside = (look_.characterX - characters->pos.x) / sx;
    const auto& shown = characters->children();
    std::erase_if(placed_, [&shown](const auto& p) { return std::find(shown.begin(), shown.end(), p.first) == shown.end(); });
    for (kiru::GameObject* c : shown) {
        auto it = std::find_if(placed_.begin(), placed_.end(), [c](const auto& p) { return p.first == c; });
        if (it == placed_.end()) it = placed_.insert(placed_.end(), {c, c->pos.x});
        const float x = it->second;
        if (x != 0) c->pos.x = std::copysign(std::max(std::fabs(x), aside), x);
    }
}
