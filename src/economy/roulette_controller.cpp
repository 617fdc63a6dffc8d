#include "economy/roulette_controller.h"
#include "economy/wheel_spin.h"
#include "economy/video_ad_controller.h"
#include "engine/animator.h"
#include "engine/log.h"
#include "engine/registry.h"
#include "engine/ui.h"
#include "online/checking_internet_connection.h"
#include "state/game_data.h"
#include "state/scene_support.h"

namespace {
using RC = RouletteController;
const bool registered = kiru::ComponentType<RC>("RouletteController")
                            .field("roulette", &RC::roulette)
                            .field("rouletteGO", &RC::rouletteGO)
                            .field("spinArrow", &RC::spinArrow)
                            .field("pointer", &RC::pointer)
                            .field("spinWatchAd", &RC::spinWatchAd)
                            .field("spinWatchAdSprite", &RC::spinWatchAdSprite)
                            .field("Anim_RouletteStar", &RC::Anim_RouletteStar)
                            .field("btn_spinWatchAd", &RC::btn_spinWatchAd)
                            .op("_disableSpin", &RC::_disableSpin)
                            .op("_spinWatchAd", &RC::_spinWatchAd)
                            .done();
}

void RC::start() {
    started_ = true;
    _disableSpin();
    startRoutine("probe", probeLoop());
}

void RC::onEnable() {
    if (spinWatchAd && !spinWatchAdSprite.empty())
        if (auto* img = spinWatchAd->get<kiru::Image>()) img->sprite = spinWatchAdSprite;
    // Hiding the panel stopped the probes; they go on while it is shown again.
    if (started_) {
        stopRoutine("probe");
        startRoutine("probe", probeLoop());
    }
}

kiru::Routine RC::probeLoop() {
    for (;;) {
        co_await kiru::Seconds(kProbeSeconds);
        if (auto* probe = CheckingInternetConnection::instance) probe->checkInternetConnection();
    }
}

WheelSpin* RC::wheelScript() const { return rouletteGO ? rouletteGO->get<WheelSpin>() : nullptr; }

bool RC::unlocked() const {
    kiru::Component* w = wheelScript();
    return w && w->enabled();
}

void RC::_disableSpin() {
    // Called by the prize panel's close in every scene: what this scene lacks is left out quietly.
    if (kiru::Component* w = wheelScript()) w->setEnabled(false);
    if (roulette) roulette->color = {0.5f, 0.5f, 0.5f, 1};
    for (kiru::GameObject* o : {spinArrow, pointer})
        if (o) o->setActive(false);
    if (spinWatchAd) spinWatchAd->setActive(true);
    kiru::Log::write("roulette", "locked");
}

void RC::_spinWatchAd() {
    if (!GameData::isConnected) {
        kiru::Log::write("roulette", "no connection");
        GameData::sceneState = GameData::ROULETTE_MENU;
        GameData::buttonTag = GameData::Tag_Roulette;
        scene::trigger(Anim_RouletteStar, GameData::Hide);
        return;
    }
    if (auto* v = scene::present(VideoAdController::instance)) v->ShowAd();
    if (kiru::Component* w = wheelScript()) w->setEnabled(true);
    if (roulette) roulette->color = {1, 1, 1, 1};
    scene::show(spinArrow);
    scene::show(pointer);
    scene::hide(spinWatchAd);
    kiru::Log::write("roulette", "unlocked");
}
