#pragma once
// A headless engine whose temporary assets folder sees the game's real pictures,
// sounds, clips and templates, so scenes written in a test may use them.
#include <filesystem>
#include <string>
#include "state/game_data.h"
#include "test_support.h"

namespace kiru::test {

class MenusTest : public EngineTest {
protected:
    MenusTest() {
        namespace fs = std::filesystem;
        const fs::path src = fs::path(KIRU_SOURCE_DIR) / "assets";
        const fs::path dst = fs::path(root.path()) / "assets";
        fs::remove_all(dst / "anim");
        for (const char* d : {"art", "audio", "fonts", "anim"}) fs::create_directory_symlink(src / d, dst / d);
        fs::create_symlink(src / "scenes" / "templates.json", dst / "scenes" / "templates.json");
    }
    void SetUp() override { GameData::initialise(); }
    void TearDown() override { GameData::initialise(); }

    // Makes the shipped scene file `name` one of this test's scenes.
    void useShipped(const std::string& name) {
        namespace fs = std::filesystem;
        const fs::path to = fs::path(root.path()) / "assets/scenes" / (name + ".json");
        if (!fs::exists(to)) fs::create_symlink(fs::path(KIRU_SOURCE_DIR) / "assets/scenes" / (name + ".json"), to);
    }

    Preferences& prefs() { return engine->prefs(); }
    bool shown(const std::string& path) {
        GameObject* o = engine->findPath(path);
        return o && o->activeSelf();
    }
    // The log lines written since `from` (a Log::total() value) that are exactly `line`.
    static int countSince(size_t from, const std::string& line) {
        const auto& lines = Log::lines();
        size_t first = lines.size() - std::min(lines.size(), Log::total() - from);
        int n = 0;
        for (size_t i = first; i < lines.size(); ++i) n += lines[i] == line;
        return n;
    }
};

}
