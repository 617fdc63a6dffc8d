#include "engine/prefs.h"
#include "engine/files.h"
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <type_traits>
#include <unistd.h>
#include <nlohmann/json.hpp>
#include "engine/clock.h"
#include "engine/log.h"

using nlohmann::json;

namespace kiru {

namespace {
const char* kFile = "prefs.json";
const char* kBackup = "prefs.json.bak";
const char* kFormat = "kiru-prefs-1";

bool writeAll(int fd, const std::string& data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) { if (errno == EINTR) continue; return false; }
        p += n; left -= size_t(n);
    }
    return true;
}

void syncDir(const std::string& dir) {
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) { ::fsync(dfd); ::close(dfd); }
}

// What was found at one path: its state, the bytes read and what they hold.
struct FileRead {
    enum State { Missing, Read, Damaged, Unreadable } state = Missing;
    std::string bytes;
    Preferences::Reading reading;
    std::string why;  // for Unreadable
};

// Reads `file` without blocking on anything that is not a regular file (a FIFO, a device).
FileRead readStoreFile(const std::string& file) {
    FileRead r;
    // Far beyond any store the game writes; a larger file is not read into memory at all.
    constexpr size_t kMaxStoreBytes = size_t(256) << 20;
    std::string error;
    switch (readSmallFile(file, kMaxStoreBytes, r.bytes, error)) {
        case FileStatus::Missing: return r;
        case FileStatus::Read: break;
        case FileStatus::NotRegular:
        case FileStatus::TooLarge:
        case FileStatus::Unreadable:
            r.state = FileRead::Unreadable;
            r.why = error;
            return r;
    }
    r.reading = Preferences::read(r.bytes);
    r.state = r.reading.ok ? FileRead::Read : FileRead::Damaged;
    return r;
}

// Puts `file` (whose content was `bytes`) under a new dated name beside it, never
// over an existing file: two in the same second get "-2", "-3", ... A move takes the
// original away; a copy leaves it. Returns the new name, or empty (with `err`).
std::string keepAside(const std::string& file, const std::string& tag, const std::string& bytes, bool move,
                      std::string& err) {
    std::string stamp = DateTime::systemLocalNow().format();
    for (auto& c : stamp) if (c == ' ' || c == ':') c = '-';
    const std::string base = file + "." + tag + "-" + stamp;
    for (int n = 1; n <= 1000; ++n) {
        const std::string name = n == 1 ? base : base + "-" + std::to_string(n);
        bool made = ::link(file.c_str(), name.c_str()) == 0;
        if (!made && errno == EEXIST) continue;
        if (!made) {
            // No hard links here: write what was read to a new file instead.
            int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (fd < 0 && errno == EEXIST) continue;
            if (fd < 0) { err = name + ": " + std::strerror(errno); return {}; }
            bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
            ok = ::close(fd) == 0 && ok;
            if (!ok) { err = name + ": " + std::strerror(errno); ::unlink(name.c_str()); return {}; }
        }
        if (move && ::unlink(file.c_str()) != 0) {
            err = file + ": " + std::strerror(errno);
            return {};
        }
        return name;
    }
    err = base + ": too many kept copies";
    return {};
}

// `text` with every number too large for a double written as null: the parser would
// refuse the whole file for it, and one bad value must cost its own key only.
std::string nullOverflowingNumbers(const std::string& text, bool& changed) {
    std::string out;
    out.reserve(text.size());
    bool inText = false;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (inText) {
            out += c;
            if (c == '\\' && i + 1 < text.size()) out += text[++i];
            else if (c == '"') inText = false;
            ++i;
            continue;
        }
        if (c == '"') { inText = true; out += c; ++i; continue; }
        if (c != '-' && !(c >= '0' && c <= '9')) { out += c; ++i; continue; }
        size_t end = i;
        while (end < text.size() && std::strchr("0123456789+-.eE", text[end]) && text[end] != '\0') ++end;
        const std::string number = text.substr(i, end - i);
        const double d = std::strtod(number.c_str(), nullptr);
        if (std::isinf(d)) {
            out += "null";
            changed = true;
        } else {
            out += number;
        }
        i = end;
    }
    return out;
}

std::string describe(const std::vector<std::string>& names) {
    std::string s;
    for (auto& n : names) s += (s.empty() ? "" : ", ") + n;
    return s;
}
}  // namespace

void Preferences::openInMemory() {
    values_.clear();
    dir_.clear();
    path_.clear();
    problem_.clear();
    opened_ = Opened::Fresh;
    dirty_ = false;
    savingOff_ = false;
    lastSaveFailed_ = false;
    backupWarned_ = false;
}

std::string Preferences::validText(const std::string& s) {
    const auto cont = [&s](size_t i) { return i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80; };
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const unsigned char c1 = i + 1 < s.size() ? static_cast<unsigned char>(s[i + 1]) : 0;
        size_t len = 0;
        if (c < 0x80) len = 1;
        else if (c >= 0xC2 && c <= 0xDF && cont(i + 1)) len = 2;
        else if (c >= 0xE0 && c <= 0xEF && cont(i + 1) && cont(i + 2)) {
            // No overlong forms (E0 80..9F) and no surrogates (ED A0..BF).
            if (!(c == 0xE0 && c1 < 0xA0) && !(c == 0xED && c1 >= 0xA0)) len = 3;
        } else if (c >= 0xF0 && c <= 0xF4 && cont(i + 1) && cont(i + 2) && cont(i + 3)) {
            // Nothing overlong (F0 80..8F) and nothing past U+10FFFF (F4 90..).
            if (!(c == 0xF0 && c1 < 0x90) && !(c == 0xF4 && c1 >= 0x90)) len = 4;
        }
        if (len == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(s, i, len);
            i += len;
        }
    }
    return out;
}

Preferences::Reading Preferences::read(const std::string& text) {
    Reading r;
    try {
        // Bytes that are not UTF-8 would fail the whole file; only the texts that hold them change.
        std::string valid = validText(text);
        if (valid != text) r.repaired.push_back("bytes that are not UTF-8");
        bool huge = false;
        valid = nullOverflowingNumbers(valid, huge);
        auto doc = json::parse(valid, nullptr, false);
        if (doc.is_discarded() || !doc.is_object()) return r;
        auto format = doc.find("format");
        if (format == doc.end() || !format->is_string() || format->get_ref<const std::string&>() != kFormat) return r;
        auto section = [&](const char* name, auto accept) {
            auto it = doc.find(name);
            if (it == doc.end()) return true;
            if (!it->is_object()) return false;
            for (auto& [k, v] : it->items())
                if (!accept(k, v)) r.dropped.push_back(std::string(name) + "." + k);
            return true;
        };
        auto clampInt = [&](const std::string& k, auto n) {
            bool high = n > decltype(n)(INT_MAX), low = false;
            if constexpr (!std::is_unsigned_v<decltype(n)>) low = n < decltype(n)(INT_MIN);
            if (high || low) r.repaired.push_back("int." + k);
            r.values[k] = high ? INT_MAX : low ? INT_MIN : int(n);
            return true;
        };
        bool sound = section("int", [&](const std::string& k, const json& v) {
                         if (v.is_number_unsigned()) return clampInt(k, v.get<std::uint64_t>());
                         if (v.is_number_integer()) return clampInt(k, v.get<std::int64_t>());
                         // A whole number too large for the reader arrives as a real.
                         if (v.is_number_float() && std::trunc(v.get<double>()) == v.get<double>())
                             return clampInt(k, v.get<double>());
                         return false;
                     }) &&
                     section("float", [&](const std::string& k, const json& v) {
                         if (!v.is_number()) return false;
                         double d = v.get<double>();
                         if (std::fabs(d) > FLT_MAX) {
                             r.repaired.push_back("float." + k);
                             d = d > 0 ? FLT_MAX : -FLT_MAX;
                         }
                         r.values[k] = d;
                         return true;
                     }) &&
                     section("text", [&](const std::string& k, const json& v) {
                         if (!v.is_string()) return false;
                         r.values[k] = v.get<std::string>();
                         return true;
                     });
        if (!sound) return Reading{};
        r.ok = true;
    } catch (const std::exception&) {
        // Nothing in a stored file may stop the game: whatever slipped through is damage.
        return Reading{};
    }
    return r;
}

bool Preferences::parse(const std::string& text, std::map<std::string, Value>& out) {
    Reading r = read(text);
    if (!r.ok) return false;
    out = std::move(r.values);
    return true;
}

std::string Preferences::serialise(const std::map<std::string, Value>& values) {
    json doc;
    doc["format"] = kFormat;
    doc["int"] = json::object();
    doc["float"] = json::object();
    doc["text"] = json::object();
    for (auto& [k, v] : values) {
        if (auto* i = std::get_if<int>(&v)) doc["int"][k] = *i;
        else if (auto* d = std::get_if<double>(&v)) { if (std::isfinite(*d)) doc["float"][k] = *d; }
        else doc["text"][k] = std::get<std::string>(v);
    }
    // The setters keep texts valid; replacing stray bytes here only guards the map given directly.
    return doc.dump(1, ' ', false, json::error_handler_t::replace) + "\n";
}

void Preferences::refuseSaving(const std::string& why) {
    savingOff_ = true;
    problem_ = why;
    Log::write("prefs : this run does not save", why);
}

void Preferences::open(const std::string& dir) {
    openInMemory();
    dir_ = dir;
    std::string made;
    if (!makeFolders(dir, made)) Log::write("prefs : cannot create " + dir, made);
    // A folder that cannot take a save is reported now, before the first progress is lost;
    // every save still tries, and the first that succeeds clears it.
    if (!isFolder(dir)) {
        lastSaveFailed_ = true;
        problem_ = dir + ": not a folder";
    } else if (::access(dir.c_str(), W_OK | X_OK) != 0) {
        lastSaveFailed_ = true;
        problem_ = dir + ": " + std::strerror(errno);
    }
    if (lastSaveFailed_) Log::write("prefs : cannot save in " + dir, problem_);
    path_ = joinPath(dir, kFile);
    const std::string backup = joinPath(dir, kBackup);

    // Values of the wrong type read as absent, numbers out of range are brought into range
    // and stray bytes in texts replaced; the file as it was is kept as a copy before a
    // later save replaces it.
    auto take = [&](const std::string& file, FileRead& f) {
        if (rule_) {
            for (auto it = f.reading.values.begin(); it != f.reading.values.end();) {
                auto kept = rule_(it->first, it->second);
                if (!kept) {
                    f.reading.dropped.push_back(it->first);
                    it = f.reading.values.erase(it);
                    continue;
                }
                if (*kept != it->second) {
                    f.reading.repaired.push_back(it->first);
                    it->second = std::move(*kept);
                }
                ++it;
            }
        }
        values_ = std::move(f.reading.values);
        if (!f.reading.dropped.empty()) Log::write("prefs : values of the wrong type read as absent", describe(f.reading.dropped));
        if (!f.reading.repaired.empty()) Log::write("prefs : values brought into range", describe(f.reading.repaired));
        if (f.reading.dropped.empty() && f.reading.repaired.empty()) return;
        std::string err, kept = keepAside(file, "original", f.bytes, false, err);
        if (kept.empty()) refuseSaving("cannot keep a copy of " + file + " (" + err + ")");
        else Log::write("prefs : the file as it was is kept", kept);
    };
    // A damaged file is never overwritten: it goes aside for whoever wants to look.
    auto putAside = [&](const std::string& file, FileRead& f) {
        std::string err, kept = keepAside(file, "damaged", f.bytes, true, err);
        if (kept.empty()) refuseSaving("cannot move the damaged " + file + " aside (" + err + ")");
        else Log::write("prefs : damaged store moved aside", kept);
    };

    FileRead main = readStoreFile(path_);
    if (main.state == FileRead::Read) {
        take(path_, main);
        opened_ = Opened::Loaded;
        return;
    }
    if (main.state == FileRead::Unreadable) {
        // Not damaged: it may be whole. Leave it alone and do not save over it.
        refuseSaving(main.why);
        opened_ = Opened::Unreadable;
        return;
    }
    if (main.state == FileRead::Damaged) putAside(path_, main);

    FileRead bak = readStoreFile(backup);
    if (bak.state == FileRead::Unreadable && isFolder(backup)) {
        // A folder where the copy belongs holds no progress: nothing to restore, and saves go on without a copy.
        Log::write("prefs : no previous good copy is kept", backup + " is a folder");
        backupWarned_ = true;
        bak.state = FileRead::Missing;
    }
    switch (bak.state) {
    case FileRead::Read:
        take(backup, bak);
        Log::write("prefs : using previous good copy", backup);
        dirty_ = true;  // the next save writes the main file again
        opened_ = Opened::RestoredFromBackup;
        return;
    case FileRead::Unreadable:
        refuseSaving(bak.why);
        opened_ = Opened::Unreadable;
        return;
    case FileRead::Damaged:
        Log::write("prefs : previous copy is damaged too", backup);
        putAside(backup, bak);
        opened_ = Opened::Reset;
        return;
    case FileRead::Missing:
        opened_ = main.state == FileRead::Damaged ? Opened::Reset : Opened::Fresh;
        return;
    }
}

const Preferences::Value* Preferences::find(const std::string& key) const {
    auto it = values_.find(key);
    if (it != values_.end()) return &it->second;
    // Keys are stored as valid text too.
    std::string valid = validText(key);
    if (valid == key) return nullptr;
    it = values_.find(valid);
    return it == values_.end() ? nullptr : &it->second;
}

int Preferences::getInt(const std::string& key, int def) const {
    const Value* v = find(key);
    const int* i = v ? std::get_if<int>(v) : nullptr;
    return i ? *i : def;
}

float Preferences::getFloat(const std::string& key, float def) const {
    const Value* v = find(key);
    const double* d = v ? std::get_if<double>(v) : nullptr;
    return d ? float(*d) : def;
}

std::string Preferences::getString(const std::string& key, const std::string& def) const {
    const Value* v = find(key);
    const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : def;
}

void Preferences::setFloat(const std::string& key, float v) {
    if (!std::isfinite(v)) {
        Log::write("prefs : refused a value that is not a finite number", key + " = " + (std::isnan(v) ? "nan" : "inf"));
        return;
    }
    set(key, double(v));
}

void Preferences::set(const std::string& key, Value v) {
    std::string k = validText(key);
    auto it = values_.find(k);
    if (it != values_.end() && it->second == v) return;
    values_[k] = std::move(v);
    dirty_ = true;
}

void Preferences::deleteKey(const std::string& key) {
    if (values_.erase(validText(key))) dirty_ = true;
}

void Preferences::deleteAll() {
    if (!values_.empty()) dirty_ = true;
    values_.clear();
}

bool Preferences::save() {
    if (path_.empty()) return true;
    if (savingOff_) return false;
    if (!dirty_) return true;
    const std::string tmp = path_ + ".tmp";
    const std::string backup = joinPath(dir_, kBackup);
    const std::string data = serialise(values_);
    auto fail = [&](const std::string& what) {
        problem_ = what + ": " + std::strerror(errno);
        lastSaveFailed_ = true;
        Log::write("prefs : " + what, std::strerror(errno));
        return false;
    };

    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot write " + tmp);
    bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        fail("cannot write " + tmp);
        ::unlink(tmp.c_str());
        return false;
    }

    // The current file becomes the previous good copy; the main file is never missing.
    // (A damaged main file or copy was moved aside when the store was opened.)
    if (pathExists(path_)) {
        const std::string bakTmp = backup + ".tmp";
        ::unlink(bakTmp.c_str());
        const bool kept = ::link(path_.c_str(), bakTmp.c_str()) == 0 && ::rename(bakTmp.c_str(), backup.c_str()) == 0;
        if (!kept) {
            // The save goes on without a copy; said once a run, not on every save.
            const std::string why = std::strerror(errno);
            ::unlink(bakTmp.c_str());
            if (!backupWarned_) Log::write("prefs : no previous good copy is kept", backup + ": " + why);
            backupWarned_ = true;
        }
    }
    if (::rename(tmp.c_str(), path_.c_str()) != 0) return fail("cannot replace " + path_);
    syncDir(dir_);
    dirty_ = false;
    lastSaveFailed_ = false;
    problem_.clear();
    return true;
}

}
