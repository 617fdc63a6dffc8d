#pragma once
// Desktop programs the game hands something to (the web opener, the file manager): each is
// started through posix_spawnp with what it is given as its one argument, never through a
// shell, so no character of it can become a command; and collected once it has finished
// (poll, once a frame, and when this goes), so none is left a zombie. What may be handed to
// a program is checked by its caller (DesktopBrowser::isWebAddress, DesktopFileManager).
#include <string>
#include <vector>
#include <sys/types.h>

namespace kiru {

class ProgramStarter {
public:
    ProgramStarter() = default;
    ProgramStarter(const ProgramStarter&) = delete;
    ProgramStarter& operator=(const ProgramStarter&) = delete;
    ~ProgramStarter() { poll(); }

    // Starts `program` (looked up on PATH) with `argument` as its one argument; false, logged
    // as "LABEL : cannot start PROGRAM", when it cannot be started.
    bool start(const std::string& program, const std::string& argument, const std::string& label);
    // Collects the programs that have finished.
    void poll();

private:
    std::vector<pid_t> children_;
};

}
