// The sound channels: scene objects found by name at every call, so a script
// never holds a channel of a scene that may already be gone.
#include <array>
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "state/game_data.h"
#include "state/scene_support.h"

namespace {

// The sound source of the active channel object `name`; null (with "it's okay" logged)
// when the scene has no such channel, e.g. after a scene change removed it.
kiru::AudioSource* channel(const std::string& name) {
    kiru::GameObject* o = kiru::Engine::current()->find(name);
    kiru::AudioSource* source = o ? o->get<kiru::AudioSource>() : nullptr;
    if (!source) scene::okay();
    return source;
}

}  // namespace

void GameData::switchSound() {
    soundDisable = !soundDisable;
    soundCondSetting();
}

void GameData::soundCondSetting() {
    const std::array<const char*, 4> names = {SFX_SOUNDSOURCE, SFX2_SOUNDSOURCE, SFX3_SOUNDSOURCE, BGM_SOUNDSOURCE};
    if (!soundDisable) {
        std::array<kiru::AudioSource*, 4> sources{};
        for (size_t i = 0; i < names.size(); ++i) sources[i] = channel(names[i]);
        // The music follows its own switch as well (the pause box's).
        if (musicDisable && sources[3]) sources[3]->setEnabled(false);
        const size_t on = musicDisable ? 3 : 4;
        for (size_t i = 0; i < on; ++i)
            if (sources[i]) sources[i]->setEnabled(true);
        // Each keeps the clip it holds (also one set while sound was off); switching
        // on restarts it from its start.
        for (size_t i = 0; i < on; ++i)
            if (sources[i]) sources[i]->play();
    } else {
        kiru::Log::write("testDua");
        for (const char* name : names)
            if (auto* s = channel(name)) s->setEnabled(false);
    }
}

void GameData::musicCondSetting() {
    kiru::AudioSource* music = channel(BGM_SOUNDSOURCE);
    if (!music) return;
    if (soundDisable || musicDisable) {
        music->setEnabled(false);
    } else {
        music->setEnabled(true);
        music->play();
    }
}

void GameData::soundSourceAnotherGO(const std::string& sourceObject, kiru::AudioSource*, const kiru::AudioClip& clip) {
    if (auto* s = channel(sourceObject)) {
        s->clip = clip;
        s->play();
    }
}

void GameData::stopSoundSourceAnotherGO(const std::string& sourceObject, kiru::AudioSource*) {
    if (auto* s = channel(sourceObject)) s->stop();
}

void GameData::soundVolume(const std::string& sourceObject, kiru::AudioSource*, float volume) {
    if (auto* s = channel(sourceObject)) s->setVolume(volume);
}
