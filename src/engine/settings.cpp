#include "engine/settings.h"
#include <cstdlib>
#include "engine/port.h"
#include "kiru_build_settings.h"

namespace kiru {

namespace {
Settings buildSettings() {
    Settings s;
    s.apiBase = KIRU_BUILD_API_BASE;
    s.timeServiceUrl = KIRU_BUILD_TIME_SERVICE_URL;
    s.timeServiceKey = KIRU_BUILD_TIME_SERVICE_KEY;
    s.probeUrl = KIRU_BUILD_PROBE_URL;
    s.nativeAdServer = KIRU_BUILD_NATIVE_AD_SERVER;
    s.nativeAdSpots = KIRU_BUILD_NATIVE_AD_SPOTS;
    s.pushSenderId = KIRU_BUILD_PUSH_SENDER_ID;
    s.webLink = KIRU_BUILD_WEB_LINK;
    s.moreGames = KIRU_BUILD_MORE_GAMES;
    s.caFile = KIRU_BUILD_CA_FILE;
    s.attributionKey = KIRU_BUILD_ATTRIBUTION_KEY;
    return s;
}

void fromEnv(const PlatformPort& port, const char* name, std::string& out) {
    if (auto v = port.setting(name)) out = *v;
}
}

Settings& Settings::current() {
    static Settings s = buildSettings();
    return s;
}

void Settings::reset() { current() = buildSettings(); }

void Settings::loadEnvironment(const PlatformPort& port) {
    Settings& s = current();
    fromEnv(port, "KIRU_API_BASE", s.apiBase);
    fromEnv(port, "KIRU_TIME_SERVICE_URL", s.timeServiceUrl);
    fromEnv(port, "KIRU_TIME_SERVICE_KEY", s.timeServiceKey);
    fromEnv(port, "KIRU_PROBE_URL", s.probeUrl);
    fromEnv(port, "KIRU_NATIVE_AD_SERVER", s.nativeAdServer);
    fromEnv(port, "KIRU_NATIVE_AD_SPOTS", s.nativeAdSpots);
    fromEnv(port, "KIRU_PUSH_SENDER_ID", s.pushSenderId);
    fromEnv(port, "KIRU_WEB_LINK", s.webLink);
    fromEnv(port, "KIRU_MORE_GAMES", s.moreGames);
    fromEnv(port, "KIRU_CA_FILE", s.caFile);
    fromEnv(port, "KIRU_ATTRIBUTION_KEY", s.attributionKey);
    if (auto v = port.setting("KIRU_HTTP_TIMEOUT_MS")) {
        const char* t = v->c_str();
        char* end = nullptr;
        long ms = std::strtol(t, &end, 10);
        if (end != t && *end == '\0' && ms >= 100 && ms <= 600000) s.httpTimeoutMs = ms;
    }
}

std::vector<std::string> Settings::list(const std::string& commaSeparated) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= commaSeparated.size()) {
        size_t comma = commaSeparated.find(',', start);
        if (comma == std::string::npos) comma = commaSeparated.size();
        std::string item = commaSeparated.substr(start, comma - start);
        while (!item.empty() && item.front() == ' ') item.erase(item.begin());
        while (!item.empty() && item.back() == ' ') item.pop_back();
        if (!item.empty()) out.push_back(item);
        start = comma + 1;
    }
    return out;
}

}
