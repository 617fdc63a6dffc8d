#pragma once
// The real menu scene online: the local server over real HTTP, its address where the test
// says (Settings), and the recording browser as the game's browser.
#include <memory>
#include "../menus/menu_scene_fixture.h"
#include "served_http.h"

namespace kiru::test {

class OnlineMenuTest : public MenuSceneTest {
protected:
    void SetUp() override {
        MenuSceneTest::SetUp();
        online = std::make_unique<ServedHttp>(*engine, root.path() + "/server");
        server = &online->server;
        Service<Browser>::set(&browser);
    }
    void TearDown() override {
        Service<Browser>::set(nullptr);
        online.reset();
        MenuSceneTest::TearDown();
    }

    std::unique_ptr<ServedHttp> online;
    LocalServer* server = nullptr;
    RecordingBrowser browser;
};

}
