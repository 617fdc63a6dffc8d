#pragma once
// SelectModeController: the mode panel. Normal is always open; Random opens when Normal
// is finished, English when Random is; a locked mode says what to finish first.
#include "engine/object.h"
#include "engine/registry.h"

namespace kiru {
class Button;
class Image;
class Text;
}
enum class PlayMode;

class SelectModeController : public kiru::Component {
public:
    kiru::Button* Btn_RandomMode = nullptr;
    kiru::Button* Btn_EnglishMode = nullptr;
    kiru::Sprite randomModeLocked, randomModeUnlocked, englishModeLocked, englishModeUnlocked;
    kiru::GameObject* selectModeNotif = nullptr;
    kiru::Text* selectModeText = nullptr;

    // The pictures of the two modes that may be locked, from their unlock values.
    void onEnable() override;
    void OnBtnNormalMode();
    void OnBtnRandomMode();
    void OnBtnEnglishMode();

private:
    // Enters `mode` when it is `open`; else the notice says `lockedKey`'s text.
    void enterMode(PlayMode mode, bool open, const char* lockedKey);
};
