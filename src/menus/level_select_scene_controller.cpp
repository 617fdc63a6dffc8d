#include "menus/level_select_scene_controller.h"
#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/strings.h"
#include "engine/ui.h"
#include "menus/menu_scene_controller.h"
#include "menus/world_select_controller.h"
#include "online/apps_flyer_controller.h"
#include "platform/ads.h"
#include "scenery/background_img_controller.h"
#include "state/scene_support.h"

using kiru::Log;
using LSC = LevelSelectSceneController;

namespace {
const bool registered = kiru::ComponentType<LSC>("LevelSelectSceneController")
                            .field("Anim_World", &LSC::Anim_World)
                            .field("jakartaSprite", &LSC::jakartaSprite)
                            .field("jakartaSprite1", &LSC::jakartaSprite1)
                            .field("jakartaSprite2", &LSC::jakartaSprite2)
                            .field("baliSprite", &LSC::baliSprite)
                            .field("baliSprite1", &LSC::baliSprite1)
                            .field("baliSprite2", &LSC::baliSprite2)
                            .field("padangSprite", &LSC::padangSprite)
                            .field("padangSprite1", &LSC::padangSprite1)
                            .field("padangSprite2", &LSC::padangSprite2)
                            .field("torajaSprite", &LSC::torajaSprite)
                            .field("torajaSprite1", &LSC::torajaSprite1)
                            .field("torajaSprite2", &LSC::torajaSprite2)
                            .field("jogjaSprite", &LSC::jogjaSprite)
                            .field("jogjaSprite1", &LSC::jogjaSprite1)
                            .field("jogjaSprite2", &LSC::jogjaSprite2)
                            .field("transition", &LSC::transition)
                            .field("resetStarConfirm", &LSC::resetStarConfirm)
                            .field("resetStarNotif", &LSC::resetStarNotif)
                            .field("resetStarConfirmText", &LSC::resetStarConfirmText)
                            .field("resetStarNotifText", &LSC::resetStarNotifText)
                            .field("resetStarAmountText", &LSC::resetStarAmountText)
                            .field("sfxMenu", &LSC::sfxMenu)
                            .field("sfxButton", &LSC::sfxButton)
                            .op("OnWorldButton", &LSC::OnWorldButton)
                            .op("SetWorldName", &LSC::SetWorldName)
                            .op("OnStageButton", &LSC::OnStageButton)
                            .op("StageText", &LSC::StageText)
                            .op("OnIntroButton", &LSC::OnIntroButton)
                            .op("OnBuatSoalButton", &LSC::OnBuatSoalButton)
                            .op("OnResetStarConfirmation", &LSC::OnResetStarConfirmation)
                            .op("OnResetStarYes", &LSC::OnResetStarYes)
                            .op("OnResetStarNo", &LSC::OnResetStarNo)
                            .op("OnResetStarNotification", &LSC::OnResetStarNotification)
                            .op("EnableSceneButtons", &LSC::EnableSceneButtons)
                            .op("DisableSceneButtons", &LSC::DisableSceneButtons)
                            .op("ChangeScene", &LSC::ChangeScene)
                            .op("OnSubmitButton", &LSC::OnSubmitButton)
                            .done();

// The world-select event's value: the city and the world's number in it, "jakarta1" to "jogja3".
std::string worldEventValue(int world) {
    static const char* const cities[] = {"jakarta", "bali", "padang", "toraja", "jogja"};
    return std::string(cities[world / 3]) + std::to_string(world % 3 + 1);
}

void hideBanner() {
    if (auto* ads = kiru::Service<kiru::Ads>::get()) ads->hideBanner();
}

int resetStarItems() { return GameData::getAmount(GameData::powerUpKey(7)); }

void closePanel(const char* name) {
    if (auto* m = scene::present(MenuSceneController::instance)) m->OnBtn_Close(name);
}
}

const kiru::Sprite& LSC::worldIcon(int world) const {
    const kiru::Sprite* icons[] = {&jakartaSprite, &jakartaSprite1, &jakartaSprite2, &baliSprite,   &baliSprite1,
                                   &baliSprite2,   &padangSprite,   &padangSprite1,  &padangSprite2, &torajaSprite,
                                   &torajaSprite1, &torajaSprite2,  &jogjaSprite,    &jogjaSprite1,  &jogjaSprite2};
    static const kiru::Sprite none;
    return world >= 0 && world < GameData::TotalWorld ? *icons[world] : none;
}

void LSC::click() { GameData::soundSourceAnotherGO(GameData::SFX_SOUNDSOURCE, sfxMenu, sfxButton); }

void LSC::OnWorldButton(int world) {
    hideBanner();
    Log::write("onworldbutton  world:" + std::to_string(world));
    auto& p = GameData::prefs();
    p.setInt(GameData::Key_World, world);
    const int comic = GameData::loadWorldComicUnlocked();
    GameData::worldNumber = world;
    p.setInt(GameData::Key_Background, world);
    click();
    if (world == comic) {
        // The first world of a city whose comic is still unread: the comic first.
        GameData::sceneState = GameData::Scene_Menu;
        // Only a city's first world has a comic to show first.
        if (world % 3 == 0 && GameData::isWorldIndex(world, "comic: world")) {
            const std::string page = GameData::comicFirstPage(world);
            p.setString(GameData::Key_SceneToGo, page);
        }
        scene::show(transition);
    } else {
        GameData::buttonTag = GameData::Tag_World;
        GameData::sceneState = GameData::WORLD_MENU;
        GameData::checkUnlockedStg = true;
        scene::trigger(Anim_World, GameData::Close);
        Log::write("SOMETHING");
        if (auto* w = scene::present(WorldSelectController::self)) w->SetWorldNameAndIcon(world);
        if (auto* bg = scene::present(BackgroundImgController::instance)) bg->setBackgroundImage();
    }
    trackWorld(world);
}

void LSC::trackWorld(int world) {
    if (world < 0 || world >= GameData::TotalWorld) return;
    if (AppsFlyerController::instance)
        AppsFlyerController::instance->_trackRichEvent("world_select", worldEventValue(world), "world_select_event");
}

void LSC::SetWorldName(std::string worldName) { GameData::worldName = std::move(worldName); }

void LSC::OnStageButton(int stage) {
    hideBanner();
    Log::write("soal:" + std::to_string(stage));
    auto& p = GameData::prefs();
    if (stage == 0 && p.getInt(GameData::Key_World, 0) == 0 && !p.hasKey(GameData::Key_firstPlay))
        p.setInt(GameData::Key_firstPlay, 1);
    GameData::sceneState = GameData::GAME_MENU;
    p.setInt(GameData::Key_setDefaultBg, 1);
    p.setInt(GameData::Key_Stage, stage);
    p.setString(GameData::Key_SceneToGo, GameData::Scene_Game);
    scene::show(transition);
    click();
}

void LSC::StageText(int stageText) { GameData::prefs().setInt(GameData::Key_StageText, stageText); }

void LSC::OnIntroButton() {
    click();
    const int world = GameData::prefs().getInt(GameData::Key_World, 0);
    if (GameData::isWorldIndex(world, "intro comic: world")) {
        const std::string page = GameData::comicFirstPage(world);
        GameData::prefs().setString(GameData::Key_SceneToGo, page);
    }
    GameData::sceneState = GameData::Scene_Menu;
    scene::show(transition);
}

void LSC::OnBuatSoalButton() {
    GameData::sceneState = GameData::WORLD_MENU;
    GameData::buttonTag = GameData::Tag_BuatSoal;
    scene::trigger(Anim_World, GameData::Hide);
    click();
}

void LSC::OnResetStarConfirmation() {
    // Without an item there is nothing to confirm: the player hears why at once.
    if (resetStarItems() <= 0) {
        if (resetStarNotifText) resetStarNotifText->text = kiru::tr("reset.not_enough");
        scene::show(resetStarNotif);
        Log::write("no power up");
        return;
    }
    const int w = GameData::prefs().getInt(GameData::Key_World, 0);
    if (resetStarConfirmText && w >= 0 && w < GameData::TotalWorld)
        resetStarConfirmText->text = kiru::trf("reset.confirm", {{"world", GameData::worldNameList[size_t(w)]}});
    scene::show(resetStarConfirm);
}

void LSC::OnResetStarYes() {
    closePanel(GameData::RESET_STAR_CONFIRM);
    auto& p = GameData::prefs();
    const int n = resetStarItems();
    const int w = p.getInt(GameData::Key_World, 0);
    if (n <= 0) {
        if (resetStarNotifText) resetStarNotifText->text = kiru::tr("reset.not_enough");
        scene::show(resetStarNotif);
        Log::write("no power up");
        return;
    }
    // A world outside the fifteen has no stars to reset, and costs nothing.
    if (!GameData::isWorldIndex(w, "reset star: world")) return;
    const PlayMode mode = GameData::activeMode();
    Log::write("reset world " + std::to_string(w) + " star");
    for (int k = 0; k < GameData::TotalStagePerWorld; ++k) GameData::SetStageStar(mode, w, k, 0);
    GameData::addAmount(GameData::powerUpKey(7), -1);
    // The reset and the power-up it cost are written together, at once.
    GameData::prefs().save();
    if (resetStarNotifText)
        resetStarNotifText->text = kiru::trf("reset.done", {{"world", GameData::worldNameList[size_t(w)]}});
    scene::show(resetStarNotif);
    if (resetStarAmountText) resetStarAmountText->text = "x " + std::to_string(resetStarItems());
}

void LSC::OnResetStarNo() { closePanel(GameData::RESET_STAR_NOTIF); }

void LSC::OnResetStarNotification() { closePanel(GameData::RESET_STAR_CONFIRM); }

void LSC::setSceneButtons(bool on) {
    for (kiru::GameObject* o : engine().findWithTag(Tag_Btn))
        if (auto* b = o->get<kiru::Button>()) b->setEnabled(on);
}

void LSC::EnableSceneButtons() { setSceneButtons(true); }
void LSC::DisableSceneButtons() { setSceneButtons(false); }

void LSC::ChangeScene(std::string SceneName) { startRoutine("ChangeScene", scene::goToSceneLater(std::move(SceneName))); }
