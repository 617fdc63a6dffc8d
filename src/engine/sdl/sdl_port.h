#pragma once
// The port of a phone, on SDL's own facilities (and what a desktop build can run of it).
// Platform: SDL2 2.26 or later; on Android (__ANDROID__) the app's package and its
// internal storage, elsewhere a folder standing in for each.
//   assets    by relative name through SDL_RWFromFile: on Android a relative name is looked
//             up in the app's internal storage, then in the package's assets (AAssetManager);
//             which there are comes from the package's kiru-assets.json alone (a package
//             cannot be listed), so nothing else is read and nothing is listed
//   save      SDL_AndroidGetInternalStoragePath() on Android, else the folder given
//   cache     <save>/cache; shared files <save>/share (a share sheet hands them on)
//   settings  none: a phone build takes every setting from the build
//   web       SDL_OpenURL (an intent on Android, the desktop's opener elsewhere)
// Reading needs no Java after SDL's first asset open, so any thread may read.
#include <string>
#include "engine/port.h"

namespace kiru {

class SdlPort : public PlatformPort {
public:
    // `assets`: what precedes every asset name ("" on a phone: the package; a folder with a
    // trailing "/" elsewhere). `storage`: the save folder where there is no Android.
    SdlPort(std::string assets, std::string storage);
    // Reads the manifest; false with the reason when it is missing or damaged.
    bool open(std::string& error);

    std::optional<std::string> readAsset(const std::string& name) const override;
    std::unique_ptr<AssetStream> openAsset(const std::string& name) const override;
    bool assetExists(const std::string& name) const override { return manifest_.has(name); }
    const AssetManifest* manifest() const override { return &manifest_; }
    std::optional<std::vector<std::string>> listAssets(const std::string&) const override { return std::nullopt; }
    std::string assetsPlace() const override { return assets_.empty() ? "the app's package" : assets_; }
    std::string saveFolder() const override { return storage_; }
    std::string cacheFolder() const override { return storage_.empty() ? std::string() : storage_ + "/cache"; }
    std::string sharedFolder(SharedFile) const override { return storage_.empty() ? std::string() : storage_ + "/share"; }
    bool openUrl(const std::string& url) override;
    std::optional<std::string> setting(const std::string&) const override { return std::nullopt; }

private:
    std::optional<std::string> readWhole(const std::string& name) const;
    std::string assets_, storage_;
    AssetManifest manifest_;
};

// Opens a web address with SDL_OpenURL; false (and logged) when SDL cannot.
bool sdlOpenUrl(const std::string& url);

}
