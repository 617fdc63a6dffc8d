#include "services/desktop_file_manager.h"
#include <filesystem>
#include "engine/log.h"

namespace kiru {

bool DesktopFileManager::openFolder(const std::string& dir) {
    poll();
    std::error_code ec;
    // Absolute (so it never reads as an option or an address) and a folder that is there.
    if (dir.empty() || dir[0] != '/' || dir.find('\0') != std::string::npos || !std::filesystem::is_directory(dir, ec)) {
        Log::write("file manager", "not a folder, not opened: " + dir);
        return false;
    }
    Log::write("file manager : opening", dir);
    return starter_.start(program_, dir, "file manager");
}

void DesktopFileManager::poll() { starter_.poll(); }

}
