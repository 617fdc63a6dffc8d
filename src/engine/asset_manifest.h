#pragma once
// The list of the game's assets, made at build time (cmake/asset_manifest.cmake) and
// installed beside them as kiru-assets.json: a phone's package cannot list its folders, so
// the game learns from this list which scenes, clips, pictures (with their folder, @2x twin
// and size), fonts, sounds and texts there are. It is read as outside input: a damaged or
// altered list is refused whole, with the reason and where in the file.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kiru {

struct AssetManifest {
    static constexpr const char* kFile = "kiru-assets.json";
    static constexpr const char* kFormat = "kiru-assets-1";

    // A picture file: assets/art/<folder>/png/<name>.png, or <name>@2x.png when scale is 2.
    struct Picture {
        std::string folder, name;
        int scale = 1;
        int width = 0, height = 0;  // its pixels, from the PNG header
        std::string file() const;
        bool operator==(const Picture&) const = default;
    };
    std::vector<std::string> scenes;   // assets/scenes/<name>.json, templates.json aside
    std::vector<std::string> clips;    // assets/anim/<name>.json
    std::vector<Picture> pictures;
    std::vector<std::string> fonts;    // files: assets/fonts/<name>.ttf|.otf
    std::vector<std::string> sounds;   // files: assets/audio/<name>.wav|.ogg
    std::vector<std::string> texts;    // other files read whole: data/*.json, assets/strings/*.json, templates

    // Every file the manifest names, by relative name.
    bool has(const std::string& file) const { return files_.count(file) > 0; }
    const std::set<std::string>& files() const { return files_; }

    // Reads the manifest's JSON text; empty with the reason (and the place) in `error`.
    static std::optional<AssetManifest> parse(const std::string& text, std::string& error);
    // The manifest as JSON text, as the build writes it (tests and the listing of a folder).
    std::string write() const;
    // Files named by the lists above (after filling them by hand).
    void index();

private:
    std::set<std::string> files_;
};

}
