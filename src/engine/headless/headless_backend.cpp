#include "engine/headless/headless_backend.h"
#include <cstdint>
#include <fstream>
#include "engine/log.h"

namespace kiru {

bool HeadlessVideo::screenshot(const std::string& path) {
    Log::write("screenshot skipped (no video)", path);
    return false;
}

Vec2 HeadlessVideo::spriteSize(const std::string& sprite) {
    if (auto it = sizes_.find(sprite); it != sizes_.end()) return it->second;
    Vec2 size;
    if (res_) {
        // Read the PNG header for its size: the 1x picture is the canvas size.
        if (auto file = res_->spriteFile(sprite, false)) {
            std::ifstream in(*file, std::ios::binary);
            unsigned char h[24] = {};
            if (in.read(reinterpret_cast<char*>(h), 24)) {
                auto be = [&](int i) { return uint32_t(h[i]) << 24 | uint32_t(h[i + 1]) << 16 | uint32_t(h[i + 2]) << 8 | h[i + 3]; };
                size = {float(be(16)), float(be(20))};
            }
        }
    }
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
