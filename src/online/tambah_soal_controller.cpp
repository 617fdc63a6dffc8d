#include "online/tambah_soal_controller.h"
#include <nlohmann/json.hpp>
#include "economy/get_reward.h"
#include "economy/server_time_manager.h"
#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/settings.h"
#include "engine/strings.h"
#include "engine/toast.h"
#include "engine/ui.h"
#include "online/apps_flyer_controller.h"
#include "online/keyboard_tambah_soal.h"
#include "platform/ads.h"
#include "platform/http.h"
#include "platform/service.h"
#include "state/game_data.h"
#include "state/scene_support.h"

namespace {
using TSC = TambahSoalController;
const bool registered = kiru::ComponentType<TSC>("TambahSoalController")
                            .field("keyboardTambahSoal", &TSC::keyboardTambahSoal)
                            .field("transition", &TSC::transition)
                            .field("popupResult", &TSC::popupResult)
                            .field("loadingScreen", &TSC::loadingScreen)
                            .field("sendButton", &TSC::sendButton)
                            .field("fbNameText", &TSC::fbNameText)
                            .field("sendText", &TSC::sendText)
                            .field("sendsLeftText", &TSC::sendsLeftText)
                            .field("Anim_popupResult", &TSC::Anim_popupResult)
                            .field("sfxMenu", &TSC::sfxMenu)
                            .field("sfxMenu2", &TSC::sfxMenu2)
                            .field("sfxMenu3", &TSC::sfxMenu3)
                            .field("sfxButton", &TSC::sfxButton)
                            .op("sendingToEmail", &TSC::sendingToEmail)
                            .op("closeTambahSoal", &TSC::closeTambahSoal)
                            .op("OnBtn_Close", &TSC::OnBtn_Close)
                            .done();

std::string submissionUrl() {
    std::string base = kiru::Settings::get().apiBase;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base.empty() ? std::string() : base + TSC::kPath;
}
}

std::string TSC::requestBody(const std::string& name, const std::string& fbid, const std::string& question,
                             const std::string& answer) {
    // In this order, as the server reads them; texts made valid UTF-8 so none can break the body.
    nlohmann::ordered_json o;
    o["name"] = kiru::Preferences::validText(name);
    o["fbid"] = kiru::Preferences::validText(fbid);
    o["question"] = kiru::Preferences::validText(question);
    o["answer"] = kiru::Preferences::validText(answer);
    return o.dump();
}

void TSC::start() {
    scene::hide(loadingScreen);
    sending_ = false;
    if (fbNameText) fbNameText->text = GameData::prefs().getString(GameData::Key_fbname, "");
    // With no server to send to, the send button is not offered at all.
    scene::setShown(sendButton, !submissionUrl().empty());
    if (auto* t = scene::present(ServerTimeManager::self)) t->RequestServerTime();
    showSendsLeft();
    // The form's keyboard reaches the bottom edge: the menu's banner would cover its last
    // row. The menu asks for the banner again when the player goes back.
    if (auto* ads = kiru::Service<kiru::Ads>::get()) ads->hideBanner();
}

std::string TSC::getFBNameText() const { return fbNameText ? fbNameText->text : std::string(); }

void TSC::sendingToEmail() {
    // The loading screen covers the form while a send runs; a second send starts nothing.
    if (sending_) return;
    soalText = keyboardTambahSoal ? keyboardTambahSoal->soal() : std::string();
    jawabanText = keyboardTambahSoal ? keyboardTambahSoal->jawaban() : std::string();
    if (KeyboardTambahSoal::countChars(soalText) < kMinChars || KeyboardTambahSoal::countChars(jawabanText) < kMinChars) {
        _popupResult(kiru::tr("tambah_soal.too_short"));
        click();
        return;
    }
    const std::string body = requestBody(getFBNameText(), GameData::prefs().getString(GameData::Key_fbuserid, ""),
                                         soalText, jawabanText);
    kiru::Log::write("submit soal", body);
    sendRequest(submissionUrl(), body);
    click();
}

void TSC::sendRequest(const std::string& URL, const std::string& jsonString) {
    kiru::Http* http = kiru::Service<kiru::Http>::get();
    std::shared_ptr<kiru::HttpRequest> www;
    if (http && !URL.empty()) {
        www = http->post(URL, jsonString, "application/x-www-form-urlencoded");
    } else {
        www = std::make_shared<kiru::HttpRequest>();
        www->finish(0, "", URL.empty() ? "no server address set" : "no HTTP client");
    }
    startRoutine("WaitForRequest", WaitForRequest(std::move(www)));
}

kiru::Routine TSC::WaitForRequest(std::shared_ptr<kiru::HttpRequest> www) {
    sending_ = true;
    scene::show(loadingScreen);
    if (keyboardTambahSoal) keyboardTambahSoal->typingAllowed = false;
    auto finished = kiru::Until([www] { return www->done(); });
    co_await finished;
    scene::hide(loadingScreen);
    if (keyboardTambahSoal) keyboardTambahSoal->typingAllowed = true;
    sending_ = false;
    kiru::Log::write("submit soal response", www->failed() ? www->error() : www->body());
    std::string value;
    if (www->failed()) {
        _popupResult(kiru::tr("tambah_soal.failed"));
        value = "failed_submit_soal";
    } else {
        countSubmit();
        const int left = GameData::prefs().getInt(GameData::Key_totalTambahSoal, 0);
        if (left == 0) {
            if (sendText) sendText->align = "center";
            if (auto* r = scene::present(GetReward::instance)) r->getReward();
            _popupResult(kiru::trf("tambah_soal.rewarded", {{"reward", GameData::rewardName}}));
        } else {
            // No popup: the form stays with its texts, and a notice says the send went.
            kiru::Toast::post(kiru::tr("tambah_soal.sent"),
                              left > 0 ? kiru::trf("tambah_soal.sends_left", {{"count", std::to_string(left)}}) : "");
        }
        value = "success_submit_soal";
    }
    showSendsLeft();
    if (AppsFlyerController::instance) AppsFlyerController::instance->_trackRichEvent("submit_soal_button", value, "submit_soal_event");
    click();
}

void TSC::countSubmit() {
    kiru::Preferences& p = GameData::prefs();
    const int before = p.getInt(GameData::Key_totalTambahSoal, 0);
    kiru::Log::write("tempTambahSoal", std::to_string(before));
    const int after = GameData::addSaturating(before, -1);
    p.setInt(GameData::Key_totalTambahSoal, after);
    kiru::Log::write("tempTambahSoal new", std::to_string(after));
    // The server's date when the time service answered, else the device's own.
    const kiru::DateTime when = GameData::ServerTime().value_or(engine().now()).atTime(0, 0, 0);
    p.setString(GameData::key_lastTimePlay, when.format());
    kiru::Log::write("Waktu Simpan", when.format());
    p.save();
}

void TSC::_popupResult(const std::string& text) {
    GameData::sceneState = GameData::BUATSOAL_MENU;
    GameData::buttonTag = GameData::Tag_Close;
    scene::show(popupResult);
    if (sendText) sendText->text = text;
}

void TSC::OnBtn_Close(std::string state) {
    GameData::sceneState = state;
    GameData::buttonTag = GameData::Tag_Close;
    if (state == GameData::BUATSOAL_MENU) {
        if (KeyboardTambahSoal::countChars(soalText) < kMinChars || KeyboardTambahSoal::countChars(jawabanText) < kMinChars) {
            scene::trigger(Anim_popupResult, GameData::Hide);
        } else {
            leaveForMenu();
        }
    }
    click();
}

void TSC::closeTambahSoal() {
    GameData::sceneState = GameData::Scene_TambahSoal;
    leaveForMenu();
    click();
}

void TSC::leaveForMenu() {
    GameData::onMenuScreen = false;
    GameData::prefs().setString(GameData::Key_SceneToGo, GameData::Scene_Menu);
    scene::show(transition);
}

void TSC::showSendsLeft() {
    if (!sendsLeftText) return;
    const int left = GameData::prefs().getInt(GameData::Key_totalTambahSoal, 0);
    sendsLeftText->text = left > 0 ? kiru::trf("tambah_soal.sends_left", {{"count", std::to_string(left)}})
                                   : kiru::tr("tambah_soal.thanks");
}

void TSC::click() { GameData::soundSourceAnotherGO(GameData::SFX_SOUNDSOURCE, sfxMenu, sfxButton); }
