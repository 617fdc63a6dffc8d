#include "state/progress_file.h"
#include <algorithm>
#include <climits>
#include <cstdio>
#include <set>
#include <sys/stat.h>
#include <vector>
#include <nlohmann/json.hpp>
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/strings.h"
#include "state/game_data.h"

using nlohmann::json;

namespace kiru {

namespace {
// What one progress key may hold.
struct Rule {
    enum Kind { IntRange, IntSet, Text } kind = IntRange;
    int lo = 0, hi = 0;
    std::vector<int> set;
    std::vector<std::string> texts;
};

Rule range(int lo, int hi) { return Rule{Rule::IntRange, lo, hi, {}, {}}; }
Rule oneOf(std::vector<int> v) { return Rule{Rule::IntSet, 0, 0, std::move(v), {}}; }
Rule flag() { return oneOf({0, 1}); }

// Every key a progress file may carry, with its rule: the allowed keys are listed, not
// guessed, so a file can name nothing else (no scene to go to, no login, no time).
const std::map<std::string, Rule>& rules() {
    static const std::map<std::string, Rule> table = [] {
        std::map<std::string, Rule> r;
        for (PlayMode mode : {PlayMode::Normal, PlayMode::Random, PlayMode::English})
            for (int w = 0; w < GameData::TotalWorld; ++w)
                for (int s = 0; s < GameData::TotalStagePerWorld; ++s)
                    r[GameData::stageStarKey(mode, w, s)] = range(0, GameData::MaxStars);
        // World n is open when its key holds n.
        for (int n = 1; n <= GameData::TotalWorld; ++n)
            r[GameData::Key_UnlockedWorld + std::to_string(n)] = oneOf({0, n});
        std::vector<int> comics;
        for (int w = 0; w <= GameData::TotalWorld; w += 3) comics.push_back(w);
        r[GameData::Key_World_Comic] = oneOf(comics);
        for (const char* k : {GameData::GilaMode::KEY_STAR, GameData::GilaMode::KEY_GILAMODEUNLOCKED,
                              GameData::EnglishMode::KEY_STAR, GameData::EnglishMode::KEY_ENGLISHMODEUNLOCKED,
                              GameData::Key_firstPlay, GameData::Key_firstPlayRandomMode,
                              Engine::kKeyReducedMotion, Engine::kKeyColourBlindSafe})
            r[k] = flag();
        r[GameData::Key_starCurrency] = range(0, INT_MAX);
        for (int code = 1; code <= GameData::TotalPowerUp; ++code) r[GameData::powerUpKey(code)] = range(0, INT_MAX);
        r[GameData::Key_usingPowerUp] = range(0, INT_MAX);
        // Sending questions counts it down, past zero: every value the game writes is admitted.
        r[GameData::Key_totalTambahSoal] = range(INT_MIN, GameData::TotalTambahSoal);
        Rule language{Rule::Text, 0, 0, {}, StringTable::languages()};
        r[StringTable::kKeyLanguage] = language;
        return r;
    }();
    return table;
}

// A key as a message may show it: short, and without control characters.
std::string shown(const std::string& key) {
    std::string out;
    for (unsigned char c : key.substr(0, 48)) out += c < 0x20 || c == 0x7F ? '?' : char(c);
    if (key.size() > 48) out += "...";
    return "\"" + out + "\"";
}

void put(Preferences& p, const std::string& key, const Preferences::Value& v) {
    if (auto* i = std::get_if<int>(&v)) p.setInt(key, *i);
    else if (auto* d = std::get_if<double>(&v)) p.setFloat(key, float(*d));
    else p.setString(key, std::get<std::string>(v));
}

// Whether `file`, its symbolic links followed, lies inside the folder `dir` (or is it).
bool insideFolder(const std::string& file, const std::string& dir) {
    const std::string a = kiru::resolvedPath(file);
    const std::string b = kiru::resolvedPath(dir);
    if (b == "/") return true;
    return a == b || (a.size() > b.size() && a.compare(0, b.size(), b) == 0 && a[b.size()] == '/');
}

// Why an export may not write at `path` (empty when it may): only a new file or an
// existing regular file that is not read-only is replaced, never a link, FIFO or device.
std::string exportRefusal(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return {};
    if (S_ISLNK(st.st_mode)) return path + ": a symbolic link; give the file it points to, or a new name";
    if (S_ISDIR(st.st_mode)) return path + ": a folder; give a file name";
    if (!S_ISREG(st.st_mode)) return path + ": not a regular file (a device, FIFO or socket); give a new file name";
    if ((st.st_mode & 0222) == 0) return path + ": a read-only file; it is left as it is";
    return {};
}
}  // namespace

bool ProgressFile::isProgressKey(const std::string& key) { return rules().count(key) > 0; }

bool ProgressFile::validValue(const std::string& key, const Preferences::Value& value, std::string& why) {
    auto it = rules().find(key);
    if (it == rules().end()) {
        why = shown(key) + " is no part of the progress";
        return false;
    }
    const Rule& r = it->second;
    if (r.kind == Rule::Text) {
        auto* s = std::get_if<std::string>(&value);
        if (!s) {
            why = shown(key) + " must be a text";
            return false;
        }
        if (std::find(r.texts.begin(), r.texts.end(), *s) == r.texts.end()) {
            why = shown(key) + " holds " + shown(*s) + ", which the game does not know";
            return false;
        }
        return true;
    }
    auto* i = std::get_if<int>(&value);
    if (!i) {
        why = shown(key) + " must be a whole number";
        return false;
    }
    const bool ok = r.kind == Rule::IntRange ? (*i >= r.lo && *i <= r.hi)
                                             : std::find(r.set.begin(), r.set.end(), *i) != r.set.end();
    if (!ok) why = shown(key) + " holds " + std::to_string(*i) + ", which it never can";
    return ok;
}

std::optional<Preferences::Value> ProgressFile::inRange(const std::string& key, const Preferences::Value& value) {
    auto it = rules().find(key);
    if (it == rules().end()) return std::nullopt;
    const Rule& r = it->second;
    if (r.kind == Rule::Text) {
        auto* s = std::get_if<std::string>(&value);
        if (!s || std::find(r.texts.begin(), r.texts.end(), *s) == r.texts.end()) return std::nullopt;
        return value;
    }
    auto* i = std::get_if<int>(&value);
    if (!i) return std::nullopt;
    if (r.kind == Rule::IntRange) return std::clamp(*i, r.lo, r.hi);
    // One of a set: anything else is what the game reads it as, the first (locked, not yet).
    return std::find(r.set.begin(), r.set.end(), *i) != r.set.end() ? *i : r.set.front();
}

std::optional<Preferences::Value> ProgressFile::storedValue(const std::string& key, const Preferences::Value& value) {
    if (!isProgressKey(key)) return value;
    if (auto fixed = inRange(key, value)) return fixed;
    // A text the game does not know reads as its default; a value of another kind is the store's to judge.
    if (std::holds_alternative<std::string>(value) && rules().at(key).kind == Rule::Text) return std::nullopt;
    return value;
}

ProgressFile::Values ProgressFile::select(const Values& store) {
    Values out;
    for (auto& [k, v] : store)
        if (auto fixed = inRange(k, v)) out[k] = *fixed;
    return out;
}

std::string ProgressFile::write(const Values& progress, const DateTime& when) {
    json doc = json::parse(Preferences::serialise(progress));
    doc["kind"] = kKind;
    doc["exported"] = when.format();
    return doc.dump(1) + "\n";
}

std::optional<ProgressFile::Values> ProgressFile::read(const std::string& text, std::string& why) {
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        why = "not a progress file (no JSON object)";
        return std::nullopt;
    }
    auto kind = doc.find("kind");
    if (kind == doc.end() || !kind->is_string() || kind->get<std::string>() != kKind) {
        why = "not a KIRU progress file (its \"kind\" is not " + std::string(kKind) + ")";
        return std::nullopt;
    }
    // Every rule the store's own loader has; what it would repair or leave out of a store
    // (a value of the wrong kind, a number out of range, bytes that are not text) is
    // enough to refuse a file that only ever comes from an export.
    Preferences::Reading r = Preferences::read(text);
    if (!r.ok) {
        why = "not in the store's format";
        return std::nullopt;
    }
    if (!r.dropped.empty()) {
        why = shown(r.dropped.front()) + " holds a value of the wrong kind";
        return std::nullopt;
    }
    if (!r.repaired.empty()) {
        why = shown(r.repaired.front()) + " is out of range or not valid text";
        return std::nullopt;
    }
    Values values = std::move(r.values);
    // One key, one value: a key in two sections would be read one way or the other.
    std::set<std::string> seen;
    for (const char* section : {"int", "float", "text"}) {
        auto s = doc.find(section);
        if (s == doc.end() || !s->is_object()) continue;
        for (auto& [k, v] : s->items())
            if (!seen.insert(k).second) {
                why = shown(k) + " is given twice";
                return std::nullopt;
            }
    }
    for (auto& [k, v] : values)
        if (!validValue(k, v, why)) return std::nullopt;
    return values;
}

std::string ProgressFile::fileName(const DateTime& when) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s%04d-%02d-%02d-%02d%02d%02d.json", kPrefix, when.year, when.month, when.day,
                  when.hour, when.minute, int(when.second));
    return buf;
}

bool ProgressFile::exportTo(const Preferences& prefs, const std::string& path, const DateTime& when,
                            std::string& error) {
    // A rule, not a list: the store, its copies and every file the game keeps beside them.
    if (!prefs.dir().empty() && insideFolder(path, prefs.dir())) {
        error = path + ": that lies inside the data folder, beside the store and the game's own files";
        return false;
    }
    if (std::string why = exportRefusal(path); !why.empty()) {
        error = why;
        return false;
    }
    return writeFileAtomic(path, write(select(prefs.values()), when), error);
}

std::optional<ProgressFile::Values> ProgressFile::load(const std::string& path, std::string& error, std::string* held) {
    std::string text, why;
    switch (readSmallFile(path, kMaxBytes, text, why)) {
        case FileStatus::Read: break;
        case FileStatus::Missing: error = path + ": no such file"; return std::nullopt;
        default: error = why; return std::nullopt;
    }
    auto progress = read(text, why);
    if (!progress) error = path + ": " + why;
    if (held) *held = std::move(text);
    return progress;
}

ProgressFile::Summary ProgressFile::summarise(const std::string& path) {
    Summary out;
    // The name an export gives the file: its date, for a file that cannot be read.
    const std::string name = fileNameOf(path);
    int y, mo, d, h, mi, sec;
    if (std::sscanf(name.c_str(), "kiru-progress-%4d-%2d-%2d-%2d%2d%2d", &y, &mo, &d, &h, &mi, &sec) == 6) {
        char iso[32];
        std::snprintf(iso, sizeof iso, "%04d-%02d-%02d %02d:%02d:%02d", y, mo, d, h, mi, sec);
        out.when = DateTime::parse(iso);
    }
    std::string text;
    auto progress = load(path, out.why, &text);
    if (!progress) return out;
    out.sound = true;
    json doc = json::parse(text, nullptr, false);
    if (auto at = doc.find("exported"); at != doc.end() && at->is_string())
        if (auto when = DateTime::parse(at->get<std::string>())) out.when = when;
    auto intOf = [&progress](const std::string& key) {
        auto it = progress->find(key);
        return it != progress->end() && std::holds_alternative<int>(it->second) ? std::get<int>(it->second) : 0;
    };
    for (PlayMode mode : {PlayMode::Normal, PlayMode::Random, PlayMode::English})
        for (int w = 0; w < GameData::TotalWorld; ++w)
            for (int st = 0; st < GameData::TotalStagePerWorld; ++st) out.stars += intOf(GameData::stageStarKey(mode, w, st));
    for (int n = 2; n <= GameData::TotalWorld; ++n)
        if (intOf(GameData::Key_UnlockedWorld + std::to_string(n)) == n) out.worldsReached = n;
    return out;
}

bool ProgressFile::importFrom(Preferences& prefs, const std::string& path, std::string& backup, std::string& error) {
    backup.clear();
    std::string why;
    auto progress = load(path, error);
    if (!progress) return false;
    // The file is sound: keep the store as it stands on disk, then replace its progress.
    const Values before = prefs.values();
    if (!prefs.path().empty()) {
        if (!prefs.save()) {
            error = prefs.path() + ": the store cannot be saved, so nothing was changed";
            return false;
        }
        if (kiru::pathExists(prefs.path())) {
            backup = keepCopy(prefs.path(), "before-import", why);
            if (backup.empty()) {
                error = "no copy of the store could be kept (" + why + "), so nothing was changed";
                return false;
            }
        }
    }
    for (auto& [k, v] : before)
        if (isProgressKey(k)) prefs.deleteKey(k);
    for (auto& [k, v] : *progress) put(prefs, k, v);
    if (!prefs.save()) {
        prefs.deleteAll();
        for (auto& [k, v] : before) put(prefs, k, v);
        error = prefs.path() + ": the store cannot be saved, so nothing was changed";
        return false;
    }
    return true;
}

}
