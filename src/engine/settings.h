#pragma once
// The account-bound settings of this build: the maker's API base address, the time
// service and its key, the connectivity probe page, the native-ad server and its ad
// spots, the push sender id, the menu's web link and the store pages of the maker's
// other games. Each comes from the build (CMake cache variable KIRU_<NAME>) and may be
// replaced at start-up by the environment variable of the same name (tests point them
// at the local server; a phone's port has no environment, so the build's values hold there).
// An empty setting leaves its feature idle.
#include <string>
#include <vector>

namespace kiru {

class PlatformPort;

struct Settings {
    std::string apiBase;          // KIRU_API_BASE: "https://host" (no trailing slash needed)
    std::string timeServiceUrl;   // KIRU_TIME_SERVICE_URL: https only (the key travels with it)
    std::string timeServiceKey;   // KIRU_TIME_SERVICE_KEY: never written to the log
    std::string probeUrl;         // KIRU_PROBE_URL: the well-known page the connectivity probe fetches
    std::string nativeAdServer;   // KIRU_NATIVE_AD_SERVER
    std::string nativeAdSpots;    // KIRU_NATIVE_AD_SPOTS: comma-separated ad spot ids
    std::string pushSenderId;     // KIRU_PUSH_SENDER_ID
    std::string webLink;          // KIRU_WEB_LINK: the menu's web link
    std::string moreGames;        // KIRU_MORE_GAMES: comma-separated store pages of the maker's other games
    std::string caFile;           // KIRU_CA_FILE: a CA bundle to trust instead of the system's
    std::string attributionKey;   // KIRU_ATTRIBUTION_KEY: the install-attribution developer key, never logged
    long httpTimeoutMs = 15000;   // KIRU_HTTP_TIMEOUT_MS: the overall timeout of a request

    // The settings in use (the build's until loadEnvironment() has run).
    static const Settings& get() { return current(); }
    // Replaces the build's values with those the port's environment sets; the composition root calls it once.
    static void loadEnvironment(const PlatformPort& port);
    // Tests set what they need directly.
    static Settings& forTests() { return current(); }
    // Back to the build's values.
    static void reset();
    // A comma-separated setting as a list (empty entries dropped).
    static std::vector<std::string> list(const std::string& commaSeparated);

private:
    static Settings& current();
};

}
