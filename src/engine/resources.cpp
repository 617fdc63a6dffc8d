#include "engine/resources.h"
#include "engine/folder_port.h"
#include "engine/log.h"
#include "engine/picture_header.h"
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace kiru {

Resources::Resources() { setRoot("."); }
Resources::~Resources() = default;

void Resources::setRoot(const std::string& root) {
    auto port = std::make_unique<HeadlessPort>(root);
    std::string error;
    if (port->loadManifest("", error) == FolderPort::ManifestState::Damaged)
        Log::write("assets : the manifest is damaged, the folder is listed instead", error);
    owned_ = std::move(port);
    setPort(*owned_);
}

void Resources::setPort(PlatformPort& port) {
    if (owned_ && owned_.get() != &port) owned_.reset();
    port_ = &port;
    indexed_ = false;
    spriteDirs_.clear();
    sprites_.clear();
}

namespace {
uint32_t crc32(const unsigned char* p, size_t n, uint32_t crc = 0) {
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}
uint32_t bigEndian(const unsigned char* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

bool hasExt(const std::string& name, const char* ext) {
    const size_t n = std::strlen(ext);
    return name.size() > n && name.compare(name.size() - n, n, ext) == 0;
}
bool plainName(const std::string& s) { return !s.empty() && s.find('/') == std::string::npos && s.find("..") == std::string::npos; }
}

bool Resources::pngIntact(const std::string& bytes, std::string& error) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t n = bytes.size();
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (n < 8 || std::memcmp(p, signature, 8) != 0) { error = "not a PNG file"; return false; }
    bool header = false, pixels = false;
    for (size_t at = 8;;) {
        if (n - at < 12) { error = "cut short at byte " + std::to_string(at); return false; }
        uint32_t len = bigEndian(p + at);
        std::string type(reinterpret_cast<const char*>(p + at + 4), 4);
        if (len > n - at - 12) { error = "chunk " + type + " runs past the end of the file"; return false; }
        if (crc32(p + at + 4, len + 4) != bigEndian(p + at + 8 + len)) { error = "chunk " + type + " is damaged (checksum)"; return false; }
        if (!header) {
            if (type != "IHDR" || len != 13 || bigEndian(p + at + 8) == 0 || bigEndian(p + at + 12) == 0) {
                error = "no valid header";
                return false;
            }
            if (!pictureSizeAllowed(bigEndian(p + at + 8), bigEndian(p + at + 12), error)) return false;
            header = true;
        }
        pixels = pixels || type == "IDAT";
        at += 12 + len;
        if (type == "IEND") {
            if (!pixels) { error = "no picture data"; return false; }
            return true;
        }
    }
}

std::vector<std::string> Resources::listed(const std::string& folder) const {
    auto names = port_->listAssets(folder);
    std::vector<std::string> out = names.value_or(std::vector<std::string>{});
    std::sort(out.begin(), out.end());
    return out;
}

bool Resources::sceneExists(const std::string& scene) const {
    if (!plainName(scene)) return false;
    if (const AssetManifest* m = port_->manifest())
        return std::find(m->scenes.begin(), m->scenes.end(), scene) != m->scenes.end();
    return port_->assetExists(scenePath(scene));
}

std::vector<std::string> Resources::sceneNames() const {
    std::vector<std::string> out;
    if (const AssetManifest* m = port_->manifest()) {
        out = m->scenes;
    } else {
        for (auto& f : listed("assets/scenes"))
            if (hasExt(f, ".json") && f != "templates.json") out.push_back(f.substr(0, f.size() - 5));
    }
    std::sort(out.begin(), out.end());
    return out;
}

void Resources::indexSprites() const {
    if (indexed_) return;
    indexed_ = true;
    struct Found { std::string dir, file; Vec2 size; };
    std::vector<Found> found;
    if (const AssetManifest* m = port_->manifest()) {
        for (auto& p : m->pictures)
            found.push_back({"assets/art/" + p.folder + "/png", p.name + (p.scale == 2 ? "@2x.png" : ".png"),
                             Vec2{float(p.width), float(p.height)}});
    } else {
        for (auto& group : listed("assets/art")) {
            if (group.empty() || group.back() != '/') continue;
            const std::string dir = "assets/art/" + group + "png";
            for (auto& f : listed(dir))
                if (hasExt(f, ".png")) found.push_back({dir, f, Vec2{}});
        }
    }
    for (auto& f : found) spriteDirs_.push_back(f.dir);
    std::sort(spriteDirs_.begin(), spriteDirs_.end());
    spriteDirs_.erase(std::unique(spriteDirs_.begin(), spriteDirs_.end()), spriteDirs_.end());
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.dir < b.dir; });
    for (auto& f : found) {
        const int d = int(std::lower_bound(spriteDirs_.begin(), spriteDirs_.end(), f.dir) - spriteDirs_.begin());
        std::string name = f.file.substr(0, f.file.size() - 4);
        const bool doubled = hasExt(name, "@2x");
        if (doubled) name.resize(name.size() - 3);
        SpriteFiles& s = sprites_[name];
        int& slot = doubled ? s.doubled : s.plain;
        if (slot < 0) {
            slot = d;
            (doubled ? s.doubledSize : s.plainSize) = f.size;
        }
    }
}

std::optional<std::string> Resources::spriteAsset(const std::string& sprite, bool hiDpi) const {
    if (!plainName(sprite)) return std::nullopt;
    indexSprites();
    auto it = sprites_.find(sprite);
    if (it == sprites_.end()) return std::nullopt;
    const SpriteFiles& f = it->second;
    // The first folder that holds the picture wins; in it, the double size when asked for.
    if (hiDpi && f.doubled >= 0 && (f.plain < 0 || f.doubled <= f.plain)) return spriteDirs_[f.doubled] + "/" + sprite + "@2x.png";
    if (f.plain >= 0) return spriteDirs_[f.plain] + "/" + sprite + ".png";
    return std::nullopt;
}

std::vector<std::string> Resources::pictureFiles() const {
    std::vector<std::string> out;
    if (const AssetManifest* m = port_->manifest()) {
        for (auto& p : m->pictures) out.push_back(p.file());
    } else {
        indexSprites();
        for (auto& dir : spriteDirs_)
            for (auto& f : listed(dir))
                if (hasExt(f, ".png")) out.push_back(dir + "/" + f);
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> Resources::fontFiles() const {
    std::vector<std::string> out;
    if (const AssetManifest* m = port_->manifest()) {
        out = m->fonts;
    } else {
        for (auto& f : listed("assets/fonts"))
            if (hasExt(f, ".ttf") || hasExt(f, ".otf")) out.push_back("assets/fonts/" + f);
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::optional<Vec2> Resources::pngHeaderSize(const std::string& bytes) {
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 24) return std::nullopt;
    const auto* h = reinterpret_cast<const unsigned char*>(bytes.data());
    if (std::memcmp(h, signature, 8) != 0 || std::memcmp(h + 12, "IHDR", 4) != 0) return std::nullopt;
    return Vec2{float(bigEndian(h + 16)), float(bigEndian(h + 20))};
}


std::optional<Vec2> Resources::pictureSize(const std::string& file) const {
    // The manifest's size when it has the file (the picture's own folder and name).
    if (port_->manifest()) {
        indexSprites();
        const std::string name = file.substr(file.rfind('/') + 1);
        const bool doubled = hasExt(name, "@2x.png");
        auto it = sprites_.find(name.substr(0, name.size() - (doubled ? 7 : 4)));
        if (it != sprites_.end()) {
            const Vec2 s = doubled ? it->second.doubledSize : it->second.plainSize;
            const int d = doubled ? it->second.doubled : it->second.plain;
            if (d >= 0 && spriteDirs_[d] + "/" + name == file && s.x > 0) return s;
        }
    }
    auto stream = port_->openAsset(file);
    if (!stream) return std::nullopt;
    std::string head(24, '\0');
    if (stream->read(head.data(), head.size()) != head.size()) return std::nullopt;
    return pngHeaderSize(head);
}

std::optional<Vec2> Resources::spriteSize(const std::string& sprite) const {
    if (auto file = spriteAsset(sprite, false)) return pictureSize(*file);
    if (auto file = spriteAsset(sprite, true)) {
        if (auto s = pictureSize(*file)) return Vec2{s->x / 2, s->y / 2};
    }
    return std::nullopt;
}

std::optional<std::string> Resources::soundAsset(const std::string& clip) const {
    if (!plainName(clip)) return std::nullopt;
    for (const char* ext : {".wav", ".ogg"}) {
        std::string p = "assets/audio/" + clip + ext;
        if (port_->assetExists(p)) return p;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::fontAsset(const std::string& font) const {
    if (!plainName(font)) return std::nullopt;
    for (const char* ext : {".ttf", ".otf"}) {
        std::string p = "assets/fonts/" + font + ext;
        if (port_->assetExists(p)) return p;
    }
    return std::nullopt;
}

}
