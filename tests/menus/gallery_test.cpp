// The art gallery: one page shown at a time, Next and Previous (buttons, keys)
// step and wrap around at both ends, the page number follows; the real scene's
// controller holds every page of its "Pages" object.
#include <functional>
#include <set>
#include <nlohmann/json.hpp>
#include "menus/gallery_controller.h"
#include "menus_fixture.h"

namespace kiru::test {
namespace {

const char* kThreePages = R"({"objects": [
  {"name": "SCENE_CONTROLLER", "components": [{"type": "GalleryController", "fields": {
     "Pages": "Canvas/Pages", "PageNumber": "Canvas/PageNumber", "SFX": "Sound/SFX", "ClickClip": "click"}}]},
  {"name": "Sound", "children": [{"name": "SFX", "audio": {}}]},
  {"name": "Canvas", "children": [
    {"name": "Pages", "children": [{"name": "A"}, {"name": "B", "active": false}, {"name": "C", "active": false}]},
    {"name": "PrevButton", "pos": [-500, 300], "size": [96, 96],
     "button": {"onClick": [{"target": "SCENE_CONTROLLER", "call": "OnBtn_Prev"}]}},
    {"name": "NextButton", "pos": [500, 300], "size": [96, 96],
     "button": {"onClick": [{"target": "SCENE_CONTROLLER", "call": "OnBtn_Next"}]}},
    {"name": "PageNumber", "text": {"text": ""}}]}]})";

class GalleryTest : public MenusTest {
protected:
    GalleryController* gallery() { return GalleryController::instance; }
    std::string pageNumber() { return obj("Canvas/PageNumber")->get<Text>()->text; }
    // The names of the pages shown now.
    std::vector<std::string> shownPages() {
        std::vector<std::string> out;
        for (auto* p : obj("Canvas/Pages")->children())
            if (p->activeSelf()) out.push_back(p->name());
        return out;
    }
    int clicks() {
        int n = 0;
        for (auto& e : audio.events) n += e.what == "play" && e.clip == "click";
        return n;
    }
};

TEST_F(GalleryTest, StepsThroughThePagesAndWrapsAtBothEnds) {
    loadScene(kThreePages);
    step();
    ASSERT_NE(gallery(), nullptr);
    EXPECT_EQ(gallery()->pageCount(), 3);
    EXPECT_EQ(shownPages(), std::vector<std::string>{"A"});
    EXPECT_EQ(pageNumber(), "1 / 3");

    // Each way of stepping, from where the previous row left off.
    struct Case { const char* how; const char* page; const char* number; };
    const std::vector<Case> cases = {
        {"next button", "B", "2 / 3"}, {"next button", "C", "3 / 3"},
        {"next button", "A", "1 / 3"},  // past the last comes the first
        {"prev button", "C", "3 / 3"},  // before the first comes the last
        {"prev button", "B", "2 / 3"},
        {"Return", "C", "3 / 3"}, {"Return", "A", "1 / 3"},
        {"Backspace", "C", "3 / 3"}, {"Backspace", "B", "2 / 3"},
    };
    int sounds = clicks();
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.how) + " to " + c.page);
        std::string how = c.how;
        if (how == "next button") tap("Canvas/NextButton");
        else if (how == "prev button") tap("Canvas/PrevButton");
        else key(how);
        EXPECT_EQ(shownPages(), std::vector<std::string>{c.page});
        EXPECT_EQ(pageNumber(), c.number);
        EXPECT_EQ(clicks(), ++sounds) << "one click sound per step";
    }
    EXPECT_TRUE(logged("gallery page : 2 / 3 B"));
}

TEST_F(GalleryTest, ShowPageTakesAnyIndexModuloTheCount) {
    loadScene(kThreePages);
    step();
    struct Case { int index; const char* page; };
    for (auto c : {Case{2, "C"}, Case{0, "A"}, Case{4, "B"}, Case{-1, "C"}, Case{-6, "A"}}) {
        SCOPED_TRACE(c.index);
        gallery()->ShowPage(c.index);
        EXPECT_EQ(shownPages(), std::vector<std::string>{c.page});
    }
}

TEST_F(GalleryTest, NoPagesShowsZeroOfZeroAndStepsSafely) {
    loadScene(R"({"objects": [
      {"name": "SCENE_CONTROLLER", "components": [{"type": "GalleryController", "fields": {
         "Pages": "Pages", "PageNumber": "PageNumber"}}]},
      {"name": "Pages"}, {"name": "PageNumber", "text": {"text": ""}}]})");
    step();
    EXPECT_EQ(gallery()->pageCount(), 0);
    gallery()->OnBtn_Next();
    gallery()->OnBtn_Prev();
    EXPECT_EQ(obj("PageNumber")->get<Text>()->text, "0 / 0");
}

std::string gallerySceneText() {
    auto text = test::readText(std::string(KIRU_SOURCE_DIR) + "/assets/scenes/Gallery.json");
    return text ? *text : std::string();
}

// The gallery as shipped: every child of Pages is a page with a title, and
// stepping forward visits each once, one at a time, and comes back to the first.
TEST_F(GalleryTest, TheGallerySceneHoldsEveryPageOfItsPagesObject) {
    loadScene(gallerySceneText(), "Gallery");
    step();
    ASSERT_NE(gallery(), nullptr);
    const auto& pages = obj("Canvas/Pages")->children();
    ASSERT_GT(pages.size(), 1u);
    EXPECT_EQ(gallery()->pageCount(), int(pages.size()));
    EXPECT_EQ(gallery()->pages, pages);

    const std::string total = " / " + std::to_string(pages.size());
    for (size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(pages[i]->name());
        EXPECT_EQ(shownPages(), std::vector<std::string>{pages[i]->name()});
        EXPECT_EQ(pageNumber(), std::to_string(i + 1) + total);
        GameObject* title = pages[i]->child("Title");
        ASSERT_NE(title, nullptr);
        ASSERT_NE(title->get<Text>(), nullptr);
        EXPECT_FALSE(title->get<Text>()->text.empty());
        key("Return");
    }
    EXPECT_EQ(shownPages(), std::vector<std::string>{pages[0]->name()});
}

// A picture added to the characters, the cities or the UI needs a place in the gallery.
TEST_F(GalleryTest, EveryPictureOfTheCharactersCitiesAndUIIsOnAPage) {
    loadScene(gallerySceneText(), "Gallery");
    std::set<std::string> shown;
    std::function<void(const GameObject*)> visit = [&](const GameObject* o) {
        if (auto* img = o->get<Image>()) shown.insert(img->sprite.name);
        for (auto* c : o->children()) visit(c);
    };
    visit(obj("Canvas/Pages"));
    for (const char* group : {"characters", "cities", "ui"}) {
        auto text = test::readText(std::string(KIRU_SOURCE_DIR) + "/assets/art/" + group + "/manifest.json");
        ASSERT_TRUE(text) << group;
        auto manifest = nlohmann::json::parse(*text);
        for (auto& p : manifest["pictures"]) {
            std::string name = p["name"];
            EXPECT_TRUE(shown.count(name)) << group << "/" << name << " is on no page of the gallery";
        }
    }
}

}
}
