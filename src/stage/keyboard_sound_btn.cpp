#include "stage/keyboard_sound_btn.h"
#include "engine/registry.h"
#include "engine/ui.h"
#include "state/game_data.h"

static const bool registered = kiru::ComponentType<KeyboardSoundBtn>("KeyboardSoundBtn")
                                   .field("sfxGame3", &KeyboardSoundBtn::sfxGame3)
                                   .field("sfxButton", &KeyboardSoundBtn::sfxButton)
                                   .op("OnTap", &KeyboardSoundBtn::OnTap)
                                   .done();

void KeyboardSoundBtn::start() {
    // The key's own button reports the tap; no binding is needed in the scene.
    if (auto* b = gameObject()->get<kiru::Button>()) b->clickListeners.push_back([this] { OnTap(); });
}

void KeyboardSoundBtn::OnTap() { GameData::soundSourceAnotherGO(GameData::SFX_SOUNDSOURCE, sfxGame3, sfxButton); }
