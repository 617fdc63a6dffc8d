#pragma once
// The click of one key of the on-screen keyboard, played on "SFX" when the key is tapped.
#include "engine/object.h"
#include "engine/registry.h"

namespace kiru {
class AudioSource;
}

class KeyboardSoundBtn : public kiru::Component {
public:
    kiru::AudioSource* sfxGame3 = nullptr;  // reference only: the sound plays on "SFX"
    kiru::AudioClip sfxButton;              // the click of this key

    // Listens to the key's button on its object.
    void start() override;
    // Plays sfxButton on "SFX".
    void OnTap();
};
