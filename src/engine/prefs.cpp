#include "engine/prefs.h"
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <nlohmann/json.hpp>
#include "engine/clock.h"
#include "engine/log.h"

namespace fs = std::filesystem;

namespace kiru {

namespace {
const char* kFile = "prefs.json";
const char* kBackup = "prefs.json.bak";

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
}

void Preferences::openInMemory() {
    values_.clear();
    dir_.clear();
    path_.clear();
    dirty_ = false;
}

bool Preferences::parse(const std::string& text, std::map<std::string, Value>& out) {
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || doc.value("format", "") != "kiru-prefs-1") return false;
    std::map<std::string, Value> vals;
    auto section = [&](const char* name, auto accept) {
        auto it = doc.find(name);
        if (it == doc.end()) return true;
        if (!it->is_object()) return false;
        for (auto& [k, v] : it->items())
            if (!accept(k, v)) return false;
        return true;
    };
    bool ok = section("int", [&](const std::string& k, const nlohmann::json& v) {
                  if (!v.is_number_integer()) return false;
                  vals[k] = v.get<int>(); return true; })
           && section("float", [&](const std::string& k, const nlohmann::json& v) {
                  if (!v.is_number()) return false;
                  vals[k] = v.get<double>(); return true; })
           && section("text", [&](const std::string& k, const nlohmann::json& v) {
                  if (!v.is_string()) return false;
                  vals[k] = v.get<std::string>(); return true; });
    if (!ok) return false;
    out = std::move(vals);
    return true;
}

std::string Preferences::serialise(const std::map<std::string, Value>& values) {
    nlohmann::json doc;
    doc["format"] = "kiru-prefs-1";
    doc["int"] = nlohmann::json::object();
    doc["float"] = nlohmann::json::object();
    doc["text"] = nlohmann::json::object();
    for (auto& [k, v] : values) {
        if (auto* i = std::get_if<int>(&v)) doc["int"][k] = *i;
        else if (auto* d = std::get_if<double>(&v)) doc["float"][k] = *d;
        else doc["text"][k] = std::get<std::string>(v);
    }
    return doc.dump(1) + "\n";
}

bool Preferences::loadFile(const std::string& file, std::map<std::string, Value>& out, bool& damaged) {
    damaged = false;
    std::error_code ec;
    if (!fs::exists(file, ec)) return false;
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    if (!in.good() && !in.eof()) { damaged = true; return false; }
    if (!parse(ss.str(), out)) { damaged = true; return false; }
    return true;
}

void Preferences::open(const std::string& dir) {
    values_.clear();
    dirty_ = false;
    dir_ = dir;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) Log::write("prefs : cannot create " + dir, ec.message());
    path_ = (fs::path(dir) / kFile).string();
    const std::string backup = (fs::path(dir) / kBackup).string();

    bool damaged = false;
    if (loadFile(path_, values_, damaged)) return;
    if (damaged) {
        // Never overwrite a damaged store: keep it aside for whoever wants to look.
        std::string stamp = DateTime::systemLocalNow().format();
        for (auto& c : stamp) if (c == ' ' || c == ':') c = '-';
        std::string aside = path_ + ".damaged-" + stamp;
        fs::rename(path_, aside, ec);
        Log::write("prefs : damaged store moved aside", ec ? ec.message() : aside);
    }
    bool backupDamaged = false;
    if (loadFile(backup, values_, backupDamaged)) {
        Log::write("prefs : using previous good copy", backup);
        dirty_ = true;  // the next save writes the main file again
        return;
    }
    if (backupDamaged) Log::write("prefs : previous copy is damaged too", backup);
    values_.clear();
}

int Preferences::getInt(const std::string& key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    auto* v = std::get_if<int>(&it->second);
    return v ? *v : def;
}

float Preferences::getFloat(const std::string& key, float def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    auto* v = std::get_if<double>(&it->second);
    return v ? float(*v) : def;
}

std::string Preferences::getString(const std::string& key, const std::string& def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : def;
}

void Preferences::set(const std::string& key, Value v) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == v) return;
    values_[key] = std::move(v);
    dirty_ = true;
}

void Preferences::deleteKey(const std::string& key) {
    if (values_.erase(key)) dirty_ = true;
}

void Preferences::deleteAll() {
    if (!values_.empty()) dirty_ = true;
    values_.clear();
}

bool Preferences::save() {
    if (path_.empty() || !dirty_) return true;
    const std::string tmp = path_ + ".tmp";
    const std::string backup = (fs::path(dir_) / kBackup).string();
    const std::string data = serialise(values_);

    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) { Log::write("prefs : cannot write " + tmp, std::strerror(errno)); return false; }
    bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok) { Log::write("prefs : cannot write " + tmp, std::strerror(errno)); ::unlink(tmp.c_str()); return false; }

    // The current file becomes the previous good copy; the main file is never missing.
    // (A damaged main file was moved aside when the store was opened.)
    std::error_code ec;
    if (fs::exists(path_, ec)) {
        const std::string bakTmp = backup + ".tmp";
        fs::remove(bakTmp, ec);
        fs::create_hard_link(path_, bakTmp, ec);
        if (!ec) fs::rename(bakTmp, backup, ec);
    }
    if (::rename(tmp.c_str(), path_.c_str()) != 0) {
        Log::write("prefs : cannot replace " + path_, std::strerror(errno));
        return false;
    }
    int dfd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) { ::fsync(dfd); ::close(dfd); }
    dirty_ = false;
    return true;
}

}
