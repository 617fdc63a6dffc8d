#include "menus/engine_demo.h"
#include "engine/animator.h"
#include "engine/log.h"

namespace kiru {

static const bool registeredDemo =
    ComponentType<EngineDemoController>("EngineDemoController")
        .field("panel", &EngineDemoController::panel)
        .field("status", &EngineDemoController::status)
        .field("sfx", &EngineDemoController::sfx)
        .field("clickClip", &EngineDemoController::clickClip)
        .op("OnBtn_Open", &EngineDemoController::OnBtn_Open)
        .op("OnBtn_Close", &EngineDemoController::OnBtn_Close)
        .done() &&
    ComponentType<EngineDemoPanel>("EngineDemoPanel").op("ChangeMenu", &EngineDemoPanel::ChangeMenu).done();

void EngineDemoController::start() {
    if (status) status->text = "Tekan tombol untuk membuka panel";
}

void EngineDemoController::update() {
    // Keyboard too: Return opens, Escape closes.
    if (engine().input().keyDown("Return") && panel && !panel->activeSelf()) OnBtn_Open();
    if (engine().input().backKey() && panel && panel->activeSelf()) OnBtn_Close();
}

void EngineDemoController::OnBtn_Open() {
    if (sfx) { sfx->clip = clickClip; sfx->play(); }
    if (!panel) return;
    panel->setActive(true);
    ++opened;
    if (status) status->text = "Panel dibuka " + std::to_string(opened) + " kali";
    Log::write("demo panel", "open");
}

void EngineDemoController::OnBtn_Close() {
    if (sfx) { sfx->clip = clickClip; sfx->play(); }
    if (panel)
        if (auto* a = panel->get<Animator>()) a->setTrigger("Close");
}

void EngineDemoController::PanelClosed() {
    if (panel) panel->setActive(false);
    if (status) status->text = "Panel ditutup";
    Log::write("demo panel", "closed");
}

void EngineDemoPanel::ChangeMenu() {
    if (EngineDemoController::instance) EngineDemoController::instance->PanelClosed();
}

}
