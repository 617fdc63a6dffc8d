#pragma once
// How large the stage's clue is drawn, and the speech bubble around it, for one window.
// Where pixels are few (a window whose shorter side is 1080 pixels or less: a phone) the
// clue's letters are drawn at least 36 pixels tall, from the top of an "l" to the foot of
// a "g", so four lines can be read against the clock; the bubble grows to hold them and
// the two characters step aside for it. Larger windows keep the scene's own size.
#include <string>
#include "engine/types.h"

// The clue's letters, top of an ascender to foot of a descender, in window pixels at least.
inline constexpr float kClueMinInkPixels = 36;
// Windows whose shorter side is at most this many pixels follow that rule.
inline constexpr float kClueSmallWindow = 1080;
// The bubble font's ink of a line with ascenders and descenders, per pixel of font size
// (Comic Neue Bold draws 0.84; taken a little low so the rule holds after rounding).
inline constexpr float kClueInkPerEm = 0.82f;
// What a line of the bubble font takes, per pixel of font size: the advance of one
// character (0.46 in running text; taken high, so a line is never wider than planned) and
// the distance from one line to the next.
inline constexpr float kClueAdvancePerEm = 0.5f;
inline constexpr float kClueLineSkipPerEm = 1.17f;

// The bubble as the scene lays it out on the 1280x720 canvas.
struct ClueShape {
    float fontSize = 23;
    kiru::Vec2 bubblePos{0, 178}, bubbleSize{390, 214};
    kiru::Vec2 textPos{-3, 22}, textSize{350, 156};
    float characterX = 259;   // |x| of each character's centre on the canvas
    float characterHalf = 80; // half a character's width on the canvas, its waving hand included
};

// Where the bubble may go on a canvas: under the timer of the top bar, over the answer
// board's first row, between the characters.
struct ClueRoom {
    float topMargin = 62;      // from the canvas's top edge: the timer bar's star marks
    float bottom = 14;         // the lowest the bubble's tail may reach (canvas y, centre origin): the board
    float sideMargin = 150;    // kept free at each side edge, where the city's big figures stand...
    float tallSideMargin = 20; // ...unless the canvas is taller than the reference one (a square or
    float tallCanvas = 900;    // tall window: they stand far below, by the keyboard)
};

struct ClueLook {
    float fontSize = 23;
    kiru::Vec2 bubblePos, bubbleSize, textPos, textSize;
    float characterX = 259;
    float wanted = 23;    // the size the rule asks for
    bool fits = true;     // false: the room held only a smaller size than `wanted` (never below the scene's)
};

// The look of the clue `text` (its line breaks already made) in a window of `window`
// pixels showing a canvas of `canvas` units.
ClueLook layoutClue(const std::string& text, kiru::Vec2 window, kiru::Vec2 canvas, const ClueShape& shape = {},
                    const ClueRoom& room = {});
