#pragma once
// LevelSelectSceneController: the world and stage lists of the menu. A world button
// opens its stage list (or first its city's comic, the first time), a stage button
// starts the game scene; the intro button shows the city's comic again; the reset-star
// item clears a world's stars in the active mode.
#include <array>
#include <string>
#include "engine/object.h"
#include "engine/registry.h"
#include "state/game_data.h"

namespace kiru {
class Animator;
class AudioSource;
class Text;
}

class LevelSelectSceneController : public kiru::Component {
public:
    // The scene's list controller, set when its object is created.
    static inline LevelSelectSceneController* self = nullptr;
    // The tag of the lists' world and stage buttons.
    static constexpr const char* Tag_Btn = "Btn_LevelSelectScene";

    kiru::Animator* Anim_World = nullptr;  // the world list
    // The icons of the fifteen worlds, three per city.
    kiru::Sprite jakartaSprite, jakartaSprite1, jakartaSprite2, baliSprite, baliSprite1, baliSprite2, padangSprite,
        padangSprite1, padangSprite2, torajaSprite, torajaSprite1, torajaSprite2, jogjaSprite, jogjaSprite1, jogjaSprite2;
    kiru::GameObject* transition = nullptr;       // the scene-change transition
    kiru::GameObject* resetStarConfirm = nullptr; // the reset-star question
    kiru::GameObject* resetStarNotif = nullptr;   // the reset-star notice
    kiru::Text* resetStarConfirmText = nullptr;
    kiru::Text* resetStarNotifText = nullptr;
    kiru::Text* resetStarAmountText = nullptr;    // "x " and the reset-star items owned
    kiru::AudioSource* sfxMenu = nullptr;
    kiru::AudioClip sfxButton;

    void awake() override { registerInstance(self); }

    // The icon of world 0..14; an empty picture for any other index.
    const kiru::Sprite& worldIcon(int world) const;

    void OnWorldButton(int world);
    void SetWorldName(std::string worldName);
    void OnStageButton(int stage);
    void StageText(int stageText);
    void OnIntroButton();
    void OnBuatSoalButton();
    void OnResetStarConfirmation();
    void OnResetStarYes();
    void OnResetStarNo();
    void OnResetStarNotification();
    // The button component of every object tagged Tag_Btn, on or off.
    void EnableSceneButtons();
    void DisableSceneButtons();
    // Waits one second, then loads `SceneName`.
    void ChangeScene(std::string SceneName);
    void OnSubmitButton() {}

private:
    void click();
    void setSceneButtons(bool on);
    void trackWorld(int world);
};
