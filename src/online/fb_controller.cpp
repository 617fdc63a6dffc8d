#include "online/fb_controller.h"
#include <nlohmann/json.hpp>
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/registry.h"
#include "engine/settings.h"
#include "platform/social.h"
#include "state/game_data.h"
#include "state/scene_support.h"

namespace {
const bool registered = kiru::ComponentType<FBController>("FBController")
                            .field("shareLink", &FBController::shareLink)
                            .field("shareImage", &FBController::shareImage)
                            .op("CallFBLogin", &FBController::CallFBLogin)
                            .op("CallFBLogout", &FBController::CallFBLogout)
                            .done();

kiru::Social* sdk() { return kiru::Service<kiru::Social>::get(); }

std::string raw(const kiru::SocialResult& r) { return r.rawResult; }

// A login or share that did not go through (an error, cancelled, or an empty answer) is
// logged as "<what> failed 01", "02" or "03"; true when it did not.
bool failed(const kiru::SocialResult& r, const std::string& what) {
    if (!r.error.empty()) kiru::Log::write(what + " failed 01", r.error);
    else if (r.cancelled) kiru::Log::write(what + " failed 02", raw(r));
    else if (r.rawResult.empty()) kiru::Log::write(what + " failed 03", raw(r));
    else return false;
    return true;
}

// The member `key` of a JSON answer as text; empty when the answer has no such text.
std::string member(const std::string& rawResult, const char* key) {
    nlohmann::json j = nlohmann::json::parse(rawResult, nullptr, false);
    if (!j.is_object()) return {};
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}

void FBController::awake() {
    registerInstance(instance);
    kiru::Social* s = sdk();
    if (!s) return;
    if (!s->isInitialized()) {
        initialise();
    } else {
        s->activateApp();
        if (s->isLoggedIn()) GameData::isLoggedIn = true;
    }
}

void FBController::initialise() {
    if (kiru::Social* s = sdk()) s->init([this] { InitCallback(); }, [this](bool shown) { OnHideGame(shown); });
}

void FBController::InitCallback() {
    kiru::Social* s = sdk();
    if (s && s->isInitialized()) {
        s->activateApp();
        if (s->isLoggedIn()) GameData::isLoggedIn = true;
    } else {
        kiru::Log::write("Failed to Initialize the Facebook SDK");
    }
}

void FBController::OnHideGame(bool) {}

void FBController::CallFBLogin() {
    kiru::Social* s = sdk();
    if (!s) {
        kiru::Log::write("CallFBLogin", "no social login in this build");
        return;
    }
    if (!s->isInitialized()) initialise();
    s->logInWithReadPermissions({"public_profile", "email", "user_friends"},
                                [this](const kiru::SocialResult& r) { HandleResult(r); });
}

void FBController::HandleResult(const kiru::SocialResult& result) {
    if (failed(result, "login")) return;
    kiru::Log::write("FB login success");
    GameData::isLoggedIn = true;
    GameData::prefs().setInt("LoginGuest", 0);
    getFBName();
    getFBEmail();
    getFBUserID();
    // Handlers remove themselves as they run: take a copy first.
    auto handlers = onLogin_;
    for (auto& [key, h] : handlers)
        if (h) h();
}

void FBController::query(const std::string& path, void (FBController::*callback)(const kiru::SocialResult&)) {
    kiru::Social* s = sdk();
    if (!s) return;
    if (!s->isInitialized()) s->init(nullptr, nullptr);
    if (!s->isLoggedIn()) return;
    s->api(path, [this, callback](const kiru::SocialResult& r) { (this->*callback)(r); });
}

void FBController::getFBName() { query("/me?fields=name", &FBController::userCallBack); }
void FBController::getFBEmail() { query("/me?fields=email", &FBController::emailCallBack); }
void FBController::getFBUserID() { query("/me?fields=id", &FBController::userIdCallback); }

void FBController::userCallBack(const kiru::SocialResult& r) {
    kiru::Log::write(r.error.empty() ? "userCallBack (success)" : "userCallBack (failed)", raw(r));
    if (!r.error.empty()) return;
    const std::string name = member(r.rawResult, "name");
    if (name.empty()) return;
    GameData::prefs().setString(GameData::Key_fbname, name);
    GameData::loginUserNameValue(name);
    auto handlers = onName_;
    for (auto& [key, h] : handlers)
        if (h) h(name);
}

void FBController::emailCallBack(const kiru::SocialResult& r) {
    kiru::Log::write(r.error.empty() ? "emailCallBack (success)" : "emailCallBack (failed)", raw(r));
    if (!r.error.empty()) return;
    // An e-mail is optional: an empty one is stored as given.
    nlohmann::json j = nlohmann::json::parse(r.rawResult, nullptr, false);
    if (j.is_object() && j.contains("email") && j["email"].is_string())
        GameData::prefs().setString(GameData::Key_fbemail, j["email"].get<std::string>());
}

void FBController::userIdCallback(const kiru::SocialResult& r) {
    kiru::Log::write(r.error.empty() ? "userIdCallback (success)" : "userIdCallback (failed)", raw(r));
    if (!r.error.empty()) return;
    const std::string id = member(r.rawResult, "id");
    if (id.empty()) return;
    GameData::prefs().setString(GameData::Key_fbuserid, id);
    kiru::Log::write("FB user-id", id);
}

void FBController::CallFBLogout() {
    if (kiru::Social* s = sdk()) s->logOut();
    GameData::isLoggedIn = false;
}

std::string FBController::shareTitle(int star, const std::string& world, int stage) {
    return "Saya baru saja mendapatkan " + std::to_string(star) + " bintang di kota " + world + " soal " +
           std::to_string(stage + 1);
}

void FBController::ShareScore(int star, const std::string& world, int stage) {
    if (!GameData::isLoggedIn) CallFBLogin();
    if (!GameData::isLoggedIn) return;
    kiru::Social* s = sdk();
    if (!s) return;
    s->shareLink(shareLink, shareTitle(star, world, stage), "Mainkan dan ikuti petualangan KIRU", shareImage,
                 [this](const kiru::SocialResult& r) { HandleShare(r); });
}

void FBController::HandleShare(const kiru::SocialResult& result) {
    if (failed(result, "publish login")) return;
    scene::call("ResultPanelController", "getRewardShareScore");
    kiru::Log::write("publish login success", raw(result));
}
