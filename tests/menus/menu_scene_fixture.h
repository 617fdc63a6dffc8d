#pragma once
// The real menu scene on a headless engine and a manual clock: the game's own scene
// file, templates, clips, pictures and string table. Buttons are pressed the way a
// player presses them, by the pointer at their centre, so whatever lies on top of a
// button (a lock, a panel's dim) takes the press instead.
#include <string>
#include "engine/settings.h"
#include "menus/progress_transfer.h"
#include "menus_fixture.h"
#include "platform/ads.h"

namespace kiru::test {

class MenuSceneTest : public MenusTest {
protected:
    MenuSceneTest() {
        useShipped("MenuScene");
        // The kept service object the settings drawer's export and import buttons call, as the
        // composition root makes it.
        GameObject* transfer = engine->createObject("ProgressTransfer");
        transfer->add<ProgressTransfer>("ProgressTransfer");
        engine->keepAcrossLoads(transfer);
        engine->activate(transfer);
    }
    void SetUp() override {
        MenusTest::SetUp();
        Service<Ads>::set(nullptr);
        Settings::reset();
    }
    void TearDown() override {
        Service<Ads>::set(nullptr);
        Settings::reset();
        MenusTest::TearDown();
    }

    // Loads the menu scene as the game does and lets it start.
    void openMenu() {
        ASSERT_TRUE(engine->loadSceneNow("MenuScene")) << (Log::lines().empty() ? "" : Log::lines().back());
        step();
    }
    // A returning guest on the title, the car parked.
    void openTitle() {
        prefs().setInt("LoginGuest", 1);
        openMenu();
        run(2);
    }
    // From the title through the mode panel (Normal unless told) to the world list.
    void openWorldList(const std::string& mode = "OnBtnNormalMode") {
        openTitle();
        press("OnTapToPlay");
        run(0.4);
        press(mode);
        run(0.4);
    }
    // The world list, then world `w`'s stage list.
    void openStageList(int w) {
        press("OnWorldButton", std::to_string(w));
        run(0.5);
    }

    // The active button whose click calls `call` (with `arg`, when given), pressed at its centre.
    void press(const std::string& call, const std::string& arg = "") {
        GameObject* b = buttonCalling(call, arg);
        ASSERT_NE(b, nullptr) << "no active button calls " << call << " " << arg;
        Vec2 p = b->worldPos();
        pressAt(p);
        releaseAt(p);
    }
    GameObject* buttonCalling(const std::string& call, const std::string& arg = "") {
        for (GameObject* o : activeObjects()) {
            auto* b = o->get<Button>();
            if (!b || !b->isActiveAndEnabled()) continue;
            for (auto& bind : b->onClick) {
                if (bind.call != call) continue;
                std::string a;
                if (auto* s = std::get_if<std::string>(&bind.arg)) a = *s;
                else if (auto* i = std::get_if<int>(&bind.arg)) a = std::to_string(*i);
                if (arg.empty() || a == arg) return o;
            }
        }
        return nullptr;
    }
    std::vector<GameObject*> activeObjects() {
        std::vector<GameObject*> out, stack(engine->roots().rbegin(), engine->roots().rend());
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            if (!o->activeSelf()) continue;
            out.push_back(o);
            for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(*it);
        }
        return out;
    }

    // Shown on screen: the object and all its parents are active.
    bool visible(const std::string& path) {
        GameObject* o = engine->findPath("Canvas/" + path);
        return o && o->activeInHierarchy();
    }
    std::string textOf(const std::string& path) {
        GameObject* o = engine->findPath("Canvas/" + path);
        Text* t = o ? o->get<Text>() : nullptr;
        return t ? t->text : "<no text " + path + ">";
    }
    std::string pictureOf(const std::string& path) {
        GameObject* o = engine->findPath("Canvas/" + path);
        Image* i = o ? o->get<Image>() : nullptr;
        return i ? i->sprite.name : "<no picture " + path + ">";
    }
    std::string focused() {
        GameObject* f = engine->focus().focused();
        return f ? f->path() : "";
    }
    static std::string stagePath(int k) { return "LevelSelect/StageSelect/Stages/Stage" + std::to_string(k + 1); }
    static std::string worldPath(int w) { return "LevelSelect/WorldSelect/Worlds/World" + std::to_string(w + 1); }
};

}
