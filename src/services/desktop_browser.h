#pragma once
// The browser of a desktop build: an address that passes the check below goes to the
// platform port, which opens it (SDL_OpenURL with a window, else xdg-open started with the
// address as its one argument, never through a shell, so no character of it can become a
// command). Only http and https addresses are opened.
#include <string>
#include "engine/port.h"
#include "platform/browser.h"

namespace kiru {

class DesktopBrowser : public Browser {
public:
    explicit DesktopBrowser(PlatformPort& port) : port_(port) {}

    bool open(const std::string& url) override;

    // An address the browser may open: "http://" or "https://" (any case) and a host,
    // with no blank, control character or byte outside printable ASCII.
    static bool isWebAddress(const std::string& url);

private:
    PlatformPort& port_;
};

}
