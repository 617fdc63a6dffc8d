#pragma once
// Shared fixture for engine and game tests: a headless engine on a manual clock
// whose assets folder is the source tree, or a scene given as a string.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include "engine/engine.h"
#include "engine/headless/headless_backend.h"
#include "engine/log.h"
#include "engine/scene_loader.h"
#include "engine/ui.h"

namespace kiru::test {

// A host file read whole; empty when it cannot be read.
inline std::optional<std::string> readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A throwaway folder with assets/scenes, assets/anim, data and the game's string table
// (assets/strings), removed at the end.
class TempRoot {
public:
    TempRoot();
    ~TempRoot();
    const std::string& path() const { return path_; }
    void write(const std::string& rel, const std::string& text) const;

private:
    std::string path_;
};

class EngineTest : public ::testing::Test {
protected:
    EngineTest();
    // Loads `sceneJson` as scene NAME from a temporary assets folder.
    void loadScene(const std::string& sceneJson, const std::string& name = "Test");
    // Advances one frame of 1/60 s (or `dt`).
    void step(double dt = 1.0 / 60) { engine->frame(dt); }
    void steps(int n, double dt = 1.0 / 60) { for (int i = 0; i < n; ++i) step(dt); }
    // Runs frames until `seconds` of game time have passed.
    void run(double seconds, double dt = 1.0 / 60);
    // Runs frames of `dt` until `done` holds or `seconds` of wall clock have passed, for what
    // answers on real time (the local server is a real process); the number of frames run.
    int stepUntil(const std::function<bool()>& done, double seconds = 10, double dt = 1.0 / 60);
    void pressAt(Vec2 p);
    void releaseAt(Vec2 p);
    // Press and release on the centre of an object, one frame each.
    void tap(const std::string& name);
    void key(const std::string& k);
    GameObject* obj(const std::string& name) { return engine->findPath(name) ? engine->findPath(name) : engine->find(name); }
    bool logged(const std::string& text) const;

    TempRoot root;
    HeadlessVideo video;
    HeadlessAudio audio;
    std::unique_ptr<Engine> engine;
};

}
