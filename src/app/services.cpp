#include "app/services.h"
#include <cstdlib>
#include <memory>
#include <string>
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "economy/notification_controller.h"
#include "economy/store_purchase_controller.h"
#include "economy/video_ad_controller.h"
#include "online/apps_flyer_controller.h"
#include "online/checking_internet_connection.h"
#include "online/event_banner_checker.h"
#include "online/fb_controller.h"
#include "online/gcm_utility.h"
#include "online/hike_manager.h"
#include "menus/progress_transfer.h"
#include "online/gp_achievement_controller.h"
#include "platform/games_service.h"
#include "services/desktop_browser.h"
#include "services/desktop_file_manager.h"
#include "services/house_ads.h"
#include "services/house_video.h"
#include "services/http/curl_http.h"
#include "services/local_analytics.h"
#include "services/local_games_service.h"
#include "services/local_push.h"
#include "services/local_reminders.h"
#include "services/test_store.h"
#include "services/local_social.h"
#include "state/game_data.h"

namespace kiru {

namespace {
// How long the local sign-in takes, as a real games service does: the start scene's
// splash is seen before the menu opens.
constexpr double kSignInSeconds = 1.5;

// This run's outside services, made once and kept until stopServices.
struct RunServices {
    std::unique_ptr<LocalGamesService> games;
    std::unique_ptr<CurlHttp> http;
    std::unique_ptr<LocalPush> push;
    std::unique_ptr<DesktopBrowser> browser;
    std::unique_ptr<DesktopFileManager> files;
    std::unique_ptr<LocalAnalytics> analytics;
    std::unique_ptr<HouseVideo> video;
    std::unique_ptr<TestStore> store;
    std::unique_ptr<LocalReminders> reminders;
    std::unique_ptr<LocalSocial> social;
};
RunServices& run() {
    static RunServices r;
    return r;
}
}

void startServices(Engine& engine) {
    GameData::initialise();
    // The question-submission counter holds its five sends before the form first opens.
    GameData::checkTotalTambahSoal();
    RunServices& r = run();
    // The games service of a desktop build: the local player signs in a moment after
    // asking (KIRU_GAMES_SIGN_IN=fail makes it refuse), achievements are kept beside the store.
    r.games = std::make_unique<LocalGamesService>();
    r.games->open(engine.prefs().dir());
    r.games->setSignInDelay(kSignInSeconds);
    const PlatformPort& port = engine.port();
    const std::string mode = port.setting("KIRU_GAMES_SIGN_IN").value_or("");
    if (mode == "fail") r.games->setSignInWorks(false);
    else if (!mode.empty() && mode != "ok") Log::write("KIRU_GAMES_SIGN_IN takes ok or fail, not", mode);
    Service<GamesService>::set(r.games.get());
    engine.addFramePoller([g = r.games.get()] { g->poll(); });
    // The real HTTP client, moved on once a frame.
    const Settings& s = Settings::get();
    CurlHttpOptions http;
    http.totalTimeoutMs = s.httpTimeoutMs;
    http.connectTimeoutMs = std::min(5000L, s.httpTimeoutMs);
    http.caFile = s.caFile;
    r.http = std::make_unique<CurlHttp>(http);
    Service<Http>::set(r.http.get());
    engine.addFramePoller([h = r.http.get()] { h->poll(); });
    // Push messages: the desktop stand-in registers this installation.
    r.push = std::make_unique<LocalPush>(engine, port.setting("KIRU_PUSH_REGISTRATION_ID").value_or(""));
    Service<Push>::set(r.push.get());
    engine.addFramePoller([p = r.push.get()] { p->poll(); });
    // The desktop's browser for the menu's web link and the other games' store pages.
    r.browser = std::make_unique<DesktopBrowser>(engine.port());
    Service<Browser>::set(r.browser.get());
    // The desktop's file manager, to show the folder the screenshots went to.
    r.files = std::make_unique<DesktopFileManager>();
    Service<FileManager>::set(r.files.get());
    engine.addFramePoller([f = r.files.get()] { f->poll(); });
    // Analytics reports are kept in a small file beside the store, for testers to read.
    r.analytics = std::make_unique<LocalAnalytics>(engine, engine.prefs().dir());
    Service<Attribution>::set(r.analytics.get());
    // Rewarded videos are our own house advertisement (KIRU_REWARDED_VIDEO=none: never one ready).
    r.video = std::make_unique<HouseVideo>();
    if (port.setting("KIRU_REWARDED_VIDEO") == "none") r.video->setAvailable(false);
    Service<RewardedVideo>::set(r.video.get());
    engine.addFramePoller([v = r.video.get()] { v->poll(); });
    // The in-app store is a local test store that charges nothing (KIRU_TEST_STORE=fail: it
    // cannot be reached); its pending purchases are kept beside the store.
    r.store = std::make_unique<TestStore>(engine.prefs().dir());
    if (port.setting("KIRU_TEST_STORE") == "fail") r.store->setFailing(true);
    Service<Purchases>::set(r.store.get());
    engine.addFramePoller([st = r.store.get()] { st->poll(); });
    // Reminders are kept beside the store and shown as the game's toast when they fall due.
    r.reminders = std::make_unique<LocalReminders>(engine, engine.prefs().dir());
    Service<LocalNotifications>::set(r.reminders.get());
    engine.addFramePoller([n = r.reminders.get()] { n->poll(); });
    // The social login of a desktop build: a local account kept beside the store
    // (KIRU_SOCIAL_LOGIN=fail makes every login answer with an error).
    r.social = std::make_unique<LocalSocial>(engine);
    r.social->open(engine.prefs().dir());
    const std::string socialMode = port.setting("KIRU_SOCIAL_LOGIN").value_or("");
    if (socialMode == "fail") r.social->setLoginWorks(false);
    else if (!socialMode.empty() && socialMode != "ok") Log::write("KIRU_SOCIAL_LOGIN takes ok or fail, not", socialMode);
    Service<Social>::set(r.social.get());
    engine.addFramePoller([so = r.social.get()] { so->poll(); });
    // Our own house advertisements stand in for the ad network.
    createHouseAds(engine);
    createServiceObjects(engine);
    // The event banners are asked for once a run, before the menu first offers them.
    if (EventBannerChecker::self) EventBannerChecker::self->RequestBanner();
    if (AppsFlyerController::instance) AppsFlyerController::instance->startUp();
    // The result panel's native ad: the first ad spot of the build's list.
    const auto spots = Settings::list(Settings::get().nativeAdSpots);
    if (HikeManager::instance && !spots.empty()) HikeManager::instance->GetAds(spots.front());
}

void createServiceObjects(Engine& engine) {
    // A kept root object for the services that live on scene objects: the achievements,
    // the analytics hook, the connectivity probe and the push registration, reached
    // through their instance by every scene and never duplicated by a scene load.
    GameObject* services = engine.createObject("Services");
    services->add<GPAchievementController>("GPAchievementController");
    services->add<AppsFlyerController>("AppsFlyerController");
    services->add<CheckingInternetConnection>("CheckingInternetConnection");
    services->add<GCMUtility>("GCMUtility");
    services->add<NotificationController>("NotificationController");
    services->add<VideoAdController>("VideoAdController");
    services->add<EventBannerChecker>("EventBannerChecker");
    services->add<HikeManager>("HikeManager");
    auto* fb = services->add<FBController>("FBController");
    fb->shareLink = Settings::get().webLink;  // the game's own page
    engine.keepAcrossLoads(services);
    engine.activate(services);
    // The in-app store's listener, on the object the store's callbacks are addressed to.
    GameObject* plugin = engine.createObject(GameData::gameObject_PluginController);
    plugin->add<StorePurchaseController>("StorePurchaseController");
    engine.keepAcrossLoads(plugin);
    engine.activate(plugin);
    // Export and import of the progress, for the settings drawer's two buttons.
    GameObject* transfer = engine.createObject("ProgressTransfer");
    transfer->add<ProgressTransfer>("ProgressTransfer");
    engine.keepAcrossLoads(transfer);
    engine.activate(transfer);
}

void stopServices(Engine&) {
    Service<Ads>::set(nullptr);
    Service<GamesService>::set(nullptr);
    Service<Http>::set(nullptr);
    Service<Push>::set(nullptr);
    Service<Browser>::set(nullptr);
    Service<FileManager>::set(nullptr);
    Service<Attribution>::set(nullptr);
    Service<RewardedVideo>::set(nullptr);
    Service<Purchases>::set(nullptr);
    Service<LocalNotifications>::set(nullptr);
    RunServices& r = run();
    r.reminders.reset();
    r.store.reset();
    r.video.reset();
    r.analytics.reset();
    Service<Social>::set(nullptr);
    r.social.reset();
    r.browser.reset();
    r.files.reset();
    r.push.reset();
    r.http.reset();
    r.games.reset();
}

}
