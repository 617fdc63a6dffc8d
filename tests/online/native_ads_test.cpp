// The native-ad banner at the bottom of the real world list, against the local server over
// real HTTP: what it shows, its beacons, the rotation and a tap on the manual clock, an
// empty list, and the pauses before a failed request is asked again.
#include "engine/ui.h"
#include "online/hike_banner.h"
#include "online_menu_fixture.h"

namespace kiru::test {
namespace {

const std::string kPanel = "LevelSelect/WorldSelect/BottomBar/NativeAdBanner/Panel";

std::string threeAds(const std::string& base) {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 1; i <= 3; ++i)
        list.push_back({{"icon_creative_url", base + "/pictures/coin_star.png"}, {"creative_url", ""},
                        {"title", "Iklan " + std::to_string(i)}, {"description", "d"},
                        {"imp_url", base + "/imp?ad=" + std::to_string(i) + "&id="},
                        {"click_url", base + "/click?ad=" + std::to_string(i) + "&id="}, {"position", "1"}});
    return "{\"adsss\":" + list.dump() + "}";
}

class NativeAdBannerTest : public OnlineMenuTest {
protected:
    void SetUp() override {
        OnlineMenuTest::SetUp();
        Settings::forTests().nativeAdServer = server->http();
        Settings::forTests().nativeAdSpots = "result-spot,banner-spot";
    }
    // Frames that move no game time, until `done` or 10 s of wall clock.
    void waitFor(const std::function<bool()>& done) { stepUntil(done, 10, 0); }
    void settle() { waitFor([] { return Service<Http>::get()->pending() == 0; }); }
    HikeBanner* banner() { return HikeBanner::instance; }
    std::string title() { return engine->findPath("Canvas/" + kPanel + "/Title")->get<Text>()->text; }
    std::vector<std::string> queries(const std::string& path) {
        std::vector<std::string> q;
        for (const auto& r : server->recorded(path)) q.push_back(r.value("query", ""));
        return q;
    }
};

TEST_F(NativeAdBannerTest, ShowsRotatesReportsAndOpens) {
    server->answer("/ad", threeAds(server->http()));
    openWorldList();
    ASSERT_NE(banner(), nullptr);
    waitFor([&] { return banner()->onDisplay() == 0; });
    settle();
    // Its own spot, and the first ad on display with its icon and one impression.
    const auto asked = queries("/ad");
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().rfind("adspot_id=banner-spot&", 0), 0u) << asked.back();
    EXPECT_TRUE(visible(kPanel));
    EXPECT_EQ(title(), "Iklan 1");
    EXPECT_FALSE(engine->findPath("Canvas/" + kPanel + "/Icon")->get<Image>()->sprite.name.empty());
    auto imps = queries("/imp");
    ASSERT_EQ(imps.size(), 1u);
    // A fresh identifier, twice: after the server's address and after "&session_id=".
    const std::string q = imps[0];
    const std::string id = q.substr(q.find("id=") + 3, q.find('&', q.find("id=")) - q.find("id=") - 3);
    EXPECT_EQ(q, "ad=1&id=" + id + "&session_id=" + id);
    EXPECT_FALSE(id.empty());

    // The rotation: every 60 s (the default), not before.
    run(59.9);
    EXPECT_EQ(title(), "Iklan 1");
    run(0.2);
    EXPECT_EQ(title(), "Iklan 2");
    // A tap reports and opens the ad on display and shows the next at once; the next
    // rotation comes a whole period after the tap.
    run(20);
    tap("Canvas/" + kPanel);
    settle();
    ASSERT_EQ(browser.opened.size(), 1u);
    EXPECT_NE(browser.opened[0].find("/click?ad=2&id="), std::string::npos);
    EXPECT_EQ(title(), "Iklan 3");
    run(59);
    EXPECT_EQ(title(), "Iklan 3");
    run(1.2);
    EXPECT_EQ(title(), "Iklan 1");
    settle();
    imps = queries("/imp");
    ASSERT_EQ(imps.size(), 4u);
    EXPECT_NE(imps[1], imps[0]);
    EXPECT_EQ(queries("/click").size(), 1u);
}

TEST_F(NativeAdBannerTest, AShortPeriodIsRaisedToThirtySeconds) {
    server->answer("/ad", threeAds(server->http()));
    openTitle();
    GameObject* o = engine->createObject("OwnBanner");
    auto* b = o->add<HikeBanner>("HikeBanner");
    b->autoRefreshInSeconds = 10;
    b->dontDestroy = false;
    engine->activate(o);
    step();
    waitFor([&] { return b->onDisplay() == 0; });
    run(29.9);
    EXPECT_EQ(b->onDisplay(), 0);
    run(0.2);
    EXPECT_EQ(b->onDisplay(), 1);
}

TEST_F(NativeAdBannerTest, AnEmptyListShowsAndSendsNothing) {
    server->answer("/ad", R"({"adsss":[]})");
    openWorldList();
    waitFor([&] { return !server->recorded("/ad").empty(); });
    settle();
    run(120);
    settle();
    EXPECT_FALSE(visible(kPanel));
    banner()->clickAds();
    banner()->unhideAds();
    EXPECT_FALSE(visible(kPanel));
    EXPECT_TRUE(server->recorded("/imp").empty());
    EXPECT_TRUE(server->recorded("/click").empty());
    EXPECT_TRUE(browser.opened.empty());
}

TEST_F(NativeAdBannerTest, AFailedRequestIsAskedAgainAfterAPauseThatDoubles) {
    server->stop();
    Settings::forTests().nativeAdSpots = "";  // asked for below, once the world list is there
    openWorldList();
    ASSERT_NE(banner(), nullptr);
    Settings::forTests().nativeAdSpots = "result-spot,banner-spot";
    banner()->GetAds();
    const double pauses[] = {1, 2, 4, 8, 16, 32, 60, 60};
    for (int i = 0; i < 8; ++i) {
        waitFor([&] { return banner()->failures() == i + 1; });
        ASSERT_EQ(banner()->failures(), i + 1);
        // Nothing is asked before the pause is over, and the request comes when it is.
        run(pauses[i] - 0.1, 0.05);
        EXPECT_EQ(online->http.pending(), 0) << "pause " << i;
        EXPECT_EQ(banner()->failures(), i + 1);
        run(0.15, 0.05);
        EXPECT_TRUE(online->http.pending() == 1 || banner()->failures() == i + 2) << "pause " << i;
    }
    // Back online: the next request is answered and the banner shows its ad.
    server->restart();
    run(60.1, 0.05);
    waitFor([&] { return banner()->onDisplay() == 0; });
    EXPECT_EQ(banner()->failures(), 0);
    EXPECT_EQ(title(), "Main KIRU");
}

}
}
