// The event posters over the real menu scene, with the banner answers of the local server
// over real HTTP: which posters are offered, the late answer, the store posters, the
// links the browser is asked to open, and no server at all.
#include "online/event_banner_checker.h"
#include "online/event_poster_controller.h"
#include "online_menu_fixture.h"

namespace kiru::test {
namespace {

class PostersTest : public OnlineMenuTest {
protected:
    void SetUp() override {
        OnlineMenuTest::SetUp();
        Settings::forTests().apiBase = server->http();
        GameObject* kept = engine->createObject("Services");
        checker = kept->add<EventBannerChecker>("EventBannerChecker");
        engine->keepAcrossLoads(kept);
        engine->activate(kept);
    }
    void waitFor(const std::function<bool()>& done) { stepUntil(done); }
    void answer() {
        checker->RequestBanner();
        waitFor([] { return GameData::bhasBannerResponse; });
        waitFor([] { return Service<Http>::get()->pending() == 0; });
        step();
    }
    bool poster(int n) { return visible("Posters/Poster" + std::to_string(n)); }

    EventBannerChecker* checker = nullptr;
};

TEST_F(PostersTest, TheAnswersDecideWhichPostersShow) {
    struct Row {
        const char* what;
        nlohmann::json banner;
        int count;
        std::array<int, 2> code;
        bool poster1, poster2, iap1, iap2;
    };
    const std::string pic = "{base}/pictures/splash.png";
    const Row rows[] = {
        {"one with a link", {{"banner1", pic}, {"banner1_url", "{base}/event"}, {"banner2", nullptr}, {"banner2_url", ""}},
         1, {1, 0}, true, false, false, false},
        {"only the second", {{"banner1", nullptr}, {"banner1_url", ""}, {"banner2", pic}, {"banner2_url", "{base}/e2"}},
         1, {0, 1}, false, false, false, false},
        {"two store posters", {{"banner1", pic}, {"banner1_url", ""}, {"banner2", pic}, {"banner2_url", ""}},
         2, {2, 2}, false, false, true, true},
        {"two with links", {{"banner1", pic}, {"banner1_url", "{base}/a"}, {"banner2", pic}, {"banner2_url", "{base}/b"}},
         2, {1, 1}, true, true, false, false},
        {"the text null", {{"banner1", "null"}, {"banner2", 7}}, 0, {0, 0}, false, false, false, false},
        {"not an object", nlohmann::json::array({1, 2}), 0, {0, 0}, false, false, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        GameData::initialise();
        checker->awake();
        server->banner(r.banner);
        answer();
        EXPECT_EQ(GameData::iBannerCount(), r.count);
        EXPECT_EQ(GameData::BannerCode[0], r.code[0]);
        EXPECT_EQ(GameData::BannerCode[1], r.code[1]);
        openTitle();
        EXPECT_EQ(poster(1), r.poster1);
        EXPECT_EQ(poster(2), r.poster2);
        if (r.poster1) {
            EXPECT_FALSE(visible("Posters/Poster1/ShopButton")) << "a link poster has no shop button";
        }
        EXPECT_EQ(GameData::iPosterHasShown(), 1);
        for (int n : {2, 1})  // the top one first, as a player sees them
            if (poster(n)) press("OnCloseButton", std::to_string(n - 1));
        press("OnBtn_Shop");
        EXPECT_EQ(poster(1), r.iap1);
        EXPECT_EQ(poster(2), r.iap2);
    }
}

TEST_F(PostersTest, APictureArrivesOnItsPoster) {
    server->banner({{"banner1", "{base}/pictures/splash.png"}, {"banner1_url", "{base}/event"},
                    {"banner2", "{base}/pictures/comic_bali2_2.png"}, {"banner2_url", "{base}/e2"}});
    answer();
    openTitle();
    EXPECT_EQ(pictureOf("Posters/Poster1/Picture"), GameData::BannerTexture[0].name);
    EXPECT_EQ(pictureOf("Posters/Poster2/Picture"), GameData::BannerTexture[1].name);
    auto fetched = server->recorded("/pictures/comic_bali2_2.png");
    EXPECT_EQ(fetched.size(), 1u) << "banner 2's picture comes from the banner2 address";
    press("OnBannerClick", "1");
    ASSERT_EQ(browser.opened.size(), 1u);
    EXPECT_EQ(browser.opened[0], server->http() + "/e2");
}

TEST_F(PostersTest, AnAnswerAfterTheMenuShowedStillOffersThePosters) {
    server->mode("/api/banner/getbanner.php", "slow");
    checker->RequestBanner();
    openTitle();
    EXPECT_FALSE(poster(1));
    EXPECT_EQ(GameData::iPosterHasShown(), 0) << "not marked offered before the answer came";
    waitFor([] { return GameData::bhasBannerResponse; });
    step();
    EXPECT_TRUE(poster(1));
    EXPECT_EQ(GameData::iPosterHasShown(), 1);
    // Back at the title later in the run: no posters again.
    press("OnCloseButton", "0");
    EventPosterController::self->Show();
    EXPECT_FALSE(poster(1));
}

TEST_F(PostersTest, OnlyWebLinksAreOpened) {
    server->banner({{"banner1", "{base}/pictures/splash.png"}, {"banner1_url", "javascript:alert(1)"}, {"banner2", nullptr}});
    answer();
    openTitle();
    ASSERT_TRUE(poster(1));
    press("OnBannerClick", "0");
    EXPECT_TRUE(browser.opened.empty());
}

TEST_F(PostersTest, WithoutAServerNothingIsAskedOrShown) {
    Settings::forTests().apiBase.clear();
    checker->RequestBanner();
    steps(5);
    EXPECT_TRUE(server->recorded().empty());
    openTitle();
    EXPECT_FALSE(poster(1));
    EXPECT_FALSE(poster(2));
    openWorldList();
    EXPECT_FALSE(visible("LevelSelect/WorldSelect/BottomBar/Right/BuatSoalButton")) << "the question form's way in is hidden too";
}

}
}
