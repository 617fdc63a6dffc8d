#include "engine/sdl/sdl_port.h"
#include <SDL.h>
#include "engine/log.h"

namespace kiru {

namespace {
// The largest asset read whole; far beyond any the game ships.
constexpr Sint64 kMaxAssetBytes = Sint64(128) << 20;

class RwStream : public AssetStream {
public:
    explicit RwStream(SDL_RWops* rw) : rw_(rw) {}
    ~RwStream() override { SDL_RWclose(rw_); }
    size_t read(void* buf, size_t n) override { return SDL_RWread(rw_, buf, 1, n); }
    int64_t seek(int64_t offset, int whence) override {
        return SDL_RWseek(rw_, offset, whence == 0 ? RW_SEEK_SET : whence == 1 ? RW_SEEK_CUR : RW_SEEK_END);
    }
    int64_t size() override { return SDL_RWsize(rw_); }

private:
    SDL_RWops* rw_;
};
}  // namespace

SdlPort::SdlPort(std::string assets, std::string storage) : assets_(std::move(assets)), storage_(std::move(storage)) {
#ifdef __ANDROID__
    // The app's own files (private to it, kept until the app is removed). Not testable on a
    // desktop: the Android build's first run checks it.
    if (const char* internal = SDL_AndroidGetInternalStoragePath()) storage_ = internal;
#endif
}

std::optional<std::string> SdlPort::readWhole(const std::string& name) const {
    SDL_RWops* rw = SDL_RWFromFile((assets_ + name).c_str(), "rb");
    if (!rw) return std::nullopt;
    const Sint64 size = SDL_RWsize(rw);
    std::optional<std::string> out;
    if (size >= 0 && size <= kMaxAssetBytes) {
        std::string bytes(size_t(size), '\0');
        if (bytes.empty() || SDL_RWread(rw, bytes.data(), 1, bytes.size()) == bytes.size()) out = std::move(bytes);
    }
    SDL_RWclose(rw);
    return out;
}

bool SdlPort::open(std::string& error) {
    auto text = readWhole(AssetManifest::kFile);
    if (!text) {
        error = assetsPlace() + " has no " + AssetManifest::kFile;
        return false;
    }
    std::string why;
    auto m = AssetManifest::parse(*text, why);
    if (!m) {
        error = std::string(AssetManifest::kFile) + ": " + why;
        return false;
    }
    manifest_ = std::move(*m);
    return true;
}

std::optional<std::string> SdlPort::readAsset(const std::string& name) const {
    // Only what the manifest names: a relative name could also find a file of the same name
    // in the app's storage, which must never stand in for an asset by accident.
    if (!safeAssetName(name) || !manifest_.has(name)) return std::nullopt;
    return readWhole(name);
}

std::unique_ptr<AssetStream> SdlPort::openAsset(const std::string& name) const {
    if (!safeAssetName(name) || !manifest_.has(name)) return nullptr;
    SDL_RWops* rw = SDL_RWFromFile((assets_ + name).c_str(), "rb");
    if (!rw) return nullptr;
    return std::make_unique<RwStream>(rw);
}

bool SdlPort::openUrl(const std::string& url) { return sdlOpenUrl(url); }

bool sdlOpenUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::write("browser : cannot open the address", SDL_GetError());
        return false;
    }
    return true;
}

}
