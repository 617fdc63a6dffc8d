#include "engine/files.h"
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include "engine/clock.h"

namespace kiru {

namespace {
bool writeAll(int fd, const std::string& data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= size_t(n);
    }
    return true;
}

std::string reason(const std::string& file) { return file + ": " + std::strerror(errno); }

void syncFolderOf(const std::string& path) {
    std::string dir = parentFolder(path);
    if (dir.empty()) dir = ".";
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

// Writes a new file `name` that must not exist; false with errno set (EEXIST when taken).
bool writeNew(const std::string& name, const std::string& data) {
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
    int saved = errno;
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        ::unlink(name.c_str());
        errno = saved ? saved : EIO;
    }
    return ok;
}
}  // namespace

bool writeFileAtomic(const std::string& path, const std::string& data, std::string& error) {
    const std::string tmp = path + ".tmp";
    // Non-blocking, so a FIFO found under the temporary name cannot hold the game up.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) {
        error = reason(tmp);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::ftruncate(fd, 0) != 0) {
        error = tmp + ": not a regular file";
        ::close(fd);
        return false;
    }
    bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
    if (!ok) error = reason(tmp);
    if (::close(fd) != 0 && ok) {
        error = reason(tmp);
        ok = false;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        error = reason(path);
        ::unlink(tmp.c_str());
        return false;
    }
    syncFolderOf(path);
    return true;
}

FileStatus readSmallFile(const std::string& path, size_t maxBytes, std::string& out, std::string& error) {
    out.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = reason(path);
        return errno == ENOENT || errno == ENOTDIR ? FileStatus::Missing : FileStatus::Unreadable;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = path + ": not a regular file";
        ::close(fd);
        return FileStatus::NotRegular;
    }
    if (size_t(st.st_size) > maxBytes) {
        error = path + ": larger than " + std::to_string(maxBytes) + " bytes";
        ::close(fd);
        return FileStatus::TooLarge;
    }
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            error = reason(path);
            ::close(fd);
            return FileStatus::Unreadable;
        }
        out.append(buf, size_t(n));
        // The file may grow while it is read.
        if (out.size() > maxBytes) {
            error = path + ": larger than " + std::to_string(maxBytes) + " bytes";
            ::close(fd);
            out.clear();
            return FileStatus::TooLarge;
        }
    }
    ::close(fd);
    return FileStatus::Read;
}

namespace {
// "PATH.TAG-YYYY-MM-DD-HH-MM-SS", then "-2", "-3", ... for the n-th try.
std::string datedName(const std::string& path, const std::string& tag, int n) {
    std::string stamp = DateTime::systemLocalNow().format();
    for (auto& c : stamp)
        if (c == ' ' || c == ':') c = '-';
    const std::string base = path + "." + tag + "-" + stamp;
    return n == 1 ? base : base + "-" + std::to_string(n);
}
constexpr int kMaxCopies = 1000;
}  // namespace

std::string moveAside(const std::string& path, const std::string& tag, std::string& error) {
    for (int n = 1; n <= kMaxCopies; ++n) {
        const std::string name = datedName(path, tag, n);
        if (::link(path.c_str(), name.c_str()) == 0) {
            if (::unlink(path.c_str()) != 0) {
                error = reason(path);
                return {};
            }
            syncFolderOf(path);
            return name;
        }
        if (errno == EEXIST) continue;
        // No hard links on this file system: rename, after making sure the name is free.
        if (pathExists(name)) continue;
        if (::rename(path.c_str(), name.c_str()) != 0) {
            error = reason(path);
            return {};
        }
        syncFolderOf(path);
        return name;
    }
    error = datedName(path, tag, 1) + ": too many kept copies";
    return {};
}

std::string keepCopy(const std::string& path, const std::string& tag, std::string& error) {
    std::string data;
    // A store is small; 64 MB is far beyond any the game writes.
    if (readSmallFile(path, 64u << 20, data, error) != FileStatus::Read) return {};
    for (int n = 1; n <= kMaxCopies; ++n) {
        const std::string name = datedName(path, tag, n);
        if (writeNew(name, data)) {
            syncFolderOf(name);
            return name;
        }
        if (errno != EEXIST) {
            error = reason(name);
            return {};
        }
    }
    error = datedName(path, tag, 1) + ": too many kept copies";
    return {};
}

FolderLock::Result FolderLock::acquire(const std::string& dir, std::string& error) {
    release();
    std::string ignored;
    makeFolders(dir, ignored);
    const std::string file = joinPath(dir, kFile);
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0 && (errno == EROFS || errno == EACCES || errno == EPERM))
        fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);  // a lock works on a file read only
    if (fd < 0) {
        error = reason(file);
        return Result::NotLockable;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = file + ": not a regular file";
        ::close(fd);
        return Result::NotLockable;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const bool taken = errno == EWOULDBLOCK;
        error = taken ? dir + " is in use by another KIRU" : reason(file);
        ::close(fd);
        return taken ? Result::Taken : Result::NotLockable;
    }
    fd_ = fd;
    return Result::Held;
}

void FolderLock::release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

std::vector<std::string> removeLeftovers(const std::string& dir) {
    std::vector<std::string> removed;
    for (const FolderEntry& e : listFolder(dir).value_or(std::vector<FolderEntry>{})) {
        if (e.name.size() <= 4 || e.name.compare(e.name.size() - 4, 4, ".tmp") != 0) continue;
        if (!e.regular || e.link) continue;
        if (::unlink(joinPath(dir, e.name).c_str()) == 0) removed.push_back(e.name);
    }
    return removed;
}

bool makeFolders(const std::string& dir, std::string& error) {
    if (dir.empty()) { error = "no folder named"; return false; }
    if (isFolder(dir)) return true;
    const std::string up = parentFolder(dir);
    if (!up.empty() && up != dir && !makeFolders(up, error)) return false;
    if (::mkdir(dir.c_str(), 0755) != 0 && !(errno == EEXIST && isFolder(dir))) {
        error = reason(dir);
        return false;
    }
    return true;
}

bool isFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool pathExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

std::string parentFolder(const std::string& path) {
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    const size_t slash = p.rfind('/');
    if (slash == std::string::npos) return {};
    if (slash == 0) return "/";
    std::string up = p.substr(0, slash);
    while (up.size() > 1 && up.back() == '/') up.pop_back();
    return up;
}

std::string fileNameOf(const std::string& path) {
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    const size_t slash = p.rfind('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

std::string joinPath(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

std::string absolutePath(const std::string& path) {
    std::string full = path;
    if (full.empty() || full[0] != '/') {
        char cwd[PATH_MAX];
        if (!::getcwd(cwd, sizeof cwd)) return path;
        full = joinPath(cwd, path);
    }
    std::vector<std::string> parts;
    size_t at = 0;
    while (at <= full.size()) {
        size_t slash = full.find('/', at);
        if (slash == std::string::npos) slash = full.size();
        const std::string part = full.substr(at, slash - at);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        at = slash + 1;
    }
    std::string out;
    for (auto& p : parts) out += "/" + p;
    return out.empty() ? "/" : out;
}

std::string resolvedPath(const std::string& path) {
    // The longest part that exists is resolved; what follows it is kept as written.
    const std::string full = absolutePath(path);
    std::string head = full, tail;
    while (true) {
        char buf[PATH_MAX];
        if (::realpath(head.c_str(), buf)) return tail.empty() ? std::string(buf) : joinPath(buf, tail);
        if (head == "/" || head.empty()) return full;
        tail = tail.empty() ? fileNameOf(head) : joinPath(fileNameOf(head), tail);
        head = parentFolder(head);
    }
}

std::optional<std::vector<FolderEntry>> listFolder(const std::string& dir, size_t limit) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return std::nullopt;
    std::vector<FolderEntry> out;
    while (out.size() < limit) {
        errno = 0;
        dirent* e = ::readdir(d);
        if (!e) break;
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        FolderEntry f;
        f.name = name;
        struct stat st {};
        const std::string full = joinPath(dir, name);
        if (::lstat(full.c_str(), &st) == 0) {
            f.link = S_ISLNK(st.st_mode);
            if (f.link && ::stat(full.c_str(), &st) != 0) st = {};
            f.modified = (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
            f.regular = S_ISREG(st.st_mode);
            f.folder = S_ISDIR(st.st_mode);
        }
        out.push_back(std::move(f));
    }
    ::closedir(d);
    return out;
}

}
