#include "stage/clue_layout.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Characters of each line (UTF-8 lead bytes: what the player sees as one letter).
std::vector<int> lineLengths(const std::string& text) {
    std::vector<int> out{0};
    for (unsigned char c : text) {
        if (c == '\n') out.push_back(0);
        else if ((c & 0xC0) != 0x80) ++out.back();
    }
    return out;
}

}  // namespace

ClueLook layoutClue(const std::string& text, kiru::Vec2 window, kiru::Vec2 canvas, const ClueShape& shape,
                    const ClueRoom& room) {
    ClueLook look;
    look.fontSize = look.wanted = shape.fontSize;
    look.bubblePos = shape.bubblePos;
    look.bubbleSize = shape.bubbleSize;
    look.textPos = shape.textPos;
    look.textSize = shape.textSize;
    look.characterX = shape.characterX;
    const float scale = canvas.x > 0 ? window.x / canvas.x : 0;  // window pixels per canvas unit
    if (!(scale > 0) || std::min(window.x, window.y) > kClueSmallWindow) return look;

    // Whole half-units, so the text is laid out at the same size frame after frame.
    const float wanted = std::ceil(2 * kClueMinInkPixels / (kClueInkPerEm * scale)) / 2;
    look.wanted = std::max(shape.fontSize, wanted);
    if (look.wanted <= shape.fontSize) return look;

    const std::vector<int> lines = lineLengths(text);
    const int longest = *std::max_element(lines.begin(), lines.end());
    // The body of the bubble picture is the upper three quarters; its tail the rest.
    constexpr float kBody = 0.75f, kBodyPad = 5, kSidePad = 40;
    const float side = canvas.y >= room.tallCanvas ? room.tallSideMargin : room.sideMargin;
    const float maxBubbleW = canvas.x - 2 * (side + 2 * shape.characterHalf + 16);
    const float top = canvas.y / 2 - room.topMargin;
    const float baseBottom = shape.bubblePos.y - shape.bubbleSize.y / 2;
    const float maxH = top - std::min(room.bottom, baseBottom);

    for (float f = look.wanted; f >= shape.fontSize; f -= 0.5f) {
        const float textW = std::clamp(longest * kClueAdvancePerEm * f, shape.textSize.x,
                                       std::max(shape.textSize.x, maxBubbleW - kSidePad));
        int rows = 0;
        for (int n : lines) rows += std::max(1, int(std::ceil(n * kClueAdvancePerEm * f / textW)));
        const float textH = std::max(shape.textSize.y, rows * kClueLineSkipPerEm * f);
        const float h = std::max(shape.bubbleSize.y, (textH + kBodyPad) / kBody);
        if (h > maxH && f > shape.fontSize) continue;
        look.fontSize = f;
        look.bubbleSize = {std::max(shape.bubbleSize.x, textW + kSidePad), h};
        // The tail stays where the scene put it while the room above allows, else it comes down.
        const float bottom = std::max(std::min(baseBottom, top - h), top - maxH);
        look.bubblePos = {shape.bubblePos.x, bottom + h / 2};
        look.textSize = {textW, textH};
        look.textPos = {shape.textPos.x * look.bubbleSize.x / shape.bubbleSize.x,
                        shape.textPos.y * h / shape.bubbleSize.y};
        look.characterX = std::max(shape.characterX, look.bubbleSize.x / 2 + 16 + shape.characterHalf);
        look.fits = f >= look.wanted;
        return look;
    }
    return look;
}
