// The picture cache: PNG and JPEG decoded (their headers checked first), resampled to the
// sizes they are drawn at on worker threads, kept as textures and let go when unused.
// Assumes SDL2 2.26 with SDL_image 2.6 and std::thread. Every picture is decoded from
// memory (IMG_LoadTyped_RW on SDL_RWFromConstMem): an asset's bytes are read through the
// platform port on the calling thread, so a worker never touches files (nor, on a phone,
// the Java side); downloaded pictures come as bytes already.
#include "engine/sdl/sdl_internal.h"
#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>
#include "engine/log.h"
#include "engine/picture_header.h"
#include "engine/resample.h"

namespace kiru {

namespace {
// A picture decoded from memory: only PNG and JPEG (or, with `only`, that one format), and
// only when its header claims a size the game decodes, checked before a pixel is made.
// (Errors come back in `error`, not through SDL_SetError: its per-thread text is never
// freed on the decoding workers, which are not SDL's threads.)
SDL_Surface* decodePicture(const std::string& bytes, std::string& error, const char* only = nullptr) {
    std::string format, why;
    long long w = 0, h = 0;
    if (!pictureHeader(bytes, format, w, h)) { error = "not a PNG or JPEG picture"; return nullptr; }
    if (only && format != only) { error = "the file holds a " + format + " picture, not what its name says"; return nullptr; }
    if (!pictureSizeAllowed(w, h, why)) { error = why; return nullptr; }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_Surface* s = rw ? IMG_LoadTyped_RW(rw, 1, format == "png" ? "PNG" : "JPG") : nullptr;
    if (!s) error = IMG_GetError();
    // The decoder's own reading of the size must agree with the header that was checked.
    if (s && (s->w != w || s->h != h)) {
        SDL_FreeSurface(s);
        error = "the picture's size is not the one its header claims";
        return nullptr;
    }
    return s;
}

// The format a picture asset's name says (an asset is decoded only as that one).
const char* formatOfName(const std::string& file) {
    const bool jpegName = file.size() > 4 && (file.compare(file.size() - 4, 4, ".jpg") == 0 ||
                                              (file.size() > 5 && file.compare(file.size() - 5, 5, ".jpeg") == 0));
    return jpegName ? "jpeg" : "png";
}

// The decoded surface as the resampler reads it, in place where SDL_image's layout allows
// (8-bit with a palette, 32-bit with alpha in either byte order), else converted once.
struct Decoded {
    SDL_Surface* surface = nullptr;
    PixelSource source;
    uint32_t palette[256] = {};
    explicit Decoded(SDL_Surface* s) : surface(s) {
        const Uint32 f = s->format->format;
        const bool keyed = SDL_HasColorKey(s) == SDL_TRUE;
        if (!keyed && f == SDL_PIXELFORMAT_INDEX8 && s->format->palette) {
            const SDL_Palette* p = s->format->palette;
            for (int i = 0; i < p->ncolors && i < 256; ++i) {
                const SDL_Color& c = p->colors[i];
                palette[i] = Uint32(c.a) << 24 | Uint32(c.r) << 16 | Uint32(c.g) << 8 | c.b;
            }
            source.format = PixelSource::Indexed8;
            source.palette = palette;
        } else if (!keyed && f == SDL_PIXELFORMAT_ARGB8888) {
            source.format = PixelSource::Argb8888;
        } else if (!keyed && f == SDL_PIXELFORMAT_ABGR8888) {
            source.format = PixelSource::Abgr8888;
        } else if (SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0)) {
            SDL_FreeSurface(s);
            surface = c;
            source.format = PixelSource::Argb8888;
        }
        SDL_LockSurface(surface);
        source.pixels = static_cast<const uint8_t*>(surface->pixels);
        source.w = surface->w;
        source.h = surface->h;
        source.pitch = surface->pitch;
    }
    ~Decoded() {
        SDL_UnlockSurface(surface);
        SDL_FreeSurface(surface);
    }
    Decoded(const Decoded&) = delete;
    Decoded& operator=(const Decoded&) = delete;
};

// The largest rectangle of wholly opaque pixels (0 x 0 when there is none worth keeping):
// what lies under it need not be drawn again while the picture stays in front. Row by row,
// how many opaque pixels stand above each column, and the widest-tallest rectangle under
// that skyline, found with a stack.
SDL_Rect solidRect(const SDL_Surface* s) {
    SDL_Rect best{};
    const int w = s->w, h = s->h;
    if (w < 32 || h < 32) return best;
    std::vector<int> up(size_t(w) + 1, 0), stack;
    stack.reserve(size_t(w) + 1);
    long bestArea = 0;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch));
        for (int x = 0; x < w; ++x) up[size_t(x)] = (row[x] >> 24) == 255 ? up[size_t(x)] + 1 : 0;
        stack.clear();
        for (int x = 0; x <= w; ++x) {
            const int hx = x < w ? up[size_t(x)] : 0;
            while (!stack.empty() && up[size_t(stack.back())] >= hx) {
                const int top = up[size_t(stack.back())];
                stack.pop_back();
                const int left = stack.empty() ? 0 : stack.back() + 1;
                const long area = long(top) * (x - left);
                if (area > bestArea) {
                    bestArea = area;
                    best = {left, y + 1 - top, x - left, top};
                }
            }
            stack.push_back(x);
        }
    }
    return best;
}

Prepared cutToSize(const Decoded& d, int w, int h, bool trimmed) {
    Prepared p;
    const ResamplePlan plan = planResample(d.source, w, h, trimmed);
    p.fullW = plan.fullW;
    p.fullH = plan.fullH;
    p.tx = plan.x;
    p.ty = plan.y;
    p.opaque = plan.opaque;
    if (plan.w <= 0 || plan.h <= 0) return p;
    // A picture without transparency loses its alpha channel: SDL copies it plainly, and
    // fades it with its fast blend for a picture that has one alpha for all its pixels.
    p.surface = SDL_CreateRGBSurfaceWithFormat(0, plan.w, plan.h, 32, plan.opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888);
    if (!p.surface) return p;
    runResample(d.source, plan, static_cast<uint32_t*>(p.surface->pixels), p.surface->pitch);
    p.solid = plan.opaque ? SDL_Rect{0, 0, plan.w, plan.h} : solidRect(p.surface);
    return p;
}
}

// Decodes the picture and makes it ready at every size asked for.
void SdlVideo::Job::run() {
    if (!bytes) { error = file + " cannot be read"; return; }
    // An asset decodes only as the format its name says, within the same limits as downloads.
    SDL_Surface* loaded = decodePicture(*bytes, error, file.empty() ? nullptr : formatOfName(file));
    if (!loaded) { if (error.empty()) error = "the picture does not decode"; return; }
    Decoded decoded(loaded);
    if (!decoded.source.pixels) { error = SDL_GetError(); return; }
    for (auto [w, h] : sizes) out.push_back(cutToSize(decoded, w, h, trimmed));
}

// ---------------------------------------------------------------- pictures

bool SdlVideo::addPicture(const std::string& name, const std::string& bytes) {
    std::string why;
    SDL_Surface* probe = decodePicture(bytes, why);
    if (!probe) {
        Log::write("picture does not decode", name + " : " + why);
        return false;
    }
    sizes_[name] = {float(probe->w), float(probe->h)};
    SDL_FreeSurface(probe);
    downloads_[name] = bytes;
    // Forget what was made of an earlier picture of that name.
    for (const std::string& key : {name, name + "#full"}) {
        if (auto it = textures_.find(key); it != textures_.end()) {
            for (auto& t : it->second.sizes) if (t.tex) SDL_DestroyTexture(t.tex);
            textures_.erase(it);
        }
        for (auto& job : loading_) if (job->key == key) job->stale = true;
    }
    changedSprites_.insert(name);
    return true;
}

Vec2 SdlVideo::pictureSize(const std::string& sprite) {
    if (auto it = sizes_.find(sprite); it != sizes_.end()) return it->second;
    Vec2 size = res_.spriteSize(sprite).value_or(Vec2{});
    sizes_[sprite] = size;
    return size;
}

Vec2 SdlVideo::spriteSize(const std::string& sprite) { return pictureSize(sprite); }

std::shared_ptr<SdlVideo::Job> SdlVideo::makeJob(Picture& pic, std::vector<std::pair<int, int>> sizes) {
    auto job = std::make_shared<Job>();
    job->key = pic.trimmed ? pic.sprite : pic.sprite + "#full";
    job->trimmed = pic.trimmed;
    job->sizes = std::move(sizes);
    if (auto d = downloads_.find(pic.sprite); d != downloads_.end()) {
        job->bytes = std::make_shared<const std::string>(d->second);
        const Vec2 size = pictureSize(pic.sprite);
        job->pixels = long(size.x) * long(size.y);
        return job;
    }
    // The double-size file for any size above the canvas size: pictures are only ever made smaller.
    const Vec2 canvas = pictureSize(pic.sprite);
    bool hi = false;
    for (auto [w, h] : job->sizes) hi = hi || w > canvas.x * 1.01f || h > canvas.y * 1.01f;
    if (auto file = res_.spriteAsset(pic.sprite, hi)) {
        job->file = *file;
        if (auto bytes = res_.read(*file)) job->bytes = std::make_shared<const std::string>(std::move(*bytes));
        if (auto size = res_.pictureSize(*file)) job->pixels = long(size->x) * long(size->y);
        return job;
    }
    return nullptr;
}

void SdlVideo::adopt(Picture& pic, Job& job) {
    if (!job.error.empty()) {
        Log::write("cannot load picture " + (job.file.empty() ? pic.sprite : job.file), job.error);
        if (pic.sizes.empty()) pic.missing = true;
    }
    for (auto& p : job.out) {
        if (!p.surface) continue;
        Tex t;
        t.tex = SDL_CreateTextureFromSurface(renderer_, p.surface);
        t.w = p.surface->w;
        t.h = p.surface->h;
        t.fullW = p.fullW;
        t.fullH = p.fullH;
        t.tx = p.tx;
        t.ty = p.ty;
        t.opaque = p.opaque;
        t.solid = {p.solid.x, p.solid.y, p.solid.w, p.solid.h};
        t.lastUsed = frame_;
        if (!t.tex) continue;
        bool kept = false;
        for (auto& old : pic.sizes)
            if (old.fullW == t.fullW && old.fullH == t.fullH) {
                SDL_DestroyTexture(old.tex);
                old = t;
                kept = true;
            }
        if (!kept) pic.sizes.push_back(t);
    }
    if (pic.sizes.empty() && job.error.empty()) pic.missing = true;
}

void SdlVideo::take(Picture& pic, Job& job) {
    adopt(pic, job);
    // The texture holds the pixels now.
    for (auto& p : job.out)
        if (p.surface) {
            SDL_FreeSurface(p.surface);
            p.surface = nullptr;
        }
    if (loader_) loader_->release(job);
}

SdlVideo::Picture* SdlVideo::picture(const std::string& sprite, bool trimmed) {
    const std::string key = trimmed ? sprite : sprite + "#full";
    auto it = textures_.find(key);
    if (it == textures_.end()) {
        // Not drawn before (the frame's own pictures were decoded together, ahead): now, here.
        Picture& pic = textures_[key];
        pic.sprite = sprite;
        pic.trimmed = trimmed;
        const Vec2 c = pictureSize(sprite);
        if (auto job = makeJob(pic, {{std::max(1, int(std::lround(c.x * scale_))), std::max(1, int(std::lround(c.y * scale_)))}})) {
            job->run();
            adopt(pic, *job);
        } else {
            Log::write("no picture", sprite);
            pic.missing = true;
        }
        return pic.missing ? nullptr : &pic;
    }
    if (it->second.preparing) settle(it->second);
    return it->second.missing || it->second.sizes.empty() ? nullptr : &it->second;
}

void SdlVideo::preparePictures(const std::vector<std::pair<std::string, Vec2>>& pictures) {
    // Decoded on the workers behind whatever else they do, while the cover closes; the
    // new scene's first frame finds them made (or waits for the few still being made).
    if (!loader_) return;
    for (const auto& [sprite, size] : pictures) {
        if (sprite.empty() || textures_.count(sprite)) continue;
        const Vec2 c = pictureSize(sprite);
        if (c.x <= 0 || c.y <= 0) continue;
        Picture& pic = textures_[sprite];
        pic.sprite = sprite;
        std::vector<std::pair<int, int>> sizes{{std::max(1, int(std::lround(c.x * scale_))), std::max(1, int(std::lround(c.y * scale_)))}};
        const int w = int(std::lround(std::fabs(size.x) * scale_)), h = int(std::lround(std::fabs(size.y) * scale_));
        if (w > 1 && h > 1 && w <= 4 * outW_ && h <= 4 * outH_ && (w != sizes[0].first || h != sizes[0].second)) sizes.push_back({w, h});
        auto job = makeJob(pic, sizes);
        if (!job) {
            textures_.erase(sprite);
            continue;
        }
        pic.pending = true;
        pic.madeAhead = true;
        pic.preparing = job;
        preparing_.push_back(sprite);
        loader_->submit(job, false);
    }
}

void SdlVideo::settle(Picture& pic) {
    // A picture made ahead, taken into use now: waited for if it is still being made.
    auto job = std::move(pic.preparing);
    pic.preparing.reset();
    if (!job) return;
    loader_->wait({job});
    take(pic, *job);
    pic.pending = false;
    preparing_.erase(std::remove(preparing_.begin(), preparing_.end(), job->key), preparing_.end());
}

void SdlVideo::prefetch(const std::vector<const DrawCommand*>& commands) {
    // Every picture this frame shows for the first time, decoded at once on the workers.
    std::vector<std::shared_ptr<Job>> batch;
    std::vector<Picture*> owners;
    std::vector<bool> ahead;  // made ahead for this scene, not here
    for (const DrawCommand* each : commands) {
        const DrawCommand& d = *each;
        if (d.kind != DrawCommand::Image || d.sprite.empty()) continue;
        const bool trimmed = !(d.fill == FillMethod::Radial && d.fillAmount < 1);
        const std::string key = trimmed ? d.sprite : d.sprite + "#full";
        if (auto it = textures_.find(key); it != textures_.end()) {
            Picture& pic = it->second;
            if (!pic.madeAhead) continue;
            // Made ahead at a size guessed from the scene (still being made, or taken in
            // already): the size this frame draws it at is made too when the guess missed
            // it, as for any picture drawn the first time.
            pic.madeAhead = false;
            const int w = int(std::lround(std::fabs(d.size.x) * scale_)), h = int(std::lround(std::fabs(d.size.y) * scale_));
            bool has = std::any_of(pic.sizes.begin(), pic.sizes.end(), [&](const Tex& t) { return t.fullW == w && t.fullH == h; });
            if (auto job = pic.preparing) {
                batch.push_back(job);
                owners.push_back(&pic);
                ahead.push_back(true);
                pic.preparing.reset();
                has = has || std::any_of(job->sizes.begin(), job->sizes.end(), [&](auto s) { return s.first == w && s.second == h; });
            }
            if (w > 0 && h > 0 && !has)
                if (auto more = makeJob(pic, {{w, h}})) {
                    batch.push_back(more);
                    owners.push_back(&pic);
                    ahead.push_back(false);
                }
            continue;
        }
        Picture& pic = textures_[key];
        pic.sprite = d.sprite;
        pic.trimmed = trimmed;
        const Vec2 c = pictureSize(d.sprite);
        std::vector<std::pair<int, int>> sizes{{std::max(1, int(std::lround(c.x * scale_))), std::max(1, int(std::lround(c.y * scale_)))}};
        // Where it is first drawn at another size, that size too, from the same decoding.
        const int w = int(std::lround(std::fabs(d.size.x) * scale_)), h = int(std::lround(std::fabs(d.size.y) * scale_));
        if (w > 0 && h > 0 && (w != sizes[0].first || h != sizes[0].second)) sizes.push_back({w, h});
        auto job = makeJob(pic, sizes);
        if (!job) {
            Log::write("no picture", d.sprite);
            pic.missing = true;
            continue;
        }
        batch.push_back(job);
        owners.push_back(&pic);
        ahead.push_back(false);
    }
    if (batch.empty()) return;
    // Those made ahead are on the workers already (or done); the rest go to the front.
    std::vector<std::shared_ptr<Job>> fresh;
    for (size_t i = 0; i < batch.size(); ++i)
        if (ahead[i]) {
            owners[i]->pending = false;
            preparing_.erase(std::remove(preparing_.begin(), preparing_.end(), batch[i]->key), preparing_.end());
        } else {
            fresh.push_back(batch[i]);
        }
    if (!loader_ || (fresh.size() == 1 && fresh.size() == batch.size())) {
        for (auto& job : fresh) job->run();
    } else {
        for (auto& job : fresh) loader_->submit(job, true);
        loader_->wait(batch);
    }
    for (size_t i = 0; i < batch.size(); ++i) take(*owners[i], *batch[i]);
}

void SdlVideo::collectLoaded() {
    // Pictures made ahead for the next scene are taken as they are done (never waited for here).
    for (size_t i = 0; i < preparing_.size();) {
        auto it = textures_.find(preparing_[i]);
        if (it == textures_.end() || !it->second.preparing) {
            preparing_.erase(preparing_.begin() + long(i));
            continue;
        }
        if (!loader_->done(*it->second.preparing)) {
            ++i;
            continue;
        }
        settle(it->second);  // takes it off the list
    }
    // A size asked for is taken into use two frames later, waited for if need be (it
    // seldom is): the same frames show it on every run, so scripted screenshots repeat.
    for (auto it = loading_.begin(); it != loading_.end();) {
        Job& job = **it;
        if (frame_ < job.due) { ++it; continue; }
        loader_->wait({*it});
        if (!job.stale) {
            if (auto p = textures_.find(job.key); p != textures_.end()) {
                take(p->second, job);
                p->second.pending = false;
                changedSprites_.insert(p->second.sprite);
            }
        }
        loader_->release(job);
        it = loading_.erase(it);
    }
}

void SdlVideo::ask(Picture& pic, int w, int h) {
    // A size that holds for a few frames is where the picture rests: make it, off the main thread.
    constexpr int kRestFrames = 6;
    if (w < 2 || h < 2 || w > 4 * outW_ || h > 4 * outH_ || !loader_) return;
    Ask* a = nullptr;
    for (auto& x : pic.asks) if (x.w == w && x.h == h) a = &x;
    if (!a) {
        pic.asks.erase(std::remove_if(pic.asks.begin(), pic.asks.end(), [&](const Ask& x) { return x.frame + 2 < frame_; }),
                       pic.asks.end());
        pic.asks.push_back({w, h, frame_, 0});
        a = &pic.asks.back();
    }
    if (a->frame == frame_ && a->streak > 0) return;  // asked already this frame
    a->streak = a->frame + 1 >= frame_ ? a->streak + 1 : 1;
    a->frame = frame_;
    if (a->streak < kRestFrames || pic.pending) return;
    if (auto job = makeJob(pic, {{w, h}})) {
        pic.pending = true;
        pic.asks.clear();
        job->due = frame_ + 2;
        loading_.push_back(job);
        loader_->submit(job, false);
    }
}

void SdlVideo::evict() {
    // What the scene no longer shows goes: pictures after 15 s (big ones after 2 s), texts and
    // layers after 2 s.
    constexpr uint64_t kPictureFrames = 900, kBigPictureFrames = 120, kTextFrames = 120, kLayerFrames = 120;
    if (frame_ % 60 != 0) return;
    for (auto it = textures_.begin(); it != textures_.end();) {
        Picture& p = it->second;
        p.sizes.erase(std::remove_if(p.sizes.begin(), p.sizes.end(),
                                     [&](Tex& t) {
                                         // Big pictures (backdrops, panels) go sooner.
                                         const bool big = long(t.w) * t.h >= 512 * 1024;
                                         if (t.lastUsed + (big ? kBigPictureFrames : kPictureFrames) >= frame_) return false;
                                         SDL_DestroyTexture(t.tex);
                                         return true;
                                     }),
                      p.sizes.end());
        if (p.sizes.empty() && !p.pending && !p.missing) it = textures_.erase(it);
        else ++it;
    }
    for (auto it = textAsks_.begin(); it != textAsks_.end();) {
        if (it->second.frame + 2 < frame_) it = textAsks_.erase(it);
        else ++it;
    }
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (it->second.lastUsed + kTextFrames < frame_) {
            SDL_DestroyTexture(it->second.tex.tex);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
    if (belowTex_ && belowUsed_ + kLayerFrames < frame_) {
        SDL_DestroyTexture(belowTex_);
        belowTex_ = nullptr;
        below_.clear();
    }
    for (auto it = turned_.begin(); it != turned_.end();) {
        if (it->second.lastUsed + kBigPictureFrames < frame_) {
            dropTurned(it->second);
            it = turned_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = layers_.begin(); it != layers_.end();) {
        if (it->second.lastUsed + kLayerFrames < frame_) {
            SDL_DestroyTexture(it->second.tex);
            it = layers_.erase(it);
        } else {
            ++it;
        }
    }
}

}
