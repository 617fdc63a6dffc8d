#pragma once
// The start, comic and loading scenes as the game ships them, in a headless engine:
// the real scene files beside stand-ins for the scenes they lead to (the menu, the
// game and the result scene), each of which only says who it is.
#include <string>
#include "menus_fixture.h"

namespace kiru::test {

class MenuScenesTest : public MenusTest {
protected:
    MenuScenesTest() {
        // (Every test root already carries the game's own texts, so what a screen says can be read.)
        for (const char* s : {"MenuScene", "GameScene", "ResultScene"})
            root.write(std::string("assets/scenes/") + s + ".json",
                       std::string(R"({"objects": [ {"name": "StandIn)") + s + R"("} ]})");
    }
    // Loads the shipped scene `name` and runs its first frame.
    void open(const std::string& name) {
        useShipped(name);
        ASSERT_TRUE(engine->loadSceneNow(name)) << (Log::lines().empty() ? "" : Log::lines().back());
        step();
    }
    // Runs frames until the active scene is `name` or `seconds` have passed; whether it got there.
    bool runUntilScene(const std::string& name, double seconds) {
        const double end = engine->time() + seconds;
        while (engine->activeScene() != name && engine->time() < end) step();
        return engine->activeScene() == name;
    }
    float alphaOf(const std::string& path) {
        GameObject* o = engine->findPath(path);
        return o ? o->alpha : -1;
    }
};

}
