#include "engine/folder_port.h"
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include "engine/files.h"
#include "engine/log.h"

namespace kiru {

namespace {
// The largest asset read whole (a picture, a level data file); far beyond any the game ships.
constexpr size_t kMaxAssetBytes = size_t(128) << 20;

class FileStream : public AssetStream {
public:
    explicit FileStream(int fd) : fd_(fd) {}
    ~FileStream() override { ::close(fd_); }
    size_t read(void* buf, size_t n) override {
        for (;;) {
            ssize_t got = ::read(fd_, buf, n);
            if (got >= 0) return size_t(got);
            if (errno != EINTR) return 0;
        }
    }
    int64_t seek(int64_t offset, int whence) override {
        const int w = whence == 0 ? SEEK_SET : whence == 1 ? SEEK_CUR : SEEK_END;
        return int64_t(::lseek(fd_, off_t(offset), w));
    }
    int64_t size() override {
        struct stat st {};
        return ::fstat(fd_, &st) == 0 ? int64_t(st.st_size) : -1;
    }

private:
    int fd_;
};
}  // namespace

bool PlatformPort::safeAssetName(const std::string& name) {
    if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos) return false;
    size_t at = 0;
    while (at <= name.size()) {
        size_t slash = name.find('/', at);
        if (slash == std::string::npos) slash = name.size();
        const std::string part = name.substr(at, slash - at);
        if (part.empty() || part == "." || part == "..") return false;
        at = slash + 1;
    }
    return true;
}

FolderPort::ManifestState FolderPort::loadManifest(const std::string& file, std::string& error) {
    const std::string path = file.empty() ? joinPath(root_, AssetManifest::kFile) : file;
    std::string text;
    switch (readSmallFile(path, kMaxAssetBytes, text, error)) {
        case FileStatus::Missing: return ManifestState::Missing;
        case FileStatus::Read: break;
        default: return ManifestState::Damaged;
    }
    std::string why;
    auto m = AssetManifest::parse(text, why);
    if (!m) {
        error = path + ": " + why;
        return ManifestState::Damaged;
    }
    manifest_ = std::move(*m);
    return ManifestState::Loaded;
}

bool FolderPort::allowed(const std::string& name, const char* what) const {
    bool ok = safeAssetName(name) && (!manifestOnly_ || (manifest_ && manifest_->has(name)));
    if (!ok) {
        refused_.push_back(std::string(what) + " " + name);
        Log::write(std::string("assets : refused ") + what, name);
    }
    return ok;
}

std::optional<std::string> FolderPort::readAsset(const std::string& name) const {
    if (!allowed(name, "read")) return std::nullopt;
    std::string out, error;
    if (readSmallFile(joinPath(root_, name), kMaxAssetBytes, out, error) != FileStatus::Read) return std::nullopt;
    return out;
}

std::unique_ptr<AssetStream> FolderPort::openAsset(const std::string& name) const {
    if (!allowed(name, "stream")) return nullptr;
    const std::string path = joinPath(root_, name);
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<FileStream>(fd);
}

bool FolderPort::assetExists(const std::string& name) const {
    if (!safeAssetName(name)) return false;
    if (manifest_) return manifest_->has(name);
    struct stat st {};
    return ::stat(joinPath(root_, name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<std::vector<std::string>> FolderPort::listAssets(const std::string& folder) const {
    if (manifestOnly_ || (!folder.empty() && !safeAssetName(folder))) {
        refused_.push_back("list " + folder);
        Log::write("assets : refused list", folder);
        return std::nullopt;
    }
    auto entries = listFolder(folder.empty() ? root_ : joinPath(root_, folder));
    if (!entries) return std::vector<std::string>{};
    std::vector<std::string> out;
    for (auto& e : *entries) out.push_back(e.folder ? e.name + "/" : e.name);
    return out;
}

}
