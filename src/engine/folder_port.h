#pragma once
// Ports whose assets lie in a folder (the desktop's install or source tree, a test's
// temporary folder), read through the POSIX files part by relative name.
//   FolderPort    the asset half: the folder's manifest when it has one, else the folder
//                 listed (a developer's copy); manifest-only refuses all but the manifest.
//   HeadlessPort  a whole port for tests and the engine's default: folders and settings
//                 the test gives, web addresses recorded instead of opened.
#include <map>
#include <string>
#include <vector>
#include "engine/port.h"

namespace kiru {

class FolderPort : public PlatformPort {
public:
    explicit FolderPort(std::string root) : root_(std::move(root)) {}
    const std::string& root() const { return root_; }

    enum class ManifestState { Loaded, Missing, Damaged };
    // Reads the manifest from the host file `file` (empty: the folder's own kiru-assets.json).
    // Missing leaves the port listing its folder; Damaged says why in `error`.
    ManifestState loadManifest(const std::string& file, std::string& error);
    void setManifest(AssetManifest m) { manifest_ = std::move(m); }
    // Reads only what the manifest names (as a phone's package does): every other name and
    // any listing is refused, and the refusal kept in refused().
    void setManifestOnly(bool on) { manifestOnly_ = on; }
    const std::vector<std::string>& refused() const { return refused_; }

    std::optional<std::string> readAsset(const std::string& name) const override;
    std::unique_ptr<AssetStream> openAsset(const std::string& name) const override;
    bool assetExists(const std::string& name) const override;
    const AssetManifest* manifest() const override { return manifest_ ? &*manifest_ : nullptr; }
    std::optional<std::vector<std::string>> listAssets(const std::string& folder) const override;
    std::string assetsPlace() const override { return root_; }

private:
    bool allowed(const std::string& name, const char* what) const;
    std::string root_;
    std::optional<AssetManifest> manifest_;
    bool manifestOnly_ = false;
    mutable std::vector<std::string> refused_;
};

class HeadlessPort : public FolderPort {
public:
    using FolderPort::FolderPort;
    struct Folders { std::string save, cache, progress, screenshots; };
    Folders folders;
    std::map<std::string, std::string> settings;
    std::vector<std::string> openedUrls;

    std::string saveFolder() const override { return folders.save; }
    std::string cacheFolder() const override { return folders.cache; }
    std::string sharedFolder(SharedFile kind) const override {
        return kind == SharedFile::Progress ? folders.progress : folders.screenshots;
    }
    bool openUrl(const std::string& url) override { openedUrls.push_back(url); return true; }
    std::optional<std::string> setting(const std::string& name) const override {
        auto it = settings.find(name);
        return it == settings.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
};

}
