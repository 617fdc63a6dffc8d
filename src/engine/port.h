#pragma once
// The platform port: everything that differs between a desktop and a phone, behind one
// interface. Engine and game code read assets, find their folders, read the settings the
// environment may override and open web addresses only through it (the build refuses
// <filesystem>, <fstream>, getenv and fopen in them: cmake/layers.cmake).
//   DesktopPort (engine/desktop)  the game on a Linux desktop: the asset folder found beside
//                                 the binary, $XDG_DATA_HOME/kiru, the environment.
//   HeadlessPort (engine)         tests and the engine's default: an asset folder, folders
//                                 given by the test, no environment; manifest-only on request.
//   (a phone's port)              the package's assets through SDL_RWFromFile, the app's
//                                 internal storage, settings from the build only.
// The files part (engine/files.h: the atomic writer, the folder lock, the small-file reader)
// is POSIX and serves every port; the port says which folders it works in.
// The app's life events come from the video backend as AppEvents; the engine hands each to
// the port as well (lifeEvent) after acting on it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "engine/asset_manifest.h"
#include "engine/backend.h"

namespace kiru {

// An asset opened for reading a little at a time (music, streamed while it plays).
class AssetStream {
public:
    virtual ~AssetStream() = default;
    // Up to `n` bytes into `buf`; 0 at the end or on an error.
    virtual size_t read(void* buf, size_t n) = 0;
    // Moves to `offset` from the start (whence 0), the current place (1) or the end (2);
    // the new place, or -1.
    virtual int64_t seek(int64_t offset, int whence) = 0;
    // The asset's size in bytes, or -1 when not known.
    virtual int64_t size() = 0;
};

// The kinds of files the player takes out of the game.
enum class SharedFile { Progress, Screenshot };

class PlatformPort {
public:
    virtual ~PlatformPort() = default;

    // --- Assets, by relative name: "assets/scenes/MenuScene.json", "data/LevelData.json".
    // A name that is absolute or climbs out with ".." is refused by every port.
    // The whole asset; empty when there is none or it cannot be read.
    virtual std::optional<std::string> readAsset(const std::string& name) const = 0;
    // The asset as a stream (kept open while music plays); null when there is none.
    virtual std::unique_ptr<AssetStream> openAsset(const std::string& name) const = 0;
    virtual bool assetExists(const std::string& name) const = 0;
    // The build's list of assets; null when this port reads a folder that came without one
    // (a developer's copy), when listAssets answers instead.
    virtual const AssetManifest* manifest() const = 0;
    // The names of the entries directly in the asset folder `folder` ("assets/scenes"; a
    // folder's name ends in "/"); empty optional when this port cannot list folders (a
    // phone's package, manifest-only).
    virtual std::optional<std::vector<std::string>> listAssets(const std::string& folder) const = 0;
    // Where the assets come from, for the log and for messages ("/usr/share/kiru").
    virtual std::string assetsPlace() const = 0;

    // --- Folders (absolute; empty when this port has none).
    // The player's store and the game's own small files.
    virtual std::string saveFolder() const = 0;
    // Files the game can make again (resized pictures): may be emptied at any time.
    virtual std::string cacheFolder() const = 0;
    // Where files of `kind` the player takes out of the game go (exports, screenshots).
    virtual std::string sharedFolder(SharedFile kind) const = 0;

    // --- The outside.
    // Opens a web address in the device's browser; false when it cannot (and logged).
    virtual bool openUrl(const std::string& url) = 0;
    // A setting the environment overrides (server addresses, the CA file, test switches):
    // its value, or empty when not set. A phone build takes every setting from the build.
    virtual std::optional<std::string> setting(const std::string& name) const = 0;
    // The app's life, after the engine has acted on the event.
    virtual void lifeEvent(AppEvent) {}

    // Whether `name` is a relative asset name that stays inside the asset folder.
    static bool safeAssetName(const std::string& name);
};

}
