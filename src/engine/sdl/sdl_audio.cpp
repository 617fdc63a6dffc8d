// Sound: SDL2_mixer 2.6 on SDL2 2.26, clips as chunks on 32 channels and .ogg music streamed.
// SDL2_mixer is loaded (dlopen) and the device opened after the first frame is drawn, not at
// start: Debian's SDL2_mixer brings some fifty libraries with it (fluidsynth, its MIDI and
// module players...), none of them needed for the game's first frame. A song asked for
// before that starts once the sound is open.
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
#include <type_traits>
#include "engine/log.h"

namespace kiru {

namespace {
constexpr int kChannels = 32;

// SDL2_mixer's functions, from the library loaded after the first frame.
struct Mixer {
    decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&::Mix_FreeMusic) FreeMusic = nullptr;
    decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&::Mix_HaltMusic) HaltMusic = nullptr;
    decltype(&::Mix_Init) Init = nullptr;
    decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&::Mix_Pause) Pause = nullptr;
    decltype(&::Mix_PauseMusic) PauseMusic = nullptr;
    decltype(&::Mix_PlayMusic) PlayMusic = nullptr;
    decltype(&::Mix_Playing) Playing = nullptr;
    decltype(&::Mix_PlayingMusic) PlayingMusic = nullptr;
    decltype(&::Mix_Quit) Quit = nullptr;
    decltype(&::Mix_Resume) Resume = nullptr;
    decltype(&::Mix_ResumeMusic) ResumeMusic = nullptr;
    decltype(&::Mix_Volume) Volume = nullptr;
    decltype(&::Mix_VolumeMusic) VolumeMusic = nullptr;
    decltype(&::Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&::Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&::Mix_LoadMUS_RW) LoadMUS_RW = nullptr;
};
Mixer mix;

// Loads SDL2_mixer once; false with the reason when it cannot be had.
bool loadMixer(std::string& error) {
    static void* lib = nullptr;
    if (lib) return true;
#ifdef __ANDROID__
    const char* name = "libSDL2_mixer.so";
#else
    const char* name = "libSDL2_mixer-2.0.so.0";
#endif
    void* l = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!l) {
        const char* why = dlerror();
        error = "cannot load ";
        error += name;
        if (why) error.append(": ").append(why);
        return false;
    }
    Mixer m;
    bool all = true;
    auto load = [&](auto& fn, const char* symbol) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(l, symbol));
        all = all && fn;
    };
    load(m.AllocateChannels, "Mix_AllocateChannels");
    load(m.CloseAudio, "Mix_CloseAudio");
    load(m.FreeChunk, "Mix_FreeChunk");
    load(m.FreeMusic, "Mix_FreeMusic");
    load(m.HaltChannel, "Mix_HaltChannel");
    load(m.HaltMusic, "Mix_HaltMusic");
    load(m.Init, "Mix_Init");
    load(m.OpenAudio, "Mix_OpenAudio");
    load(m.Pause, "Mix_Pause");
    load(m.PauseMusic, "Mix_PauseMusic");
    load(m.PlayMusic, "Mix_PlayMusic");
    load(m.Playing, "Mix_Playing");
    load(m.PlayingMusic, "Mix_PlayingMusic");
    load(m.Quit, "Mix_Quit");
    load(m.Resume, "Mix_Resume");
    load(m.ResumeMusic, "Mix_ResumeMusic");
    load(m.Volume, "Mix_Volume");
    load(m.VolumeMusic, "Mix_VolumeMusic");
    load(m.PlayChannelTimed, "Mix_PlayChannelTimed");
    load(m.LoadWAV_RW, "Mix_LoadWAV_RW");
    load(m.LoadMUS_RW, "Mix_LoadMUS_RW");
    if (!all) {
        dlclose(l);
        error = name;
        error += " lacks a function the game needs";
        return false;
    }
    mix = m;
    lib = l;
    std::string loaded = name;
    loaded += " loaded";
    Log::write("sound", loaded);
    return true;
}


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
        mix.HaltChannel(-1);
        mix.HaltMusic();
        for (auto& [_, m] : music_) if (m) mix.FreeMusic(m);
        for (auto& [_, c] : chunks_) if (c) mix.FreeChunk(c);
        mix.CloseAudio();
        mix.Quit();
    }
    if (inited_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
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
    // The device is opened by start(), after the first frame.
    (void)error;
    wanted_ = true;
    return true;
}

bool SdlAudio::start(std::string& error) {
    if (!wanted_ || open_ || failed_) return open_;
    failed_ = true;
    if (!loadMixer(error)) return false;
    QuietAlsa quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) { error = SDL_GetError(); return false; }
    inited_ = true;
    mix.Init(MIX_INIT_OGG);
    if (mix.OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) { error = SDL_GetError(); return false; }
    mix.AllocateChannels(kChannels);
    open_ = true;
    failed_ = false;
    Log::write("sound", "open");
    // The song asked for while the sound was not open yet.
    if (waiting_.voice) {
        const Waiting w = waiting_;
        waiting_ = {};
        play(w.voice, w.clip, w.volume, w.loop);
        if (w.paused) pauseAll(true);
    }
    return true;
}

int SdlAudio::channelOf(int voice) const { return (voice - 1 + kChannels) % kChannels; }

Mix_Chunk* SdlAudio::chunk(const std::string& clip) {
    if (auto it = chunks_.find(clip); it != chunks_.end()) return it->second;
    Mix_Chunk* c = nullptr;
    if (auto file = res_.soundAsset(clip)) {
        // Decoded whole at once: the bytes are needed only while it loads.
        if (auto bytes = res_.read(*file)) c = mix.LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), int(bytes->size())), 1);
        if (!c) Log::write("cannot load sound " + *file, SDL_GetError());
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
    Mix_Music* m = rw ? mix.LoadMUS_RW(rw, 1) : nullptr;
    if (!m) Log::write("cannot load music " + file, rw ? SDL_GetError() : "cannot be opened");
    music_[file] = m;
    return m;
}

void SdlAudio::play(int voice, const std::string& clip, float volume, bool loop) {
    if (!open_) {
        // Before the sound opens: a song is kept to start then, a short sound is let go.
        auto file = res_.soundAsset(clip);
        if (wanted_ && !failed_ && file && file->size() > 4 && file->compare(file->size() - 4, 4, ".ogg") == 0)
            waiting_ = {voice, clip, volume, loop, waiting_.paused};
        else if (waiting_.voice == voice)
            waiting_.voice = 0;
        return;
    }
    const int ch = channelOf(voice);
    auto file = res_.soundAsset(clip);
    // Music (the .ogg clips) is streamed, decoded a little at a time as it plays: decoding
    // a whole song before its first note would hold up the scene and keep megabytes of
    // samples. SDL_mixer streams one at a time, so a new song replaces the one playing.
    if (file && file->size() > 4 && file->compare(file->size() - 4, 4, ".ogg") == 0) {
        Mix_Music* m = music(*file);
        if (!m) return;
        mix.HaltChannel(ch);
        musicVoice_ = voice;
        mix.VolumeMusic(int(std::lround(volume * MIX_MAX_VOLUME)));
        if (mix.PlayMusic(m, loop ? -1 : 1) != 0) Log::write("cannot play music " + *file, SDL_GetError());
        return;
    }
    if (voice == musicVoice_) {
        mix.HaltMusic();
        musicVoice_ = 0;
    }
    Mix_Chunk* c = chunk(clip);
    if (!c) return;
    mix.Volume(ch, int(std::lround(volume * MIX_MAX_VOLUME)));
    mix.PlayChannelTimed(ch, c, loop ? -1 : 0, -1);
}

void SdlAudio::stop(int voice) {
    if (!open_) {
        if (waiting_.voice == voice) waiting_.voice = 0;
        return;
    }
    if (voice == musicVoice_) {
        mix.HaltMusic();
        musicVoice_ = 0;
    }
    mix.HaltChannel(channelOf(voice));
}
void SdlAudio::setVolume(int voice, float volume) {
    if (!open_) {
        if (waiting_.voice == voice) waiting_.volume = volume;
        return;
    }
    const int v = int(std::lround(volume * MIX_MAX_VOLUME));
    if (voice == musicVoice_) mix.VolumeMusic(v);
    else mix.Volume(channelOf(voice), v);
}
bool SdlAudio::isPlaying(int voice) const {
    if (!open_) return false;
    if (voice == musicVoice_) return mix.PlayingMusic() != 0;
    return mix.Playing(channelOf(voice)) != 0;
}
void SdlAudio::pauseAll(bool paused) {
    if (!open_) {
        waiting_.paused = paused;
        return;
    }
    if (paused) {
        mix.Pause(-1);
        mix.PauseMusic();
    } else {
        mix.Resume(-1);
        mix.ResumeMusic();
    }
}

}
