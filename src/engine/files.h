#pragma once
// Small files the game keeps beside its preference store, and files the player hands
// it: written atomically (a temporary file, flushed, then renamed over the old one,
// so a killed game leaves the old file or the new one, never half of one), and read
// without trusting what lies at the path (a FIFO, a device, a folder or a huge file).
#include <optional>
#include <string>
#include <vector>

namespace kiru {

// Writes `data` to `path` atomically; false with the reason in `error`.
bool writeFileAtomic(const std::string& path, const std::string& data, std::string& error);

// What readSmallFile found at a path.
enum class FileStatus { Read, Missing, NotRegular, TooLarge, Unreadable };

// Reads `path` when it is a regular file of at most `maxBytes` bytes, without blocking on
// anything else. `error` says what stood in the way (file name included).
FileStatus readSmallFile(const std::string& path, size_t maxBytes, std::string& out, std::string& error);

// Moves `path` aside under "PATH.TAG-YYYY-MM-DD-HH-MM-SS" (then "-2", "-3", ...), never over
// an existing file. The new name, or empty with the reason in `error`.
std::string moveAside(const std::string& path, const std::string& tag, std::string& error);

// Copies `path` to a new file "PATH.TAG-YYYY-MM-DD-HH-MM-SS" (then "-2", ...) beside it,
// flushed to disk. The copy's name, or empty with the reason in `error`.
std::string keepCopy(const std::string& path, const std::string& tag, std::string& error);

// Holds the data folder for one game: an advisory lock on a file beside the store, so a
// second game, or an import or export, on the same folder is refused instead of the last
// one to save erasing the other's progress. Released when this object goes or the process ends.
class FolderLock {
public:
    enum class Result { Held, Taken, NotLockable };
    FolderLock() = default;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock() { release(); }
    // Takes the lock on `dir` (made if missing). Taken: another process holds it.
    // NotLockable: the folder takes no lock file (read-only, not a folder): `error` says why.
    Result acquire(const std::string& dir, std::string& error);
    void release();
    static constexpr const char* kFile = "kiru.lock";
private:
    int fd_ = -1;
};

// Temporary files a killed save left in `dir` (NAME.tmp): removed; their names are returned.
std::vector<std::string> removeLeftovers(const std::string& dir);

// Paths and folders, on POSIX calls alone (they serve a phone's internal storage as they
// serve a desktop's home).
// Makes `dir` and the folders above it that are missing; false with the reason.
bool makeFolders(const std::string& dir, std::string& error);
bool isFolder(const std::string& path);
// Whether anything is at `path` (a dangling link counts).
bool pathExists(const std::string& path);
// "a/b/c.json" -> "a/b"; "c.json" -> ""; "/c" -> "/".
std::string parentFolder(const std::string& path);
// "a/b/c.json" -> "c.json".
std::string fileNameOf(const std::string& path);
// `dir` + "/" + `name` (`name` alone when `dir` is empty).
std::string joinPath(const std::string& dir, const std::string& name);
// `path` made absolute against the working folder, "." and ".." and doubled separators
// taken out by their text (links are not followed).
std::string absolutePath(const std::string& path);
// `path` with every symbolic link followed, as far as it exists (the rest kept as written).
std::string resolvedPath(const std::string& path);

// One entry of a folder.
struct FolderEntry {
    std::string name;
    bool regular = false, folder = false, link = false;
    long long modified = 0;  // nanoseconds since 1970, of what a link points at
};
// The entries of `dir` ("." and ".." left out), at most `limit`; empty optional when it
// cannot be read.
std::optional<std::vector<FolderEntry>> listFolder(const std::string& dir, size_t limit = 100000);

}
