#include "engine/resources.h"
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace kiru {

#ifndef KIRU_SOURCE_DIR
#define KIRU_SOURCE_DIR "."
#endif

std::optional<std::string> Resources::readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string Resources::findRoot(const std::string& argv0) {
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

std::string Resources::textPath(const std::string& name) const { return root_ + "/data/" + name + ".json"; }
std::optional<std::string> Resources::text(const std::string& name) const { return readFile(textPath(name)); }
std::string Resources::scenePath(const std::string& scene) const { return root_ + "/assets/scenes/" + scene + ".json"; }
std::string Resources::clipPath(const std::string& clip) const { return root_ + "/assets/anim/" + clip + ".json"; }

bool Resources::sceneExists(const std::string& scene) const {
    std::error_code ec;
    return !scene.empty() && scene.find('/') == std::string::npos && scene.find("..") == std::string::npos &&
           fs::exists(scenePath(scene), ec);
}

std::vector<std::string> Resources::sceneNames() const {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(root_ + "/assets/scenes", ec)) {
        auto p = e.path();
        if (p.extension() == ".json" && p.stem() != "templates") out.push_back(p.stem().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

void Resources::indexSprites() const {
    if (indexed_) return;
    indexed_ = true;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(root_ + "/assets/art", ec))
        if (e.is_directory() && fs::exists(e.path() / "png", ec)) spriteDirs_.push_back((e.path() / "png").string());
    std::sort(spriteDirs_.begin(), spriteDirs_.end());
}

std::optional<std::string> Resources::spriteFile(const std::string& sprite, bool hiDpi) const {
    if (sprite.empty() || sprite.find('/') != std::string::npos) return std::nullopt;
    indexSprites();
    std::error_code ec;
    for (auto& dir : spriteDirs_) {
        fs::path base = fs::path(dir) / sprite;
        if (hiDpi && fs::exists(base.string() + "@2x.png", ec)) return base.string() + "@2x.png";
        if (fs::exists(base.string() + ".png", ec)) return base.string() + ".png";
    }
    return std::nullopt;
}

std::optional<std::string> Resources::audioFile(const std::string& clip) const {
    if (clip.empty() || clip.find('/') != std::string::npos) return std::nullopt;
    std::error_code ec;
    for (const char* ext : {".wav", ".ogg"}) {
        std::string p = root_ + "/assets/audio/" + clip + ext;
        if (fs::exists(p, ec)) return p;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::fontFile(const std::string& font) const {
    std::error_code ec;
    if (font.empty() || font.find('/') != std::string::npos) return std::nullopt;
    for (const char* ext : {".ttf", ".otf"}) {
        std::string p = root_ + "/assets/fonts/" + font + ext;
        if (fs::exists(p, ec)) return p;
    }
    return std::nullopt;
}

}
