#pragma once
// A headless engine with GameData back at its start values, before and after each test.
#include <algorithm>
#include <string>
#include <vector>
#include "state/game_data.h"
#include "test_support.h"

namespace kiru::test {

class GameDataTest : public EngineTest {
protected:
    void SetUp() override { GameData::initialise(); }
    void TearDown() override { GameData::initialise(); }

    Preferences& prefs() { return engine->prefs(); }
    // How many log lines are exactly `line`.
    static long countLine(const std::string& line) {
        const auto& lines = Log::lines();
        return std::count(lines.begin(), lines.end(), line);
    }
};

}
