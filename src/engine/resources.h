#pragma once
// The game's assets as the engine asks for them: scene files, animation clips, pictures,
// sounds, fonts and text resources, by name. Everything is read through the platform port
// by relative name ("assets/scenes/MenuScene.json"); which assets there are comes from the
// port's manifest, or, for a folder that came without one, from listing it.
#include <memory>
#include <optional>
#include <unordered_map>
#include <string>
#include <vector>
#include "engine/port.h"
#include "engine/types.h"

namespace kiru {

class Resources {
public:
    Resources();
    ~Resources();
    // The assets of the folder `root` (holding assets/ and data/), through a port of the
    // engine's own (HeadlessPort: its manifest when it has one, else the folder listed).
    void setRoot(const std::string& root);
    // The assets of `port`, which outlives this.
    void setPort(PlatformPort& port);
    PlatformPort& port() const { return *port_; }
    // Where the assets come from (the folder, for a desktop), for messages.
    std::string root() const { return port_->assetsPlace(); }

    // An asset read whole by relative name; empty when missing.
    std::optional<std::string> read(const std::string& name) const { return port_->readAsset(name); }
    // A text resource by name: data/<name>.json. Empty optional when missing.
    std::optional<std::string> text(const std::string& name) const { return read(textPath(name)); }
    // Relative names of a text resource, a scene and an animation clip.
    std::string textPath(const std::string& name) const { return "data/" + name + ".json"; }
    std::string scenePath(const std::string& scene) const { return "assets/scenes/" + scene + ".json"; }
    std::string clipPath(const std::string& clip) const { return "assets/anim/" + clip + ".json"; }
    bool sceneExists(const std::string& scene) const;
    std::vector<std::string> sceneNames() const;

    // The picture asset for `sprite`, preferring the @2x rendering when `hiDpi`.
    std::optional<std::string> spriteAsset(const std::string& sprite, bool hiDpi) const;
    std::optional<std::string> soundAsset(const std::string& clip) const;
    std::optional<std::string> fontAsset(const std::string& font) const;
    bool hasSprite(const std::string& s) const { return spriteAsset(s, false).has_value(); }
    bool hasAudio(const std::string& c) const { return soundAsset(c).has_value(); }
    // A picture's size on the 1280x720 canvas (the 1x file's pixels, else half the @2x
    // file's), from the manifest or the PNG header; empty when there is no such picture or
    // its header is not a PNG's.
    std::optional<Vec2> spriteSize(const std::string& sprite) const;
    // The pixels of the picture asset `file` (as spriteAsset names it).
    std::optional<Vec2> pictureSize(const std::string& file) const;
    // Every picture asset (@2x ones included) and every font asset, by relative name.
    std::vector<std::string> pictureFiles() const;
    std::vector<std::string> fontFiles() const;

    // Width and height from a PNG's first bytes, without decoding it.
    static std::optional<Vec2> pngHeaderSize(const std::string& bytes);

    // Whether PNG bytes are whole: signature, header, every chunk and its checksum, picture
    // data and the end chunk; false with the reason. A damaged or truncated file, or another
    // kind of file under a .png name, fails (far cheaper than decoding every picture).
    static bool pngIntact(const std::string& bytes, std::string& error);

private:
    void indexSprites() const;
    // The files of a folder of assets (names), from the listing the port allows.
    std::vector<std::string> listed(const std::string& folder) const;
    std::unique_ptr<PlatformPort> owned_;
    PlatformPort* port_ = nullptr;
    mutable std::vector<std::string> spriteDirs_;  // assets/art/<group>/png, in name order
    // Per picture name, the first of spriteDirs_ holding NAME.png and the first holding
    // NAME@2x.png (-1: none), with their pixels when the manifest says them.
    struct SpriteFiles { int plain = -1, doubled = -1; Vec2 plainSize, doubledSize; };
    mutable std::unordered_map<std::string, SpriteFiles> sprites_;
    mutable bool indexed_ = false;
};

}
