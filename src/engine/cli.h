#pragma once
// The program's command line: how players, tests, benchmarks and maintainers drive the game.
#include <optional>
#include <string>
#include <vector>

namespace kiru {

struct Options {
    std::string dataDir;           // empty: $XDG_DATA_HOME/kiru or ~/.local/share/kiru
    std::string assets;            // empty: beside the binary, else the source tree
    std::string video = "window";  // window, offscreen, none
    bool audio = true;
    bool fixedStep = false;
    std::optional<unsigned> seed;
    std::string clock;             // "YYYY-MM-DD HH:MM:SS"
    std::string scene;
    struct Setting { std::string type, key, value; };
    std::vector<Setting> settings;
    std::string script;
    std::string log;
    std::string bench;             // --bench FILE: start-up and frame timings for bench/run
    bool verbose = false;
    bool checkData = false;
    std::string checkLevels;         // a level data file to check on its own
    int firstWorld = 1, lastWorld = 0;   // --worlds A-B: the part of it to check (0: to the last)
    std::string exportProgress;      // write the progress of the data folder's store to this file
    std::string importProgress;      // replace the store's progress with this file's (after checking it all)
    bool fullscreen = false;
    bool help = false;
    bool version = false;
    bool software = false;
    int width = 1280, height = 720;  // window size in pixels
};

// Parses argv; on a bad argument returns empty with the reason in `error`.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);
std::string usageText();

}
