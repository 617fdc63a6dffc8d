#include "services/program_starter.h"
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include "engine/log.h"

extern char** environ;

namespace kiru {

bool ProgramStarter::start(const std::string& program, const std::string& argument, const std::string& label) {
    poll();
    std::string name = program;
    std::string arg = argument;
    char* argv[] = {name.data(), arg.data(), nullptr};
    pid_t pid = 0;
    const int err = posix_spawnp(&pid, name.c_str(), nullptr, nullptr, argv, environ);
    if (err != 0) {
        Log::write(label + " : cannot start " + program, std::strerror(err));
        return false;
    }
    children_.push_back(pid);
    return true;
}

void ProgramStarter::poll() {
    children_.erase(std::remove_if(children_.begin(), children_.end(),
                                   [](pid_t pid) {
                                       int status = 0;
                                       pid_t r = waitpid(pid, &status, WNOHANG);
                                       return r == pid || (r < 0 && errno == ECHILD);
                                   }),
                    children_.end());
}

}
