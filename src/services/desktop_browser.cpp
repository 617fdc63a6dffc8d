#include "services/desktop_browser.h"
#include <cctype>
#include <cstring>
#include "engine/log.h"

namespace kiru {

namespace {
bool startsWithNoCase(const std::string& s, const char* prefix) {
    size_t n = std::strlen(prefix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}
}

bool DesktopBrowser::isWebAddress(const std::string& url) {
    size_t hostStart = 0;
    if (startsWithNoCase(url, "https://")) hostStart = 8;
    else if (startsWithNoCase(url, "http://")) hostStart = 7;
    else return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c >= 0x7f) return false;
    // A host, not an empty one nor one that starts with the path.
    return hostStart < url.size() && url[hostStart] != '/' && url[hostStart] != '?' && url[hostStart] != '#';
}

bool DesktopBrowser::open(const std::string& url) {
    if (!isWebAddress(url)) {
        Log::write("browser", "not an http or https address, not opened");
        return false;
    }
    Log::write("browser : opening", url);
    return port_.openUrl(url);
}

}
