// Fonts and text: TrueType fonts opened at each pixel size, texts laid out and kept as
// textures at the size they rest at. Assumes SDL2 2.26 with SDL_ttf 2.20 (wrapped alignment);
// a font asset is read once through the platform port and every size opened from those
// bytes in memory (TTF_OpenFontRW), so FreeType never seeks in a phone's package.
#include "engine/sdl/sdl_internal.h"
#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include "engine/log.h"

namespace kiru {

TTF_Font* SdlVideo::font(const std::string& name, int px) {
    auto key = std::make_pair(name, px);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = nullptr;
    auto file = res_.fontAsset(name);
    if (!file) file = res_.fontAsset("ui");
    const std::string* bytes = nullptr;
    if (file) {
        auto data = fontData_.find(*file);
        if (data == fontData_.end()) data = fontData_.emplace(*file, res_.read(*file).value_or("")).first;
        bytes = &data->second;
    }
    // The bytes stay in fontData_ for as long as a font opened from them is open.
    if (bytes && !bytes->empty()) f = TTF_OpenFontRW(SDL_RWFromConstMem(bytes->data(), int(bytes->size())), 1, px);
    if (!f) Log::write("cannot open font " + name, !file ? "no font file under assets/fonts" : bytes->empty() ? *file + " cannot be read" : TTF_GetError());
    fonts_[key] = f;
    return f;
}

SdlVideo::Tex* SdlVideo::textTexture(const DrawCommand& d, float pxScale, float* stretch) {
    // A text is kept at the pixel size it rests at. While a clip resizes it, a size kept of
    // the same text is stretched instead of laying the text out again on every frame; a new
    // size that holds for a few frames is laid out then.
    constexpr int kRestFrames = 3;
    if (stretch) *stretch = 1;
    // Letters and lines are bounded to a few windows' size: a text blown up by a scale of
    // thousands would ask the font for a texture of gigabytes.
    constexpr float kMaxTextPixels = 2048, kMaxWrapPixels = 16384;
    int px = std::max(4, int(std::lround(std::min(d.fontSize * pxScale, kMaxTextPixels))));
    int wrap = d.wrapWidth > 0 ? int(std::min(d.wrapWidth * pxScale, kMaxWrapPixels)) : 0;
    SDL_Color c = toSdl({d.color.r, d.color.g, d.color.b, 1});
    std::string base = d.font + "|" + std::to_string(d.align) + "|" + std::to_string(c.r) + "," + std::to_string(c.g) + "," +
                       std::to_string(c.b) + "|" + d.text;
    std::string key = base + "|" + std::to_string(px) + "|" + std::to_string(wrap);
    if (auto it = texts_.find(key); it != texts_.end()) { it->second.lastUsed = frame_; return &it->second.tex; }
    TextAsk& ask = textAsks_[key];
    if (ask.frame != frame_) {
        ask.streak = ask.frame + 1 == frame_ ? ask.streak + 1 : 1;
        ask.frame = frame_;
    }
    if (ask.streak < kRestFrames) {
        TextEntry* near = nullptr;
        for (auto& [_, e] : texts_)
            if (e.base == base && (!near || std::abs(e.px - px) < std::abs(near->px - px))) near = &e;
        if (near && stretch) {
            near->lastUsed = frame_;
            *stretch = float(px) / float(near->px);
            return &near->tex;
        }
    }
    TTF_Font* f = font(d.font, px);
    if (!f) return nullptr;
    TTF_SetFontWrappedAlign(f, d.align < 0 ? TTF_WRAPPED_ALIGN_LEFT : (d.align > 0 ? TTF_WRAPPED_ALIGN_RIGHT : TTF_WRAPPED_ALIGN_CENTER));
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, d.text.c_str(), c, Uint32(wrap));
    if (!s) return nullptr;
    Tex t;
    t.tex = SDL_CreateTextureFromSurface(renderer_, s);
    t.w = t.fullW = s->w;
    t.h = t.fullH = s->h;
    SDL_FreeSurface(s);
    auto& e = texts_[key];
    e.tex = t;
    e.lastUsed = frame_;
    e.px = px;
    e.base = std::move(base);
    textAsks_.erase(key);
    return &e.tex;
}

void SdlVideo::drawText(const DrawCommand& d) {
    float k = 1;
    Tex* t = textTexture(d, scale_, &k);
    if (!t) return;
    SDL_SetTextureAlphaMod(t->tex, toSdl(d.color).a);
    Vec2 p = toPixels(d.center);
    float w = std::round(t->w * k), h = std::round(t->h * k);
    float boxW = std::fabs(d.size.x) * scale_;
    float x = p.x - w / 2;
    if (boxW > 0 && d.align < 0) x = p.x - boxW / 2;
    if (boxW > 0 && d.align > 0) x = p.x + boxW / 2 - w;
    SDL_FRect dst{std::round(x), std::round(p.y - h / 2), w, h};
    if (d.rotation == 0) { SDL_RenderCopyF(renderer_, t->tex, nullptr, &dst); return; }
    SDL_FPoint centre{p.x - dst.x, h / 2};
    SDL_RenderCopyExF(renderer_, t->tex, nullptr, &dst, -d.rotation, &centre, SDL_FLIP_NONE);
}

bool sdlFontLoads(const std::string& bytes, std::string& error) {
    if (TTF_Init() != 0) { error = TTF_GetError(); return false; }
    bool ok = false;
    if (TTF_Font* f = TTF_OpenFontRW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1, 24)) {
        // Opening reads the tables; drawing a few letters reads the glyphs too.
        if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, "KIRU Agy 09", SDL_Color{0, 0, 0, 255})) {
            SDL_FreeSurface(s);
            ok = true;
        }
        TTF_CloseFont(f);
    }
    if (!ok) error = TTF_GetError();
    TTF_Quit();
    return ok;
}

}
