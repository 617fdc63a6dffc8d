// Sound: SDL2_mixer 2.6 on SDL2 2.26, clips as chunks on 32 channels and .ogg music streamed.
// On Linux, alsa-lib's error handler is quieted while the device opens (libasound.so.2 through
// dlopen, where it is). Sounds are decoded from their bytes, read through the platform port
// (Mix_LoadWAV_RW); music plays from the port's stream of the asset, kept open while the
// song is loaded (Mix_LoadMUS_RW on an SDL_RWops over the AssetStream).
#include "engine/sdl/sdl_backend.h"
#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>
#include <cmath>
#include <memory>
#include <string>
#include "engine/log.h"

namespace kiru {

namespace {
constexpr int kChannels = 32;

// An SDL_RWops reading the port's stream of an asset; closing it ends the stream.
AssetStream* streamOf(SDL_RWops* rw) { return static_cast<AssetStream*>(rw->hidden.unknown.data1); }
SDL_RWops* rwopsOf(std::unique_ptr<AssetStream> stream) {
    if (!stream) return nullptr;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = stream.release();
    rw->size = [](SDL_RWops* r) -> Sint64 { return streamOf(r)->size(); };
    rw->seek = [](SDL_RWops* r, Sint64 offset, int whence) -> Sint64 {
        return streamOf(r)->seek(offset, whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? 1 : 2);
    };
    rw->read = [](SDL_RWops* r, void* buf, size_t size, size_t n) -> size_t {
        if (size == 0 || n == 0) return 0;
        // Whole objects only, as SDL's own RWops count them.
        size_t want = size * n, got = 0;
        char* p = static_cast<char*>(buf);
        while (got < want) {
            size_t k = streamOf(r)->read(p + got, want - got);
            if (k == 0) break;
            got += k;
        }
        return got / size;
    };
    rw->write = [](SDL_RWops*, const void*, size_t, size_t) -> size_t { return 0; };
    rw->close = [](SDL_RWops* r) -> int {
        delete streamOf(r);
        SDL_FreeRW(r);
        return 0;
    };
    return rw;
}
}

SdlAudio::~SdlAudio() {
    if (open_) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (auto& [_, m] : music_) if (m) Mix_FreeMusic(m);
        for (auto& [_, c] : chunks_) if (c) Mix_FreeChunk(c);
        Mix_CloseAudio();
        Mix_Quit();
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

namespace {
// alsa-lib writes every step of a failed device open to stderr through its own error
// handler (nine lines when the machine has no sound card); SDL does not set one. While the
// device opens, a silent handler is set in the same libasound that SDL loads, and SDL's own
// one-line reason stands for them.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
void alsaQuiet(const char*, int, const char*, int, const char*, ...) {}
class QuietAlsa {
public:
    QuietAlsa() {
        const char* driver = SDL_getenv("SDL_AUDIODRIVER");
        if (driver && *driver && std::string(driver) != "alsa") return;
        lib_ = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (lib_) set_ = reinterpret_cast<int (*)(AlsaErrorHandler)>(dlsym(lib_, "snd_lib_error_set_handler"));
        if (set_) set_(alsaQuiet);
    }
    ~QuietAlsa() {
        if (set_) set_(nullptr);  // alsa-lib's own handler again, for later troubles
        if (lib_) dlclose(lib_);
    }
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

private:
    void* lib_ = nullptr;
    int (*set_)(AlsaErrorHandler) = nullptr;
};
}

bool SdlAudio::open(std::string& error) {
    QuietAlsa quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) { error = SDL_GetError(); return false; }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) { error = Mix_GetError(); return false; }
    Mix_AllocateChannels(kChannels);
    open_ = true;
    return true;
}

int SdlAudio::channelOf(int voice) const { return (voice - 1 + kChannels) % kChannels; }

Mix_Chunk* SdlAudio::chunk(const std::string& clip) {
    if (auto it = chunks_.find(clip); it != chunks_.end()) return it->second;
    Mix_Chunk* c = nullptr;
    if (auto file = res_.soundAsset(clip)) {
        // Decoded whole at once: the bytes are needed only while it loads.
        if (auto bytes = res_.read(*file)) c = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), int(bytes->size())), 1);
        if (!c) Log::write("cannot load sound " + *file, Mix_GetError());
    } else {
        Log::write("no sound", clip);
    }
    chunks_[clip] = c;
    return c;
}

Mix_Music* SdlAudio::music(const std::string& file) {
    if (auto it = music_.find(file); it != music_.end()) return it->second;
    // The stream stays open inside the music, which reads it as it plays, and closes it when freed.
    SDL_RWops* rw = rwopsOf(res_.port().openAsset(file));
    Mix_Music* m = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
    if (!m) Log::write("cannot load music " + file, rw ? Mix_GetError() : "cannot be opened");
    music_[file] = m;
    return m;
}

void SdlAudio::play(int voice, const std::string& clip, float volume, bool loop) {
    if (!open_) return;
    const int ch = channelOf(voice);
    auto file = res_.soundAsset(clip);
    // Music (the .ogg clips) is streamed, decoded a little at a time as it plays: decoding
    // a whole song before its first note would hold up the scene and keep megabytes of
    // samples. SDL_mixer streams one at a time, so a new song replaces the one playing.
    if (file && file->size() > 4 && file->compare(file->size() - 4, 4, ".ogg") == 0) {
        Mix_Music* m = music(*file);
        if (!m) return;
        Mix_HaltChannel(ch);
        musicVoice_ = voice;
        Mix_VolumeMusic(int(std::lround(volume * MIX_MAX_VOLUME)));
        if (Mix_PlayMusic(m, loop ? -1 : 1) != 0) Log::write("cannot play music " + *file, Mix_GetError());
        return;
    }
    if (voice == musicVoice_) {
        Mix_HaltMusic();
        musicVoice_ = 0;
    }
    Mix_Chunk* c = chunk(clip);
    if (!c) return;
    Mix_Volume(ch, int(std::lround(volume * MIX_MAX_VOLUME)));
    Mix_PlayChannel(ch, c, loop ? -1 : 0);
}

void SdlAudio::stop(int voice) {
    if (!open_) return;
    if (voice == musicVoice_) {
        Mix_HaltMusic();
        musicVoice_ = 0;
    }
    Mix_HaltChannel(channelOf(voice));
}
void SdlAudio::setVolume(int voice, float volume) {
    if (!open_) return;
    const int v = int(std::lround(volume * MIX_MAX_VOLUME));
    if (voice == musicVoice_) Mix_VolumeMusic(v);
    else Mix_Volume(channelOf(voice), v);
}
bool SdlAudio::isPlaying(int voice) const {
    if (!open_) return false;
    if (voice == musicVoice_) return Mix_PlayingMusic() != 0;
    return Mix_Playing(channelOf(voice)) != 0;
}
void SdlAudio::pauseAll(bool paused) {
    if (!open_) return;
    if (paused) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

}
