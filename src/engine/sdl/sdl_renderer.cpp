// The renderer: which one is chosen (accelerated first, SDL's software renderer where the GL
// driver draws on the CPU or when asked), the frame kept between frames and drawn again only
// where it changed, cached layers, pictures drawn and turned, screenshots. Assumes SDL2 2.26's
// renderers (OpenGL, GLES2 or software; EGL asked through SDL_LoadObject where it is) and
// SDL_image's PNG writer; writes only the screenshot path it is given.
#include "engine/sdl/sdl_internal.h"
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <future>
#include <set>
#include <thread>
#include <vector>
#include "engine/log.h"

namespace kiru {

namespace {
// The OpenGL renderer string of the current context, when the renderer uses OpenGL.
std::string glRendererName() {
    using GetString = const unsigned char* (*)(unsigned int);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!get || !SDL_GL_GetCurrentContext()) return {};
    const unsigned char* r = get(0x1F01 /* GL_RENDERER */);
    return r ? reinterpret_cast<const char*>(r) : "";
}

// The name of a renderer drawing on the CPU (Mesa's llvmpipe, softpipe, swrast).
bool cpuRasterizer(const std::string& r) {
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (r.find(cpu) != std::string::npos) return true;
    return false;
}
}

// Whether the GL driver says, before any context is made, that it draws only on the CPU:
// every device EGL lists is Mesa's software device. Asking costs about a millisecond, where
// loading GL for a window and making the renderer costs 40 to 60 on llvmpipe. Where EGL
// cannot list devices (phones among them) this says nothing and the renderer is asked.
bool eglOnlySoftware(std::string& said) {
    void* egl = SDL_LoadObject("libEGL.so.1");
    if (!egl) return false;
    using GetProc = void* (*)(const char*);
    using QueryDevices = unsigned (*)(int, void**, int*);
    using QueryDeviceString = const char* (*)(void*, int);
    auto getProc = reinterpret_cast<GetProc>(SDL_LoadFunction(egl, "eglGetProcAddress"));
    auto devices = getProc ? reinterpret_cast<QueryDevices>(getProc("eglQueryDevicesEXT")) : nullptr;
    auto deviceString = getProc ? reinterpret_cast<QueryDeviceString>(getProc("eglQueryDeviceStringEXT")) : nullptr;
    bool onlySoftware = false;
    void* list[16];
    int n = 0;
    if (devices && deviceString && devices(16, list, &n) && n > 0) {
        onlySoftware = true;
        for (int i = 0; i < std::min(n, 16); ++i) {
            const char* ext = deviceString(list[i], 0x3055 /* EGL_EXTENSIONS */);
            if (!ext || !std::strstr(ext, "EGL_MESA_device_software")) onlySoftware = false;
        }
        said = std::to_string(n) + (n == 1 ? " EGL device" : " EGL devices") + (onlySoftware ? ", all Mesa's software device" : "");
    }
    SDL_UnloadObject(egl);
    return onlySoftware;
}

bool SdlVideo::openRenderer(const SdlVideoOptions& opts, bool asked, const std::string& said, std::future<bool>& cpuOnly,
                            std::string& error) {
    const Uint64 choosing = SDL_GetPerformanceCounter();  // what the choice adds to the start
    Uint32 rflags = opts.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    // The accelerated renderer first. SDL's software renderer instead when the player or a
    // test asks for it, when the accelerated one cannot be made, or when the GL driver is Mesa
    // drawing on the CPU: there SDL's own software renderer draws our layers faster and with
    // half the memory. A renderer named in SDL_RENDER_DRIVER is kept whatever draws it.
    std::string why;
    bool software = opts.software;
    if (software) why = "asked for (--software)";
    else if (cpuOnly.valid() && cpuOnly.get()) {
        software = true;
        why = "the GL driver draws on the CPU (" + said + ")";
    } else {
        renderer_ = SDL_CreateRenderer(window_, -1, rflags | SDL_RENDERER_ACCELERATED);
        const std::string gl = glRendererName();
        if (!renderer_) {
            why = std::string("no accelerated renderer (") + SDL_GetError() + ")";
            software = true;
        } else if (!asked && cpuRasterizer(gl)) {
            why = "the GL driver draws on the CPU (" + gl + ")";
            SDL_DestroyRenderer(renderer_);
            renderer_ = nullptr;
            software = true;
        } else {
            why = std::string(asked ? "asked for" : "accelerated") + (gl.empty() ? "" : " (" + gl + ")");
        }
    }
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) { error = std::string("cannot create a renderer: ") + SDL_GetError(); return false; }
    const double choiceMs = double(SDL_GetPerformanceCounter() - choosing) * 1000 / double(SDL_GetPerformanceFrequency());
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    targets_ = SDL_RenderTargetSupported(renderer_) == SDL_TRUE;
    direct_ = rendererName() == "software";
    IMG_Init(IMG_INIT_PNG);
    loader_ = std::make_unique<Loader>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    if (TTF_Init() != 0) { error = std::string("cannot start fonts: ") + TTF_GetError(); return false; }
    ttfOpen_ = true;
    char took[32];
    std::snprintf(took, sizeof took, ", chosen in %.1f ms", choiceMs);
    Log::write("renderer", rendererName() + ": " + why + took);
    layout();
    return true;
}

std::string SdlVideo::rendererName() const {
    SDL_RendererInfo info;
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) return info.name;
    return "none";
}

std::string SdlVideo::environment() const {
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* accel = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    std::string gl = glRendererName();
    return std::string("video-driver ") + (driver ? driver : "none") + "\nrenderer " + rendererName() +
           (gl.empty() ? "" : " (" + gl + ")") + "\nframebuffer-acceleration " + (accel ? accel : "unset") + "\n";
}

void SdlVideo::releaseAll() {
    for (auto& [_, p] : textures_) {
        for (auto& t : p.sizes) if (t.tex) SDL_DestroyTexture(t.tex);
        // A picture still being made ahead: its pixels leave the workers' budget once made.
        if (p.preparing && loader_) {
            loader_->wait({p.preparing});
            loader_->release(*p.preparing);
        }
    }
    preparing_.clear();
    for (auto& [_, t] : texts_) if (t.tex.tex) SDL_DestroyTexture(t.tex.tex);
    for (auto& [_, l] : layers_) if (l.tex) SDL_DestroyTexture(l.tex);
    for (auto& [_, t] : turned_) dropTurned(t);
    turned_.clear();
    if (canvasTex_) SDL_DestroyTexture(canvasTex_);
    if (belowTex_) SDL_DestroyTexture(belowTex_);
    canvasTex_ = belowTex_ = nullptr;
    below_.clear();
    textures_.clear();
    texts_.clear();
    layers_.clear();
    // Sizes being made for the old window are of no use: they are dropped when they arrive.
    for (auto& job : loading_) job->stale = true;
    fullDamage_ = true;
}

void SdlVideo::layout() {
    int w = outW_, h = outH_;
    SDL_GetRendererOutputSize(renderer_, &outW_, &outH_);
    float before = scale_;
    const CanvasFit fit = expandCanvas(float(outW_), float(outH_));
    scale_ = fit.scale;
    canvas_ = fit.size;
    // Pictures, texts and layers were made for the old size.
    if (std::fabs(before - scale_) > 0.0005f) releaseAll();
    // Two full-window pictures' worth of source pixels decoded at once (the double-size
    // files above 1x): parallel enough, and the memory of a start stays close to the frame's.
    if (loader_) loader_->setBudget(long(2.2 * canvas_.x * canvas_.y * (scale_ > 1.01f ? 4 : 1)));
    if (w != outW_ || h != outH_) {
        fullDamage_ = true;  // the window's pixels are new
        if (canvasTex_) SDL_DestroyTexture(canvasTex_);
        if (belowTex_) SDL_DestroyTexture(belowTex_);
        canvasTex_ = belowTex_ = nullptr;
        below_.clear();
    }
    // SDL's software renderer draws straight into the window's own pixels, which stay as
    // they were between frames: the frame is kept there. Other renderers keep it in a texture.
    if (!canvasTex_ && targets_ && !direct_) {
        canvasTex_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, outW_, outH_);
        if (canvasTex_) SDL_SetTextureBlendMode(canvasTex_, SDL_BLENDMODE_NONE);
        fullDamage_ = true;
    }
    // The canvas fills the window: no bars.
    offX_ = offY_ = 0;
}

Vec2 SdlVideo::toPixels(Vec2 c) const {
    return {offX_ + (c.x + canvas_.x / 2) * scale_, offY_ + (canvas_.y / 2 - c.y) * scale_};
}

// ---------------------------------------------------------------- drawing

// Where and how a picture command draws: its texture, the part of it and the window
// rectangle it goes to. One place, so that drawing, the boxes that are redrawn and the
// comparison between frames agree to the pixel.
struct SdlVideo::Placed {
    Tex* t = nullptr;
    bool exact = false;   // a kept size of exactly the drawn size, at whole pixels
    bool radial = false;
    float amount = 1;
    SDL_FRect whole{};    // the whole picture
    SDL_Rect src{};       // the part of the texture drawn...
    SDL_FRect dst{};      // ...and where it goes
    int flip = 0;
    Vec2 pivot;           // the picture's centre, that it turns about
};

bool SdlVideo::place(const DrawCommand& d, Placed& out) {
    out.radial = d.fill == FillMethod::Radial && d.fillAmount < 1;
    Picture* pic = picture(d.sprite, !out.radial);
    if (!pic) return false;
    float w = std::fabs(d.size.x) * scale_, h = std::fabs(d.size.y) * scale_;
    if (!(w < 1e8f && h < 1e8f)) return false;  // nothing a window can show (and past the int range)
    const int W = int(std::lround(w)), H = int(std::lround(h));
    if (W <= 0 || H <= 0) return false;
    // The size kept at exactly W x H, else the nearest larger one (the largest when none is).
    Tex* t = nullptr;
    Tex* larger = nullptr;
    Tex* largest = nullptr;
    for (auto& s : pic->sizes) {
        if (s.fullW == W && s.fullH == H) t = &s;
        if (s.fullW >= W && s.fullH >= H && (!larger || s.fullW < larger->fullW)) larger = &s;
        if (!largest || s.fullW > largest->fullW) largest = &s;
    }
    const Vec2 p = toPixels(d.center);
    out.pivot = p;
    float left = p.x - w / 2, top = p.y - h / 2;
    out.exact = t != nullptr;
    if (t) {
        // At rest: whole pixels, one texture pixel to one window pixel.
        w = float(W);
        h = float(H);
        left = std::round(p.x - w / 2);
        top = std::round(p.y - h / 2);
    } else {
        t = larger ? larger : largest;
    }
    out.t = t;
    out.whole = {left, top, w, h};
    out.amount = std::fmin(1.f, std::fmax(0.f, d.fillAmount));
    if (out.radial) return out.amount > 0;
    // The visible part of the whole picture (after the fill), in its pixels...
    float a0 = 0, b0 = 0, a1 = float(t->fullW), b1 = float(t->fullH);
    if (d.fill == FillMethod::Horizontal && out.amount < 1) a1 = std::floor(t->fullW * out.amount);
    else if (d.fill == FillMethod::Vertical && out.amount < 1) b0 = t->fullH - std::floor(t->fullH * out.amount);
    // ...of which the texture holds the part that is not transparent.
    a0 = std::max(a0, float(t->tx)); b0 = std::max(b0, float(t->ty));
    a1 = std::min(a1, float(t->tx + t->w)); b1 = std::min(b1, float(t->ty + t->h));
    if (a1 <= a0 || b1 <= b0) return false;
    out.src = {int(a0) - t->tx, int(b0) - t->ty, int(a1 - a0), int(b1 - b0)};
    const bool flipX = d.size.x < 0, flipY = d.size.y < 0;
    const float kx = w / t->fullW, ky = h / t->fullH;
    out.dst = {flipX ? left + (t->fullW - a1) * kx : left + a0 * kx, flipY ? top + (t->fullH - b1) * ky : top + b0 * ky,
               (a1 - a0) * kx, (b1 - b0) * ky};
    out.flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    return true;
}

void SdlVideo::drawImage(const DrawCommand& d) {
    Placed at;
    if (!place(d, at)) return;
    Tex* t = at.t;
    t->lastUsed = frame_;
    SDL_Color c = toSdl(d.color);
    SDL_SetTextureColorMod(t->tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t->tex, c.a);
    if (t->opaque) SDL_SetTextureBlendMode(t->tex, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (at.radial) {
        // A fan of triangles from the centre, clockwise from the top, over the whole picture.
        const float w = at.whole.w, h = at.whole.h;
        int segs = std::max(3, int(64 * at.amount));
        std::vector<SDL_Vertex> v;
        SDL_Color vc = c;
        Vec2 m{at.whole.x + w / 2, at.whole.y + h / 2};
        v.push_back({{m.x, m.y}, vc, {0.5f, 0.5f}});
        for (int i = 0; i <= segs; ++i) {
            float a = (d.fillClockwise ? 1 : -1) * at.amount * 2 * float(M_PI) * i / segs;
            float ux = std::sin(a), uy = -std::cos(a);
            // Project the ray onto the picture's rectangle.
            float k = 1.f / std::fmax(std::fabs(ux), std::fabs(uy));
            float tx = 0.5f + 0.5f * ux * k, ty = 0.5f + 0.5f * uy * k;
            v.push_back({{m.x + (tx - 0.5f) * w, m.y + (ty - 0.5f) * h}, vc, {tx, ty}});
        }
        std::vector<int> idx;
        for (int i = 1; i <= segs; ++i) { idx.push_back(0); idx.push_back(i); idx.push_back(i + 1); }
        SDL_RenderGeometry(renderer_, t->tex, v.data(), int(v.size()), idx.data(), int(idx.size()));
        return;
    }
    if (at.flip == 0 && d.rotation != 0 && direct_ && drawTurned(d, c)) return;
    if (at.flip == 0 && d.rotation == 0) {
        // The plain copy is several times faster than the rotating one on the software renderer.
        SDL_RenderCopyF(renderer_, t->tex, &at.src, &at.dst);
        return;
    }
    SDL_FPoint centre{at.pivot.x - at.dst.x, at.pivot.y - at.dst.y};
    SDL_RenderCopyExF(renderer_, t->tex, &at.src, &at.dst, -d.rotation, &centre, SDL_RendererFlip(at.flip));
}

void SdlVideo::dropTurned(Turned& t) {
    if (t.rest) SDL_FreeSurface(t.rest);
    if (t.tex) SDL_DestroyTexture(t.tex);
    t = Turned{};
}

bool SdlVideo::drawTurned(const DrawCommand& d, SDL_Color c) {
    // SDL's software renderer turns a picture by scaling it into a new surface, turning that
    // into another and blending the result, for every box drawn: a big turning picture (the
    // result screen's glow) cost tens of milliseconds a frame. Here it is turned once a frame
    // from its rest size (between its pixels, as SDL's smooth turn) into one texture, its
    // colour and alpha already applied, so that every box it meets is a plain copy on SDL's
    // fast blend.
    const int W = int(std::lround(std::fabs(d.size.x) * scale_)), H = int(std::lround(std::fabs(d.size.y) * scale_));
    constexpr long kSmall = 256 * 256;  // smaller pictures turn fast enough in SDL
    if (long(W) * H < kSmall) return false;
    const std::string key = d.sprite + '|' + std::to_string(W) + 'x' + std::to_string(H) + '|' +
                            std::to_string(Uint32(c.r) << 24 | Uint32(c.g) << 16 | Uint32(c.b) << 8 | c.a);
    Turned& t = turned_[key];
    t.lastUsed = frame_;
    if (!t.rest) {
        Picture tmp;
        tmp.sprite = d.sprite;
        auto job = makeJob(tmp, {{W, H}});
        if (!job) return false;
        job->run();
        if (job->out.empty() || !job->out[0].surface) {
            turned_.erase(key);
            return false;
        }
        Prepared& p = job->out[0];
        SDL_Surface* s = p.surface->format->format == SDL_PIXELFORMAT_ARGB8888
                             ? p.surface
                             : SDL_ConvertSurfaceFormat(p.surface, SDL_PIXELFORMAT_ARGB8888, 0);
        if (s == p.surface) p.surface = nullptr;
        if (!s) {
            turned_.erase(key);
            return false;
        }
        // Colour and alpha applied once (an opaque picture's alpha byte is not kept: it is
        // whole), in a copy with a transparent border a pixel wide: the four pixels a turned
        // pixel is made of are read without a check each.
        const bool opaque = p.opaque;
        SDL_Surface* framed = SDL_CreateRGBSurfaceWithFormat(0, s->w + 2, s->h + 2, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!framed) {
            if (s != p.surface) SDL_FreeSurface(s);
            turned_.erase(key);
            return false;
        }
        std::memset(framed->pixels, 0, size_t(framed->pitch) * size_t(framed->h));
        for (int y = 0; y < s->h; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch));
            auto* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(framed->pixels) + size_t(y + 1) * size_t(framed->pitch)) + 1;
            for (int x = 0; x < s->w; ++x) {
                const uint32_t v = row[x];
                const uint32_t a = opaque ? 255u : v >> 24;
                to[x] = ((a * c.a + 127) / 255) << 24 | (((v >> 16 & 255) * c.r + 127) / 255) << 16 |
                        (((v >> 8 & 255) * c.g + 127) / 255) << 8 | ((v & 255) * c.b + 127) / 255;
            }
        }
        // How far from the picture's centre it shows anything (a round glow: not its corners).
        float reach2 = 0;
        for (int y = 0; y < s->h; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch));
            const float dy = float(p.ty + y) + 0.5f - float(H) / 2;
            for (int x = 0; x < s->w; ++x)
                if (opaque || row[x] >> 24) {
                    const float dx = float(p.tx + x) + 0.5f - float(W) / 2;
                    reach2 = std::max(reach2, dx * dx + dy * dy);
                }
        }
        t.reach = std::sqrt(reach2) + 2;
        SDL_FreeSurface(s);
        t.rest = framed;
        // Drawn at four times its canvas size or more (twice its double-size file), the rest
        // size is as smooth as the picture looks: its nearest pixel is as good, and half the work.
        const Vec2 native = pictureSize(d.sprite);
        t.nearest = native.x > 0 && native.y > 0 && W >= 3 * native.x && H >= 3 * native.y;
        t.tx = p.tx;
        t.ty = p.ty;
    }
    // The window pixels the turned picture covers: its corners turned about its centre.
    const Vec2 pv = toPixels(d.center);
    const float left = std::round(pv.x - W / 2.f), top = std::round(pv.y - H / 2.f);
    const float th = -d.rotation * float(M_PI) / 180.f, cs = std::cos(th), sn = std::sin(th);
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (float cx : {left, left + W})
        for (float cy : {top, top + H}) {
            const float dx = cx - pv.x, dy = cy - pv.y;
            const float X = pv.x + cs * dx - sn * dy, Y = pv.y + sn * dx + cs * dy;
            x0 = std::min(x0, X); x1 = std::max(x1, X);
            y0 = std::min(y0, Y); y1 = std::max(y1, Y);
        }
    int bx0 = std::max(0, int(std::floor(x0))), by0 = std::max(0, int(std::floor(y0)));
    int bx1 = std::min(outW_, int(std::ceil(x1))), by1 = std::min(outH_, int(std::ceil(y1)));
    if (clip_) {
        // Only the part of the window being drawn again is turned.
        bx0 = std::max(bx0, clip_->x0);
        by0 = std::max(by0, clip_->y0);
        bx1 = std::min(bx1, clip_->x1);
        by1 = std::min(by1, clip_->y1);
    }
    if (bx1 <= bx0 || by1 <= by0) return true;
    const int bw = bx1 - bx0, bh = by1 - by0;
    if (!t.made || t.angle != d.rotation || t.px != pv.x || t.py != pv.y || t.boxW != bw || t.boxH != bh ||
        t.boxX != bx0 || t.boxY != by0) {
        if (!t.tex || t.texW < bw || t.texH < bh) {
            if (t.tex) SDL_DestroyTexture(t.tex);
            t.texW = std::max(bw, t.texW);
            t.texH = std::max(bh, t.texH);
            t.tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, t.texW, t.texH);
            if (!t.tex) {
                dropTurned(t);
                turned_.erase(key);
                return false;
            }
            SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_BLEND);
        }
        SDL_Rect area{0, 0, bw, bh};
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(t.tex, &area, &pixels, &pitch) != 0) return false;
        // Each window pixel's centre taken back to the picture (16.16 fixed point along a row),
        // only where the row meets the picture; each band of rows remembers the columns where
        // it shows anything, so that only those are blended.
        const int rw = t.rest->w - 2, rh = t.rest->h - 2, rpitch = t.rest->pitch / 4;
        const auto* src = static_cast<const uint32_t*>(t.rest->pixels) + rpitch + 1;  // the picture inside the border
        const float ox = pv.x - left - float(t.tx), oy = pv.y - top - float(t.ty);
        const int32_t du = int32_t(std::lround(cs * 65536)), dv = int32_t(std::lround(-sn * 65536));
        t.bands.assign(size_t((bh + kBand - 1) / kBand), {bw, 0});
        for (int y = 0; y < bh; ++y) {
            auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + size_t(y) * size_t(pitch));
            const float dX = bx0 + 0.5f - pv.x, dY = by0 + y + 0.5f - pv.y;
            const float u0 = cs * dX + sn * dY + ox, v0 = -sn * dX + cs * dY + oy;
            // The columns where 0 <= u < rw and 0 <= v < rh, a pixel wider on each side.
            float lo = 0, hi = float(bw);
            auto within = [&](float a0, float da, float limit) {
                if (std::fabs(da) < 1e-6f) {
                    if (a0 < -1 || a0 > limit + 1) hi = lo;
                    return;
                }
                float e0 = (0 - a0) / da, e1 = (limit - a0) / da;
                if (e0 > e1) std::swap(e0, e1);
                lo = std::max(lo, std::floor(e0) - 1);
                hi = std::min(hi, std::ceil(e1) + 1);
            };
            within(u0, cs, float(rw));
            within(v0, -sn, float(rh));
            // ...and no farther from the centre than the picture shows anything.
            if (std::fabs(dY) >= t.reach) {
                hi = lo;
            } else {
                const float half = std::sqrt(t.reach * t.reach - dY * dY);
                lo = std::max(lo, std::floor(pv.x - half - float(bx0)));
                hi = std::min(hi, std::ceil(pv.x + half - float(bx0)));
            }
            const int xa = hi > lo ? int(lo) : 0, xb = hi > lo ? int(hi) : 0;
            std::memset(out, 0, size_t(xa) * 4);
            // Between the four nearest pixels' centres (hence the half pixel), as SDL's smooth turn.
            // Each pixel's place is found from its window column the same way whatever part
            // of the window is being drawn, so that a part drawn again matches the whole.
            const float rowU = cs * (0.5f - pv.x) + sn * dY + ox - 0.5f, rowV = -sn * (0.5f - pv.x) + cs * dY + oy - 0.5f;
            int32_t u = int32_t(std::llround(double(rowU) * 65536) + int64_t(du) * (bx0 + xa));
            int32_t v = int32_t(std::llround(double(rowV) * 65536) + int64_t(dv) * (bx0 + xa));
            int first = bw, last = -1;

            // Two channels at a time: red and blue, alpha and green, each 8 bits in a 16-bit lane.
            auto mix = [](uint32_t a, uint32_t b, uint32_t f) -> uint32_t {
                const uint32_t rb = ((a & 0xFF00FFu) * (256 - f) + (b & 0xFF00FFu) * f) >> 8 & 0xFF00FFu;
                const uint32_t ag = ((a >> 8 & 0xFF00FFu) * (256 - f) + (b >> 8 & 0xFF00FFu) * f) & 0xFF00FF00u;
                return rb | ag;
            };
            if (t.nearest) {
                u += 32768;
                v += 32768;
            }
            for (int x = xa; x < xb; ++x, u += du, v += dv) {
                const int iu = u >> 16, iv = v >> 16;
                uint32_t px = 0;
                if (t.nearest) {
                    px = unsigned(iu) < unsigned(rw) && unsigned(iv) < unsigned(rh) ? src[ptrdiff_t(iv) * rpitch + iu] : 0u;
                    out[x] = px;
                    if (px >> 24) {
                        first = std::min(first, x);
                        last = x;
                    }
                    continue;
                }
                // From -1 to the last pixel: the four read lie in the picture or its border.
                if (unsigned(iu + 1) < unsigned(rw + 1) && unsigned(iv + 1) < unsigned(rh + 1)) {
                    const uint32_t fx = uint32_t(u >> 8) & 255u, fy = uint32_t(v >> 8) & 255u;
                    const uint32_t* q = src + ptrdiff_t(iv) * rpitch + iu;
                    px = mix(mix(q[0], q[1], fx), mix(q[rpitch], q[rpitch + 1], fx), fy);
                }
                out[x] = px;
                if (px >> 24) {
                    first = std::min(first, x);
                    last = x;
                }
            }
            std::memset(out + xb, 0, size_t(bw - xb) * 4);
            auto& band = t.bands[size_t(y / kBand)];
            band.first = std::min(band.first, first);
            band.end = std::max(band.end, last + 1);
        }
        SDL_UnlockTexture(t.tex);
        t.made = true;
        t.angle = d.rotation;
        t.px = pv.x;
        t.py = pv.y;
        t.boxX = bx0;
        t.boxY = by0;
        t.boxW = bw;
        t.boxH = bh;
    }
    for (size_t b = 0; b < t.bands.size(); ++b) {
        const auto& band = t.bands[b];
        if (band.end <= band.first) continue;
        const int y = int(b) * kBand, rows = std::min(kBand, bh - y);
        SDL_Rect from{band.first, y, band.end - band.first, rows}, to{bx0 + band.first, by0 + y, band.end - band.first, rows};
        SDL_RenderCopy(renderer_, t.tex, &from, &to);
    }
    return true;
}

namespace {
// A pixel coordinate as an int whatever the float (huge, infinite or NaN): far outside any
// window, never past the int range.
int pix(float v) {
    if (!(v > -1e8f)) return -100000000;
    return v > 1e8f ? 100000000 : int(v);
}
}  // namespace

SdlVideo::Box SdlVideo::wholeBox(const DrawCommand& d) const {
    // The command's whole rectangle (turned about its centre), with two pixels more on every side.
    const Vec2 p = toPixels(d.center);
    float hx = std::fabs(d.size.x) * scale_ / 2, hy = std::fabs(d.size.y) * scale_ / 2;
    if (d.rotation != 0) {
        const float r = d.rotation * float(M_PI) / 180.f, cs = std::fabs(std::cos(r)), sn = std::fabs(std::sin(r));
        const float nx = hx * cs + hy * sn, ny = hx * sn + hy * cs;
        hx = nx;
        hy = ny;
    }
    Box b{std::max(0, pix(std::floor(p.x - hx)) - 2), std::max(0, pix(std::floor(p.y - hy)) - 2),
          std::min(outW_, pix(std::ceil(p.x + hx)) + 2), std::min(outH_, pix(std::ceil(p.y + hy)) + 2)};
    if (b.x1 <= b.x0 || b.y1 <= b.y0) return {};
    return b;
}

SdlVideo::Sig SdlVideo::plainSig(const DrawCommand& d) const {
    // The command as given, in window pixels: equal when nothing about it changed.
    Sig s;
    SDL_Color c = toSdl(d.color);
    s.rgba = Uint32(c.r) << 24 | Uint32(c.g) << 16 | Uint32(c.b) << 8 | c.a;
    s.turn = d.rotation;
    const Vec2 p = toPixels(d.center);
    s.cx = p.x;
    s.cy = p.y;
    s.sw = d.size.x * scale_;
    s.sh = d.size.y * scale_;
    s.radial = d.fillAmount;
    s.srcX = int(d.fill);
    return s;
}

SdlVideo::Box SdlVideo::boxOf(const DrawCommand& d) {
    // The window pixels a command may touch: the rectangle it draws to (turned about its
    // pivot, when it is), with two pixels more on every side for rounding and for what
    // resampling blurs outwards. A picture's transparent border is not drawn, so not counted.
    float x = 0, y = 0, w = 0, h = 0;
    Vec2 pivot = toPixels(d.center);
    if (d.kind == DrawCommand::Image) {
        Placed at;
        if (!place(d, at)) return {};
        const SDL_FRect& r = at.radial ? at.whole : at.dst;
        x = r.x; y = r.y; w = r.w; h = r.h;
        pivot = at.pivot;
    } else if (d.kind == DrawCommand::Text) {
        float k = 1;
        Tex* t = textTexture(d, scale_, &k);
        if (!t) return {};
        w = std::round(t->w * k);
        h = std::round(t->h * k);
        float boxW = std::fabs(d.size.x) * scale_;
        x = pivot.x - w / 2;
        if (boxW > 0 && d.align < 0) x = pivot.x - boxW / 2;
        if (boxW > 0 && d.align > 0) x = pivot.x + boxW / 2 - w;
        x = std::round(x);
        y = std::round(pivot.y - h / 2);
    } else {
        return {};
    }
    float cx = x + w / 2, cy = y + h / 2, hx = w / 2, hy = h / 2;
    if (d.rotation != 0) {
        // Turned about the pivot (clockwise on the screen for a positive rotation): the corners' reach.
        const float r = -d.rotation * float(M_PI) / 180.f, cs = std::cos(r), sn = std::sin(r);
        const float ox = cx - pivot.x, oy = cy - pivot.y;
        cx = pivot.x + ox * cs - oy * sn;
        cy = pivot.y + ox * sn + oy * cs;
        const float nx = hx * std::fabs(cs) + hy * std::fabs(sn), ny = hx * std::fabs(sn) + hy * std::fabs(cs);
        hx = nx;
        hy = ny;
    }
    Box b{pix(std::floor(cx - hx)) - 2, pix(std::floor(cy - hy)) - 2, pix(std::ceil(cx + hx)) + 2, pix(std::ceil(cy + hy)) + 2};
    b.x0 = std::max(b.x0, 0);
    b.y0 = std::max(b.y0, 0);
    b.x1 = std::min(b.x1, outW_);
    b.y1 = std::min(b.y1, outH_);
    if (b.x1 <= b.x0 || b.y1 <= b.y0) return {};
    return b;
}

namespace {
template <class B> long areaOf(const B& b) { return long(b.x1 - b.x0) * long(b.y1 - b.y0); }
template <class B> B unite(const B& a, const B& b) {
    return B{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}
}

bool SdlVideo::samePixels(const DrawCommand& a, const Sig& sa, const DrawCommand& b, const Sig& sb) {
    if (a.kind != b.kind || !(sa == sb) || a.cacheGroup != b.cacheGroup || a.cacheOpaque != b.cacheOpaque) return false;
    if (a.kind == DrawCommand::Image) return a.sprite == b.sprite && a.fill == b.fill && a.fillClockwise == b.fillClockwise;
    return a.text == b.text && a.font == b.font && a.fontSize == b.fontSize && a.align == b.align && a.wrapWidth == b.wrapWidth;
}

SdlVideo::Sig SdlVideo::sigOf(const DrawCommand& d, const Box& box) {
    // What decides the pixels a command draws, once placed on whole pixels.
    Sig s;
    SDL_Color c = toSdl(d.color);
    s.rgba = Uint32(c.r) << 24 | Uint32(c.g) << 16 | Uint32(c.b) << 8 | c.a;
    s.turn = d.rotation;
    s.x = box.x0;
    s.y = box.y0;
    s.w = box.x1;
    s.h = box.y1;
    if (d.kind == DrawCommand::Text) {
        // A text stretched from another size draws differently from the same text laid out at its size.
        float k = 1;
        textTexture(d, scale_, &k);
        s.sw = k;
        return s;
    }
    Placed at;
    if (d.kind != DrawCommand::Image || !place(d, at)) return s;
    s.flip = at.flip;
    s.radial = at.radial ? at.amount : 0;
    // The texture's part and where it goes; exact floats while the picture is being resized.
    s.srcX = at.src.x;
    s.srcY = at.src.y;
    s.srcW = at.src.w;
    s.srcH = at.src.h;
    if (at.exact) {
        s.x = int(at.dst.x);
        s.y = int(at.dst.y);
        s.w = int(at.dst.w);
        s.h = int(at.dst.h);
    } else {
        s.cx = at.dst.x;
        s.cy = at.dst.y;
        s.sw = at.dst.w;
        s.sh = at.dst.h;
    }
    if (at.radial) {
        s.cx = at.whole.x;
        s.cy = at.whole.y;
        s.sw = at.whole.w;
        s.sh = at.whole.h;
    }
    return s;
}

void SdlVideo::changes(const std::vector<DrawCommand>& before, const std::vector<Box>& beforeBoxes, const std::vector<Sig>& beforeSigs,
                       const std::vector<DrawCommand>& now, size_t n, std::vector<Box>& raw, std::vector<size_t>& changedNow) {
    // Where the first n commands of `now` draw differently from `before`. The two lists are
    // matched in order, command for command, skipping a few where one was added, removed or
    // replaced; the places of every command left unmatched, before and after, are redrawn.
    // A pixel that none of them touches is covered by the same commands, drawing the same
    // pixels in the same order, as before.
    raw.clear();
    changedNow.clear();
    // With each box, the first command that draws over it (all from there on that are
    // matched lie over it in both frames), and which commands are matched.
    rawLevel_.clear();
    matched_.assign(n, 0);
    size_t level = 0;
    auto add = [&](const Box& b) {
        if (b.x1 > b.x0 && b.y1 > b.y0) {
            raw.push_back(b);
            rawLevel_.push_back(level);
        }
    };
    auto redrawn = [&](const DrawCommand& d) { return !changedSprites_.empty() && d.kind == DrawCommand::Image && changedSprites_.count(d.sprite); };
    const size_t m = before.size();
    auto same = [&](size_t i, size_t j) {
        return samePixels(before[i], beforeSigs[i], now[j], sigs_[j]) && !redrawn(before[i]);
    };
    size_t i = 0, j = 0;
    auto gone = [&](size_t k) { level = j; add(beforeBoxes[k]); };
    auto come = [&](size_t k) { level = k + 1; add(boxes_[k]); changedNow.push_back(k); };
    constexpr size_t kLook = 16;
    while (i < m && j < n) {
        if (same(i, j)) { matched_[j] = 1; ++i; ++j; continue; }
        size_t skipOld = 0, skipNew = 0;
        for (size_t k = 1; k <= kLook && !skipOld && i + k < m; ++k) if (same(i + k, j)) skipOld = k;
        for (size_t k = 1; k <= kLook && !skipNew && j + k < n; ++k) if (same(i, j + k)) skipNew = k;
        if (skipOld && (!skipNew || skipOld <= skipNew)) {
            for (size_t k = 0; k < skipOld; ++k) gone(i + k);
            i += skipOld;
        } else if (skipNew) {
            for (size_t k = 0; k < skipNew; ++k) come(j + k);
            j += skipNew;
        } else {
            gone(i++);
            come(j++);
        }
    }
    while (i < m) gone(i++);
    while (j < n) come(j++);
}

bool SdlVideo::solidBox(const DrawCommand& d, Box& out) {
    // The window pixels a picture command covers with opaque pixels, whatever lies under it.
    if (d.kind != DrawCommand::Image || d.cacheGroup || d.rotation != 0 || d.sprite.empty() || toSdl(d.color).a != 255) return false;
    // Only a picture drawn at its own size: a resized one is sampled a little differently
    // where a rectangle drawn again cuts it, and the rectangles around it would.
    Placed at;
    if (!place(d, at) || at.radial || !at.exact) return false;
    const Area& a = at.t->solid;
    const int sx0 = std::max(a.x, at.src.x), sx1 = std::min(a.x + a.w, at.src.x + at.src.w);
    const int sy0 = std::max(a.y, at.src.y), sy1 = std::min(a.y + a.h, at.src.y + at.src.h);
    if (sx1 - sx0 < 16 || sy1 - sy0 < 16) return false;
    const float kx = at.dst.w / float(at.src.w), ky = at.dst.h / float(at.src.h);
    const bool flipX = at.flip & SDL_FLIP_HORIZONTAL, flipY = at.flip & SDL_FLIP_VERTICAL;
    const int ex = at.src.x + at.src.w, ey = at.src.y + at.src.h;
    const float X0 = at.dst.x + float(flipX ? ex - sx1 : sx0 - at.src.x) * kx, X1 = at.dst.x + float(flipX ? ex - sx0 : sx1 - at.src.x) * kx;
    const float Y0 = at.dst.y + float(flipY ? ey - sy1 : sy0 - at.src.y) * ky, Y1 = at.dst.y + float(flipY ? ey - sy0 : sy1 - at.src.y) * ky;
    out = {std::max(0, pix(std::ceil(X0))), std::max(0, pix(std::ceil(Y0))), std::min(outW_, pix(std::floor(X1))), std::min(outH_, pix(std::floor(Y1)))};
    return long(out.x1 - out.x0) * (out.y1 - out.y0) >= 64 * 64 && out.x1 > out.x0 && out.y1 > out.y0;
}

// The changed boxes merged into rectangles to draw again, but for what stays under an opaque
// picture in front of them. When most of the window (or all of it) is to be drawn again, the
// window's pixels that did not change may stay under any opaque picture; otherwise the boxes
// that changed stay under those drawn over them.
void SdlVideo::mergeBesideOpaque(const std::vector<DrawCommand>& now, size_t n) {
    merge(raw_, rects_);
    const Box whole{0, 0, outW_, outH_};
    const bool most = rects_.size() == 1 && areaOf(rects_[0]) == areaOf(whole);
    if (most) {
        raw_.push_back(whole);
        rawLevel_.push_back(0);
    }
    uncover(now, n);
    merge(raw_, rects_, !most);
}

void SdlVideo::uncover(const std::vector<DrawCommand>& now, size_t n) {
    // A box to draw again that lies partly under an opaque picture that is drawn as before
    // (and everything over it too, or its own box is there): under that picture the kept
    // pixels are already right. The box is cut into the pieces around it (the result
    // screen's turning glow behind its panel).
    if (raw_.empty() || matched_.size() < n) return;
    for (size_t k = 0; k < n; ++k) {
        if (!matched_[k]) continue;
        Box o;
        if (!solidBox(now[k], o)) continue;
        for (size_t r = 0; r < raw_.size(); ++r) {
            const Box b = raw_[r];
            if (rawLevel_[r] > k || b.x1 <= o.x0 || o.x1 <= b.x0 || b.y1 <= o.y0 || o.y1 <= b.y0) continue;
            const size_t lv = rawLevel_[r];
            Box pieces[4] = {{b.x0, b.y0, b.x1, std::max(b.y0, o.y0)},
                             {b.x0, std::min(b.y1, o.y1), b.x1, b.y1},
                             {b.x0, std::max(b.y0, o.y0), std::max(b.x0, o.x0), std::min(b.y1, o.y1)},
                             {std::min(b.x1, o.x1), std::max(b.y0, o.y0), b.x1, std::min(b.y1, o.y1)}};
            bool first = true;
            for (const Box& p : pieces) {
                if (p.x1 <= p.x0 || p.y1 <= p.y0) continue;
                if (first) {
                    raw_[r] = p;
                    first = false;
                } else {
                    raw_.push_back(p);
                    rawLevel_.push_back(lv);
                }
            }
            if (first) {
                // Wholly covered: nothing of it to draw.
                raw_[r] = Box{};
            }
        }
    }
    size_t w = 0;
    for (size_t r = 0; r < raw_.size(); ++r)
        if (raw_[r].x1 > raw_[r].x0 && raw_[r].y1 > raw_[r].y0) {
            raw_[w] = raw_[r];
            rawLevel_[w++] = rawLevel_[r];
        }
    raw_.resize(w);
    rawLevel_.resize(w);
}

void SdlVideo::merge(const std::vector<Box>& raw, std::vector<Box>& out, bool wholeRule) const {
    // A few rectangles: boxes that overlap or nearly touch are joined while the join wastes
    // little; past a dozen, the two that waste least; past 60 % of the window, all of it.
    out.clear();
    for (const Box& b : raw) {
        Box cur = b;
        for (bool joined = true; joined;) {
            joined = false;
            for (size_t i = 0; i < out.size(); ++i) {
                const Box u = unite(out[i], cur);
                const bool near = cur.x0 <= out[i].x1 + 8 && out[i].x0 <= cur.x1 + 8 && cur.y0 <= out[i].y1 + 8 && out[i].y0 <= cur.y1 + 8;
                if (near && areaOf(u) <= areaOf(out[i]) + areaOf(cur) + 4096) {
                    cur = u;
                    out.erase(out.begin() + long(i));
                    joined = true;
                    break;
                }
            }
        }
        out.push_back(cur);
    }
    while (out.size() > 12) {
        size_t bi = 0, bj = 1;
        long best = -1;
        for (size_t i = 0; i < out.size(); ++i)
            for (size_t j = i + 1; j < out.size(); ++j) {
                const long waste = areaOf(unite(out[i], out[j])) - areaOf(out[i]) - areaOf(out[j]);
                if (best < 0 || waste < best) { best = waste; bi = i; bj = j; }
            }
        out[bi] = unite(out[bi], out[bj]);
        out.erase(out.begin() + long(bj));
    }
    long total = 0;
    for (const Box& b : out) total += areaOf(b);
    const Box whole{0, 0, outW_, outH_};
    if (wholeRule && total * 10 > areaOf(whole) * 6) out.assign(1, whole);
}

void SdlVideo::paint(const std::vector<DrawCommand>& cmds, size_t begin, size_t end, const std::vector<Box>& rects, SDL_Color clear) {
    for (const Box& r : rects) {
        SDL_Rect clip{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
        SDL_RenderSetClipRect(renderer_, &clip);
        // An opaque fill: with blending on, every pixel of it would be blended.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
        SDL_RenderFillRect(renderer_, &clip);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        const bool whole = rects.size() == 1 && clip.w == outW_ && clip.h == outH_;
        clip_ = whole ? nullptr : &r;
        drawCommands(cmds, begin, end, clip_);
        clip_ = nullptr;
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlVideo::paintBelow(const std::vector<DrawCommand>& cmds, size_t split, Color clear) {
    // What lies under a whole-window change (a transition fading, a panel's dim backdrop),
    // kept in a texture of its own and brought up to date where it changed.
    if (!belowTex_) {
        belowTex_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, outW_, outH_);
        if (!belowTex_) return;
        SDL_SetTextureBlendMode(belowTex_, SDL_BLENDMODE_NONE);
        below_.clear();
        belowBoxes_.clear();
    }
    const bool valid = !below_.empty() && belowBoxes_.size() == below_.size() && belowSigs_.size() == below_.size() && belowClear_ == clear;
    if (valid) {
        changes(below_, belowBoxes_, belowSigs_, cmds, split, raw_, changed_);
        // As in the window: what stays under an opaque picture in front is not drawn again.
        mergeBesideOpaque(cmds, split);
    } else {
        rects_.assign(1, Box{0, 0, outW_, outH_});
    }
    SDL_SetRenderTarget(renderer_, belowTex_);
    paint(cmds, 0, split, rects_, toSdl(clear));
    below_.assign(cmds.begin(), cmds.begin() + long(split));
    belowBoxes_.assign(boxes_.begin(), boxes_.begin() + long(split));
    belowSigs_.assign(sigs_.begin(), sigs_.begin() + long(split));
    belowClear_ = clear;
    belowUsed_ = frame_;
}

void SdlVideo::updateLayers(const std::vector<DrawCommand>& cmds) {
    // Each cached group drawn once into a canvas-sized texture; frames copy it while its
    // commands stay the same. Its pictures are decoded for that drawing and let go after it
    // (unless the frame shows them elsewhere too): a layer holds them all in one texture.
    const int w = outW_, h = outH_;
    std::set<std::string> shown;  // pictures the frame draws outside the groups
    bool listed = false;
    for (size_t begin = 0; begin < cmds.size();) {
        if (!cmds[begin].cacheGroup) { ++begin; continue; }
        size_t end = begin;
        while (end < cmds.size() && cmds[end].cacheGroup == cmds[begin].cacheGroup) ++end;
        Layer& l = layers_[cmds[begin].cacheGroup];
        l.lastUsed = frame_;
        bool same = l.tex && l.w == w && l.h == h && l.commands.size() == end - begin && l.sigs.size() == end - begin;
        for (size_t i = begin; same && i < end; ++i) same = samePixels(l.commands[i - begin], l.sigs[i - begin], cmds[i], sigs_[i]);
        for (size_t i = begin; same && i < end && !changedSprites_.empty(); ++i)
            same = !changedSprites_.count(cmds[i].sprite);
        if (!same) {
            if (!l.tex || l.w != w || l.h != h) {
                if (l.tex) SDL_DestroyTexture(l.tex);
                l.tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
                l.w = w;
                l.h = h;
            }
            l.commands.assign(cmds.begin() + long(begin), cmds.begin() + long(end));
            l.sigs.assign(sigs_.begin() + long(begin), sigs_.begin() + long(end));
            if (l.tex) {
                if (!listed) {
                    for (const DrawCommand& d : cmds)
                        if (!d.cacheGroup && d.kind == DrawCommand::Image) shown.insert(d.sprite);
                    listed = true;
                }
                // Its pictures decoded on the workers, each drawn as soon as it is there and
                // let go at once: only a few of them are held at a time.
                std::vector<std::shared_ptr<Job>> jobs(end - begin);
                std::vector<Picture*> owners(end - begin, nullptr);
                for (size_t i = begin; i < end; ++i) {
                    const DrawCommand& d = cmds[i];
                    if (d.kind != DrawCommand::Image || d.sprite.empty()) continue;
                    const bool trimmed = !(d.fill == FillMethod::Radial && d.fillAmount < 1);
                    const std::string key = trimmed ? d.sprite : d.sprite + "#full";
                    if (auto it = textures_.find(key); it != textures_.end()) {
                        if (it->second.preparing) settle(it->second);
                        continue;
                    }
                    Picture& pic = textures_[key];
                    pic.sprite = d.sprite;
                    pic.trimmed = trimmed;
                    const int w = std::max(1, int(std::lround(std::fabs(d.size.x) * scale_)));
                    const int h = std::max(1, int(std::lround(std::fabs(d.size.y) * scale_)));
                    if (auto job = makeJob(pic, {{w, h}})) {
                        jobs[i - begin] = job;
                        owners[i - begin] = &pic;
                    } else {
                        Log::write("no picture", d.sprite);
                        pic.missing = true;
                    }
                }
                // Urgent jobs go to the front of the queue: the last first, so the first is decoded first.
                if (loader_)
                    for (size_t k = jobs.size(); k-- > 0;)
                        if (jobs[k]) loader_->submit(jobs[k], true);
                SDL_SetTextureBlendMode(l.tex, cmds[begin].cacheOpaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_SetRenderTarget(renderer_, l.tex);
                SDL_RenderSetClipRect(renderer_, nullptr);
                SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
                SDL_RenderClear(renderer_);
                for (size_t i = begin; i < end; ++i) {
                    const DrawCommand& d = cmds[i];
                    if (auto& job = jobs[i - begin]) {
                        if (loader_) loader_->wait({job});
                        else job->run();
                        take(*owners[i - begin], *job);
                        job.reset();
                    }
                    drawOne(d);
                    if (d.kind != DrawCommand::Image || shown.count(d.sprite)) continue;
                    bool later = false;
                    for (size_t k = i + 1; k < end && !later; ++k) later = cmds[k].sprite == d.sprite;
                    if (later) continue;
                    for (const std::string& key : {d.sprite, d.sprite + "#full"}) {
                        auto it = textures_.find(key);
                        if (it == textures_.end() || it->second.pending) continue;
                        for (auto& t : it->second.sizes) SDL_DestroyTexture(t.tex);
                        textures_.erase(it);
                    }
                }
            }
        }
        begin = end;
    }
}

void SdlVideo::drawCommands(const std::vector<DrawCommand>& cmds, size_t begin, size_t end, const Box* only) {
    auto meets = [&](size_t i) {
        if (!only) return true;
        const Box& b = boxes_[i];
        return b.x0 < only->x1 && only->x0 < b.x1 && b.y0 < only->y1 && only->y0 < b.y1;
    };
    for (size_t i = begin; i < end;) {
        if (cmds[i].cacheGroup && targets_) {
            size_t j = i;
            bool any = false;
            while (j < end && cmds[j].cacheGroup == cmds[i].cacheGroup) any = meets(j++) || any;
            Layer& l = layers_[cmds[i].cacheGroup];
            if (any && l.tex) {
                SDL_Rect dst{0, 0, l.w, l.h};
                SDL_RenderCopy(renderer_, l.tex, nullptr, &dst);
            } else if (any) {
                for (size_t k = i; k < j; ++k) drawOne(cmds[k]);
            }
            i = j;
        } else {
            if (meets(i)) drawOne(cmds[i]);
            ++i;
        }
    }
}

void SdlVideo::render(const std::vector<DrawCommand>& commands, Color clear) {
    ++frame_;
    layout();
    if (loader_) collectLoaded();
    const size_t n = commands.size();
    const bool layers = targets_;  // cached groups are kept as textures
    {
        std::vector<const DrawCommand*> own;
        for (const DrawCommand& d : commands)
            if (!(layers && d.cacheGroup)) own.push_back(&d);
        prefetch(own);
    }
    const Box whole{0, 0, outW_, outH_};
    boxes_.resize(n);
    sigs_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const DrawCommand& d = commands[i];
        if (layers && d.cacheGroup) {
            // Drawn into its group's texture: known by its place, not by its pictures.
            boxes_[i] = wholeBox(d);
            sigs_[i] = plainSig(d);
            continue;
        }
        boxes_[i] = boxOf(d);
        // Every picture drawn at a size not kept (drawn this frame or not): a size it rests at is made.
        if (d.kind == DrawCommand::Image && !d.sprite.empty()) {
            const int w = int(std::lround(std::fabs(d.size.x) * scale_)), h = int(std::lround(std::fabs(d.size.y) * scale_));
            Picture* pic = picture(d.sprite, !(d.fill == FillMethod::Radial && d.fillAmount < 1));
            if (pic && std::none_of(pic->sizes.begin(), pic->sizes.end(), [&](const Tex& t) { return t.fullW == w && t.fullH == h; }))
                ask(*pic, w, h);
        }
        sigs_[i] = sigOf(d, boxes_[i]);
    }
    size_t split = 0;  // commands below it are drawn from the kept picture of what lies under a whole-window change
    if (!(canvasTex_ || direct_) || fullDamage_ || !(clear == lastClear_) || lastBoxes_.size() != last_.size() || lastSigs_.size() != last_.size()) {
        rects_.assign(1, whole);
    } else {
        changes(last_, lastBoxes_, lastSigs_, commands, n, raw_, changed_);
        // (A cover fades or dims the window; a picture turning over most of it, as the
        // result screen's glow, is no cover: it is drawn where it shows, not over a kept copy.)
        for (size_t i : changed_)
            if (i > 0 && commands[i].rotation == 0 && areaOf(boxes_[i]) * 20 >= areaOf(whole) * 17) {
                split = i;
                break;
            }
        const bool wholeChange = split > 0;
        if (!split) {
            mergeBesideOpaque(commands, n);
            // Most of the window to draw again (a whole-window cover just went away): from
            // what lies under it, kept, when that is still at hand.
            if (rects_.size() == 1 && areaOf(rects_[0]) == areaOf(whole) && belowTex_ && !below_.empty() && below_.size() <= n)
                split = below_.size();
        }
        // A cached group is drawn as one: it lies wholly under the split or over it.
        while (split > 0 && split < n && commands[split].cacheGroup && commands[split - 1].cacheGroup == commands[split].cacheGroup)
            --split;
        // A whole-window change inside the first group (a new sky under everything): nothing
        // lies under it to keep, and the window is drawn whole.
        if (!split && wholeChange) rects_.assign(1, whole);
    }
    if (targets_) updateLayers(commands);
    if (split) {
        paintBelow(commands, split, clear);
        if (belowTex_ && SDL_SetRenderTarget(renderer_, canvasTex_) == 0) {
            SDL_RenderSetClipRect(renderer_, nullptr);
            SDL_RenderCopy(renderer_, belowTex_, nullptr, nullptr);
            drawCommands(commands, split, n, nullptr);
        }
    } else {
        SDL_SetRenderTarget(renderer_, canvasTex_);
        paint(commands, 0, n, rects_, toSdl(clear));
    }
    if (canvasTex_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_RenderCopy(renderer_, canvasTex_, nullptr, nullptr);
    }
    fullDamage_ = redrawWhole_;
    changedSprites_.clear();
    lastBoxes_.swap(boxes_);
    lastSigs_.swap(sigs_);
    evict();
}

void SdlVideo::redrawNextWhole() {
    fullDamage_ = true;
    // What lay under a cover belonged to the last scene.
    below_.clear();
    belowBoxes_.clear();
    belowSigs_.clear();
}

void SdlVideo::drawOne(const DrawCommand& d) {
    if (d.kind == DrawCommand::Image) drawImage(d);
    else if (d.kind == DrawCommand::Text) drawText(d);
}

void SdlVideo::draw(const std::vector<DrawCommand>& commands, Color clear) {
    render(commands, clear);
    SDL_RenderPresent(renderer_);
    last_ = commands;
    lastClear_ = clear;
}

bool SdlVideo::readPixels(std::vector<uint32_t>& out, int& w, int& h) {
    // The frame as it was drawn (the kept canvas), read back before anything is presented.
    if (canvasTex_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_RenderCopy(renderer_, canvasTex_, nullptr, nullptr);
    } else if (direct_) {
        SDL_SetRenderTarget(renderer_, nullptr);
    } else {
        std::vector<DrawCommand> again = last_;
        render(again, lastClear_);
    }
    w = outW_;
    h = outH_;
    out.assign(size_t(w) * size_t(h), 0);
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), w * 4) == 0;
}

bool SdlVideo::screenshot(const std::string& path) {
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    bool ok = readPixels(px, w, h);
    if (ok) {
        // 8-bit RGB without alpha: the screen has no transparency to keep.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
        SDL_Surface* rgb = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0) : nullptr;
        ok = rgb && IMG_SavePNG(rgb, path.c_str()) == 0;
        if (rgb) SDL_FreeSurface(rgb);
        if (s) SDL_FreeSurface(s);
    }
    if (!ok) Log::write("screenshot failed " + path, SDL_GetError());
    else Log::write("screenshot", path);
    return ok;
}

void SdlVideo::dropCaches() {
    releaseAll();
    layout();
}

void SdlVideo::remakeTextures() {
    releaseAll();
    layout();
}

}
