#include "engine/desktop/desktop_port.h"
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include "engine/log.h"

extern char** environ;
namespace fs = std::filesystem;

namespace kiru {

#ifndef KIRU_SOURCE_DIR
#define KIRU_SOURCE_DIR "."
#endif
#ifndef KIRU_BUILD_MANIFEST
#define KIRU_BUILD_MANIFEST ""
#endif

DesktopPort::~DesktopPort() { poll(); }

bool DesktopPort::open(std::string& error, std::string& note) {
    switch (loadManifest("", error)) {
        case ManifestState::Loaded: return true;
        case ManifestState::Damaged: return false;
        case ManifestState::Missing: break;
    }
    // The source tree's manifest is made in the build folder.
    std::error_code ec;
    if (*KIRU_BUILD_MANIFEST && fs::equivalent(root(), KIRU_SOURCE_DIR, ec)) {
        switch (loadManifest(KIRU_BUILD_MANIFEST, error)) {
            case ManifestState::Loaded: return true;
            case ManifestState::Damaged: return false;
            case ManifestState::Missing: break;
        }
    }
    note = root() + " has no " + AssetManifest::kFile + ": its folders are listed";
    return true;
}

std::string DesktopPort::findRoot(const std::string& argv0) {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) exe = fs::absolute(argv0, ec);
    for (fs::path p = exe.parent_path(); !p.empty(); p = p.parent_path()) {
        if (fs::exists(p / "assets" / "scenes", ec) && fs::exists(p / "data", ec)) return p.string();
        if (fs::exists(p / "share" / "kiru" / "assets", ec)) return (p / "share" / "kiru").string();
        if (p == p.root_path()) break;
    }
    return KIRU_SOURCE_DIR;
}

std::string DesktopPort::defaultDataDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/') return std::string(x) + "/kiru";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/kiru";
    return ".kiru";
}

std::string DesktopPort::cacheFolder() const {
    if (const char* x = std::getenv("XDG_CACHE_HOME"); x && *x == '/') return std::string(x) + "/kiru";
    if (const char* h = std::getenv("HOME"); h && *h == '/') return std::string(h) + "/.cache/kiru";
    return save_.empty() ? std::string() : save_ + "/cache";
}

namespace {
// The value of XDG_DOCUMENTS_DIR in a user-dirs.dirs text: "$HOME/Folder" or "/absolute/path".
std::string documentsFromUserDirs(const std::string& text, const std::string& home) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        const std::string key = "XDG_DOCUMENTS_DIR=";
        size_t k = line.find_first_not_of(" \t");
        if (k == std::string::npos || line.compare(k, key.size(), key) != 0) continue;
        std::string v = line.substr(k + key.size());
        while (!v.empty() && (v.back() == ' ' || v.back() == '\t' || v.back() == '\r')) v.pop_back();
        if (v.size() < 2 || v.front() != '"' || v.back() != '"') continue;
        v = v.substr(1, v.size() - 2);
        if (v.rfind("$HOME", 0) == 0) {
            if (home.empty()) continue;
            v = home + v.substr(5);
        }
        if (!v.empty() && v.front() == '/') return v;
    }
    return {};
}
}  // namespace

std::string DesktopPort::documentsDir() {
    if (const char* d = std::getenv("XDG_DOCUMENTS_DIR"); d && *d == '/') return d;
    const char* h = std::getenv("HOME");
    const std::string home = h && *h == '/' ? h : "";
    std::string config;
    if (const char* c = std::getenv("XDG_CONFIG_HOME"); c && *c == '/') config = c;
    else if (!home.empty()) config = home + "/.config";
    if (!config.empty()) {
        std::ifstream in(config + "/user-dirs.dirs");
        std::stringstream ss;
        ss << in.rdbuf();
        std::string fromFile = documentsFromUserDirs(ss.str(), home);
        if (!fromFile.empty()) return fromFile;
    }
    return home;
}

std::string DesktopPort::sharedFolder(SharedFile kind) const {
    // Where a desktop player has found them so far.
    return kind == SharedFile::Progress ? documentsDir() : save_;
}

std::optional<std::string> DesktopPort::setting(const std::string& name) const {
    if (const char* v = std::getenv(name.c_str())) return std::string(v);
    return std::nullopt;
}

bool DesktopPort::openUrl(const std::string& url) {
    poll();
    if (opener_) return opener_(url);
    std::string program = program_;
    std::string address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    int err = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (err != 0) {
        Log::write("browser : cannot start " + program_, std::strerror(err));
        return false;
    }
    children_.push_back(pid);
    return true;
}

void DesktopPort::poll() {
    children_.erase(std::remove_if(children_.begin(), children_.end(),
                                   [](pid_t pid) {
                                       int status = 0;
                                       pid_t r = waitpid(pid, &status, WNOHANG);
                                       return r == pid || (r < 0 && errno == ECHILD);
                                   }),
                    children_.end());
}

}
