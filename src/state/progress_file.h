#pragma once
// The player's progress as a file of its own, to carry it to another computer: the
// stars of every mode, the opened worlds and comics, the modes, the stars to spend,
// the power-ups, the counts and the settings, in the preference store's own format.
// It leaves out the time stamps and the login identity, and everything that only
// passes between two scenes. A progress file is outside input: it is read by the
// store's loader and every value is checked before any of it replaces the store's.
#include <map>
#include <optional>
#include <string>
#include <vector>
#include "engine/clock.h"
#include "engine/prefs.h"

namespace kiru {

struct ProgressFile {
    using Values = std::map<std::string, Preferences::Value>;
    static constexpr const char* kKind = "kiru-progress-1";
    // Far above any real progress (a few dozen kilobytes).
    static constexpr size_t kMaxBytes = 1 << 20;
    // How exported files are named: "kiru-progress-YYYY-MM-DD-HHMMSS.json".
    static constexpr const char* kPrefix = "kiru-progress-";

    // Whether `key` belongs to the progress a progress file carries.
    static bool isProgressKey(const std::string& key);
    // Whether `key` may hold `value` in a progress file; `why` says what is wrong.
    static bool validValue(const std::string& key, const Preferences::Value& value, std::string& why);
    // `value` under the progress key `key`, brought into the range the game plays with;
    // nothing for a key outside the progress or a value of another kind.
    static std::optional<Preferences::Value> inRange(const std::string& key, const Preferences::Value& value);
    // The store's rule for a value it reads (Preferences::setRule): a progress value
    // brought into range, a language the game does not know read as absent, anything else kept.
    static std::optional<Preferences::Value> storedValue(const std::string& key, const Preferences::Value& value);
    // The progress among a store's values, brought into range.
    static Values select(const Values& store);
    // The text of a progress file holding `progress`, exported at `when`.
    static std::string write(const Values& progress, const DateTime& when);
    // The progress a file's text carries, or nothing with the reason in `why`.
    static std::optional<Values> read(const std::string& text, std::string& why);
    // The file name an export made at `when` gets.
    static std::string fileName(const DateTime& when);

    // What a list of progress files shows of one file before it is chosen.
    struct Summary {
        bool sound = false;            // the file passes every check an import makes
        std::optional<DateTime> when;  // when it was exported (from the file, else from its name)
        int stars = 0;                 // best stars of every stage, in every mode
        int worldsReached = 1;         // the highest open world of the Normal mode, 1..15
        std::string why;               // what is wrong with it, when it is not sound
    };
    // Reads `path` as an import would, without changing anything.
    static Summary summarise(const std::string& path);
    // The progress in the file at `path`, checked whole, or nothing with the reason in `error`
    // (`text`, when given, gets what the file held).
    static std::optional<Values> load(const std::string& path, std::string& error, std::string* text = nullptr);

    // Writes the progress of `prefs` to `path` (atomically); false with the reason in `error`.
    static bool exportTo(const Preferences& prefs, const std::string& path, const DateTime& when, std::string& error);
    // Checks the file at `path` whole, then keeps a copy of the store (its name in
    // `backup`, empty for a store that was never written), replaces the store's progress
    // with the file's and saves the store. On any failure the store is as it was.
    static bool importFrom(Preferences& prefs, const std::string& path, std::string& backup, std::string& error);
};

}
