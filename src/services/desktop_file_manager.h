#pragma once
// The file manager of a desktop build: the desktop's own opener (xdg-open) started with
// the folder's absolute path as its one argument, through posix_spawnp and never a shell
// (ProgramStarter), so no character of the path can become a command or an option.
#include <string>
#include "platform/file_manager.h"
#include "services/program_starter.h"

namespace kiru {

class DesktopFileManager : public FileManager {
public:
    // `program`: the opener, looked up on PATH ("xdg-open"; tests give a recorder of their own).
    explicit DesktopFileManager(std::string program = "xdg-open") : program_(std::move(program)) {}

    bool openFolder(const std::string& dir) override;
    // Collects openers that have finished (called once a frame), so none is left a zombie.
    void poll();

private:
    std::string program_;
    ProgramStarter starter_;
};

}
