// Sound: SDL2_mixer 2.6 on SDL2 2.26, clips as chunks on 32 channels and .ogg music streamed.
// On Linux, alsa-lib's error handler is quieted while the device opens (libasound.so.2 through
// dlopen, where it is). Opens sound files by the path the resources give.
#include "engine/sdl/sdl_backend.h"
#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>
#include <cmath>
#include <string>
#include "engine/log.h"

namespace kiru {

namespace {
constexpr int kChannels = 32;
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
    if (auto file = res_.audioFile(clip)) {
        c = Mix_LoadWAV(file->c_str());
        if (!c) Log::write("cannot load sound " + *file, Mix_GetError());
    } else {
        Log::write("no sound", clip);
    }
    chunks_[clip] = c;
    return c;
}

Mix_Music* SdlAudio::music(const std::string& file) {
    if (auto it = music_.find(file); it != music_.end()) return it->second;
    Mix_Music* m = Mix_LoadMUS(file.c_str());
    if (!m) Log::write("cannot load music " + file, Mix_GetError());
    music_[file] = m;
    return m;
}

void SdlAudio::play(int voice, const std::string& clip, float volume, bool loop) {
    if (!open_) return;
    const int ch = channelOf(voice);
    auto file = res_.audioFile(clip);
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
