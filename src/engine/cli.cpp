#include "engine/cli.h"
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include "engine/clock.h"
#include "engine/script.h"

namespace kiru {

std::string usageText() {
    return R"(KIRU - a word-guessing quiz across five Indonesian cities

usage: kiru [options]

  --data-dir DIR              where the preference store and other saved files live
                              (default: $XDG_DATA_HOME/kiru, else ~/.local/share/kiru)
  --assets DIR                the folder that holds assets/ and data/
                              (default: beside the installed binary, else the source tree)
  --video window|offscreen|none   none = no window at all (default window)
  --software                  use SDL's software renderer
  --size WIDTHxHEIGHT         the window's size in pixels (default 1280x720)
  --audio on|off              off opens no audio device
  --fixed-step                every frame advances game time by exactly 1/60 s
  --seed N                    seed the game's random numbers
  --clock "YYYY-MM-DD HH:MM:SS"   the device's local time at start (it then follows
                              the wall clock; under --fixed-step it advances with game time)
  --scene NAME                the first scene, instead of the start scene
  --set-int KEY=N, --set-float KEY=X, --set-text KEY=TEXT
                              preference values set before the first scene loads
  --script FILE               run an automation script, then quit with its result
  --log FILE                  write the log lines to FILE
  --verbose                   also write the log lines to standard error
  --bench FILE                write when the first frame was shown and every frame's CPU
                              and wall time to FILE when the game ends (bench/run reads it)
  --check-data                check every scene file and level data file, print every
                              problem; exit 0 or 1
  --check-levels FILE         check one level data file (with the other level data files
                              and the allow-list beside it), print every problem; exit 0 or 1
  --worlds A-B                with --check-levels: only worlds A to B ("3" for one)
  --export-progress FILE      write your progress (stars, unlocks, modes, stars to spend,
                              power-ups, counts and settings) to FILE; exit 0 or 1
  --import-progress FILE      replace your progress with the one in FILE, after checking
                              all of it (the store is kept as a copy first); exit 0 or 1
  --fullscreen                start in fullscreen (F11 toggles)
  --help, --version

Exit status: 0 on success, 1 when a script expectation or the data check fails,
the game cannot start or the progress could not be saved, 2 for bad arguments.

Automation scripts (one command a line, # starts a comment, times in game seconds):
)" + scriptCommandsText();
}

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    bool worlds = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) { error = a + " needs a value"; return false; }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--version") o.version = true;
        else if (a == "--data-dir") { if (!value(o.dataDir)) return std::nullopt; }
        else if (a == "--assets") { if (!value(o.assets)) return std::nullopt; }
        else if (a == "--video") {
            if (!value(o.video)) return std::nullopt;
            if (o.video != "window" && o.video != "offscreen" && o.video != "none") { error = "--video takes window, offscreen or none"; return std::nullopt; }
        } else if (a == "--audio") {
            if (!value(v)) return std::nullopt;
            if (v != "on" && v != "off") { error = "--audio takes on or off"; return std::nullopt; }
            o.audio = v == "on";
        } else if (a == "--fixed-step") o.fixedStep = true;
        else if (a == "--software") o.software = true;
        else if (a == "--size") {
            if (!value(v)) return std::nullopt;
            int w = 0, h = 0;
            char x = 0, tail = 0;
            if (std::sscanf(v.c_str(), "%d%c%d%c", &w, &x, &h, &tail) != 3 || x != 'x' || w < 320 || h < 180 || w > 7680 || h > 4320) {
                error = "--size takes WIDTHxHEIGHT, for example 1920x1080";
                return std::nullopt;
            }
            o.width = w; o.height = h;
        }
        else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            char* end = nullptr;
            unsigned long n = std::strtoul(v.c_str(), &end, 10);
            if (v.empty() || *end) { error = "--seed takes a whole number"; return std::nullopt; }
            o.seed = unsigned(n);
        } else if (a == "--clock") {
            if (!value(o.clock)) return std::nullopt;
            if (!DateTime::parse(o.clock)) { error = "--clock takes \"YYYY-MM-DD HH:MM:SS\""; return std::nullopt; }
        } else if (a == "--scene") {
            if (!value(o.scene)) return std::nullopt;
            // A scene's name, never a path to a file somewhere else.
            bool plain = !o.scene.empty() && o.scene.size() <= 64;
            for (unsigned char c : o.scene) plain = plain && (std::isalnum(c) || c == '_' || c == '-');
            if (!plain) { error = "--scene takes a scene's name (letters, digits, _ and -), not a path"; return std::nullopt; }
        }
        else if (a == "--set-int" || a == "--set-float" || a == "--set-text") {
            if (!value(v)) return std::nullopt;
            size_t eq = v.find('=');
            if (eq == std::string::npos || eq == 0) { error = a + " takes KEY=VALUE"; return std::nullopt; }
            Options::Setting s{a.substr(6), v.substr(0, eq), v.substr(eq + 1)};
            char* end = nullptr;
            if (s.type == "int") {
                errno = 0;
                long long n = std::strtoll(s.value.c_str(), &end, 10);
                if (s.value.empty() || *end) { error = a + ": " + s.value + " is not a whole number"; return std::nullopt; }
                if (errno == ERANGE || n < INT_MIN || n > INT_MAX) { error = a + ": " + s.value + " is outside " + std::to_string(INT_MIN) + ".." + std::to_string(INT_MAX); return std::nullopt; }
            }
            if (s.type == "float") {
                float x = std::strtof(s.value.c_str(), &end);
                if (s.value.empty() || *end || !std::isfinite(x)) { error = a + ": " + s.value + " is not a finite number"; return std::nullopt; }
            }
            o.settings.push_back(s);
        } else if (a == "--script") { if (!value(o.script)) return std::nullopt; }
        else if (a == "--log") { if (!value(o.log)) return std::nullopt; }
        else if (a == "--bench") { if (!value(o.bench)) return std::nullopt; }
        else if (a == "--verbose") o.verbose = true;
        else if (a == "--check-data") o.checkData = true;
        else if (a == "--check-levels") { if (!value(o.checkLevels)) return std::nullopt; }
        else if (a == "--worlds") {
            if (!value(v)) return std::nullopt;
            int lo = 0, hi = 0, used = 0;
            const int n = std::sscanf(v.c_str(), "%3d%n-%3d%n", &lo, &used, &hi, &used);
            if (n == 1) hi = lo;
            // How many worlds there are is the level data's rule: --check-levels holds the range to it.
            if (n < 1 || size_t(used) != v.size() || lo < 1 || lo > hi) {
                error = "--worlds takes A-B, two world numbers (or one), the first not above the second";
                return std::nullopt;
            }
            o.firstWorld = lo;
            o.lastWorld = hi;
            worlds = true;
        }
        else if (a == "--export-progress" || a == "--import-progress") {
            if (!value(v)) return std::nullopt;
            if (v.empty()) { error = a + " needs a file name"; return std::nullopt; }
            (a == "--export-progress" ? o.exportProgress : o.importProgress) = v;
        }
        else if (a == "--fullscreen") o.fullscreen = true;
        else { error = "unknown option " + a; return std::nullopt; }
    }
    if (!o.exportProgress.empty() && !o.importProgress.empty()) {
        error = "--export-progress and --import-progress go one at a time";
        return std::nullopt;
    }
    if ((!o.exportProgress.empty() || !o.importProgress.empty()) && (!o.script.empty() || !o.scene.empty())) {
        error = "--export-progress and --import-progress run without a scene or script";
        return std::nullopt;
    }
    if (worlds && o.checkLevels.empty()) { error = "--worlds goes with --check-levels FILE"; return std::nullopt; }
    return o;
}

}
