// The clue's size rule counts on the bubble font drawing a line's letters (top of an "l"
// to the foot of a "g") at least kClueInkPerEm of its pixel size: checked with the font
// file the game ships, at the size the rule picks for a phone held sideways.
#include <gtest/gtest.h>
#include <SDL.h>
#include <SDL_ttf.h>
#include <cmath>
#include "stage/clue_layout.h"

namespace {

int inkRows(TTF_Font* font, const char* text) {
    SDL_Surface* drawn = TTF_RenderUTF8_Blended(font, text, SDL_Color{0, 0, 0, 255});
    if (!drawn) return 0;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(drawn);
    int top = -1, bottom = -1;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if (static_cast<const Uint8*>(s->pixels)[y * s->pitch + x * 4 + 3] > 127) {
                if (top < 0) top = y;
                bottom = y;
                break;
            }
    SDL_FreeSurface(s);
    return top < 0 ? 0 : bottom - top + 1;
}

TEST(ClueFont, LettersAreAsTallAsTheRuleCounts) {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    // 2400x1080 draws 1.5 pixels a canvas unit: the rule's size in whole pixels, as the renderer asks.
    const float units = std::ceil(2 * kClueMinInkPixels / (kClueInkPerEm * 1.5f)) / 2;
    const int px = int(std::lround(units * 1.5f));
    TTF_Font* font = TTF_OpenFont(KIRU_SOURCE_DIR "/assets/fonts/bubble.otf", px);
    ASSERT_NE(font, nullptr) << TTF_GetError();
    for (const char* line : {"Falsafah Minang: segala", "yang terbentang di semesta", "bagi manusia"}) {
        SCOPED_TRACE(line);
        EXPECT_GE(inkRows(font, line), kClueMinInkPixels);
        EXPECT_GE(inkRows(font, line), kClueInkPerEm * px);
    }
    // What a line takes: no wider, and lines no further apart, than the layout plans.
    int w = 0, h = 0;
    TTF_SizeUTF8(font, "yang terbentang di semesta", &w, &h);
    EXPECT_LE(w, kClueAdvancePerEm * px * 26);
    EXPECT_LE(TTF_FontLineSkip(font), kClueLineSkipPerEm * px);
    TTF_CloseFont(font);
    TTF_Quit();
}

}  // namespace
