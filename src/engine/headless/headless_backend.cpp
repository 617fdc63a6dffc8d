#include "engine/headless/headless_backend.h"
#include <cstdint>
#include "engine/log.h"

namespace kiru {

bool HeadlessVideo::screenshot(const std::string& path) {
    Log::write("screenshot skipped (no video)", path);
    return false;
}

namespace {
uint32_t be32(const unsigned char* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// The size in a PNG's IHDR or a JPEG's first start-of-frame marker; {0,0} when there is none.
Vec2 pictureSize(const std::string& bytes) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    if (n >= 24 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0 && bytes.compare(12, 4, "IHDR") == 0)
        return {float(be32(b + 16)), float(be32(b + 20))};
    if (n < 4 || b[0] != 0xFF || b[1] != 0xD8) return {};
    size_t i = 2;
    while (i + 9 < n) {
        if (b[i] != 0xFF) return {};
        const unsigned char marker = b[i + 1];
        const size_t len = size_t(b[i + 2]) << 8 | b[i + 3];
        const bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (sof) return {float(b[i + 7] << 8 | b[i + 8]), float(b[i + 5] << 8 | b[i + 6])};
        if (len < 2) return {};
        i += 2 + len;
    }
    return {};
}
}

bool HeadlessVideo::addPicture(const std::string& name, const std::string& bytes) {
    Vec2 size = pictureSize(bytes);
    if (size.x <= 0 || size.y <= 0) {
        Log::write("picture does not decode", name);
        return false;
    }
    pictures_[name] = size;
    sizes_.erase(name);
    return true;
}

Vec2 HeadlessVideo::spriteSize(const std::string& sprite) {
    if (auto it = pictures_.find(sprite); it != pictures_.end()) return it->second;
    if (auto it = sizes_.find(sprite); it != sizes_.end()) return it->second;
    Vec2 size;
    if (res_) size = res_->spriteSize(sprite).value_or(Vec2{});
    sizes_[sprite] = size;
    return size;
}

void HeadlessAudio::play(int voice, const std::string& clip, float volume, bool loop) {
    Event e{"play", voice, clip, volume, loop};
    events.push_back(e);
    playing[voice] = e;
}

void HeadlessAudio::stop(int voice) {
    if (playing.erase(voice)) events.push_back({"stop", voice, "", 0, false});
}

void HeadlessAudio::setVolume(int voice, float volume) {
    events.push_back({"volume", voice, "", volume, false});
    if (auto it = playing.find(voice); it != playing.end()) it->second.volume = volume;
}

bool HeadlessAudio::isPlaying(int voice) const { return playing.count(voice) > 0; }

}
