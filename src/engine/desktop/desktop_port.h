#pragma once
// The port of a Linux desktop. Platform: POSIX and Linux (/proc/self/exe), the XDG base
// and user folders, the process environment; no SDL.
//   assets    the folder holding assets/ and data/: --assets, else found from the binary
//             (beside it, in ../share/kiru, or the source tree it was built from), read
//             through its kiru-assets.json (the source tree's is the build folder's); a copy
//             without one is listed instead, and said so in the log
//   save      --data-dir, else $XDG_DATA_HOME/kiru, else ~/.local/share/kiru
//   cache     $XDG_CACHE_HOME/kiru, else ~/.cache/kiru
//   shared    exports in the player's documents folder; screenshots beside the store
//   settings  the environment variable of each setting's name
//   web       the opener the app gives (SDL_OpenURL with a window), else xdg-open started
//             with the address as its one argument, never through a shell
#include <functional>
#include <string>
#include <vector>
#include <sys/types.h>
#include "engine/folder_port.h"

namespace kiru {

class DesktopPort : public FolderPort {
public:
    DesktopPort(std::string root, std::string saveFolder) : FolderPort(std::move(root)), save_(std::move(saveFolder)) {}
    ~DesktopPort() override;

    // Reads the asset manifest; false with the reason when it is damaged (a folder without
    // one is listed, and `note` says so).
    bool open(std::string& error, std::string& note);

    std::string saveFolder() const override { return save_; }
    std::string cacheFolder() const override;
    std::string sharedFolder(SharedFile kind) const override;
    bool openUrl(const std::string& url) override;
    std::optional<std::string> setting(const std::string& name) const override;

    // The opener of web addresses (SDL's, once a window is open); none: xdg-open.
    void setUrlOpener(std::function<bool(const std::string&)> opener) { opener_ = std::move(opener); }
    // The program started when no opener is set ("xdg-open"; tests give a recorder).
    void setOpenerProgram(std::string program) { program_ = std::move(program); }
    // Collects openers that have finished, so none is left a zombie.
    void poll();

    // The folder holding assets/ and data/: beside the binary, in share/kiru above it, else the source tree.
    static std::string findRoot(const std::string& argv0);
    // $XDG_DATA_HOME/kiru, else ~/.local/share/kiru.
    static std::string defaultDataDir();
    // $XDG_DOCUMENTS_DIR, else the one named in $XDG_CONFIG_HOME/user-dirs.dirs
    // (~/.config/user-dirs.dirs), else the home folder. Only absolute paths count; empty
    // when there is no home either.
    static std::string documentsDir();

private:
    std::string save_;
    std::function<bool(const std::string&)> opener_;
    std::string program_ = "xdg-open";
    std::vector<pid_t> children_;
};

}
