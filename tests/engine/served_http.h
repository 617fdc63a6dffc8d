#pragma once
// Going online in a test: the local server with the game's real HTTP client (curl) in front
// of it, and a browser that records the pages the game asks it to open.
#include <string>
#include <vector>
#include "engine/engine.h"
#include "local_server.h"
#include "platform/browser.h"
#include "platform/http.h"
#include "platform/service.h"
#include "services/http/curl_http.h"

namespace kiru::test {

// The server under `dir` and the client: the client is the game's Http service, polled every
// frame of `engine`, until this goes. Unless `o` names a CA file it trusts the server's own
// test certificate and no other.
struct ServedHttp {
    ServedHttp(Engine& engine, const std::string& dir, CurlHttpOptions o = {},
               const std::string& timeKey = "TESTKEY12345", double slowSeconds = 3)
        : server(dir, timeKey, slowSeconds), http(trusting(std::move(o), server)) {
        Service<Http>::set(&http);
        engine.addFramePoller([h = &http] { h->poll(); });
    }
    ~ServedHttp() { Service<Http>::set(nullptr); }
    ServedHttp(const ServedHttp&) = delete;
    ServedHttp& operator=(const ServedHttp&) = delete;

    LocalServer server;
    CurlHttp http;

private:
    static CurlHttpOptions trusting(CurlHttpOptions o, const LocalServer& s) {
        if (o.caFile.empty()) o.caFile = s.caFile();
        return o;
    }
};

// The pages the game asked to open, in order; as the desktop opener, only http and https
// addresses are taken.
struct RecordingBrowser : Browser {
    std::vector<std::string> opened;
    bool open(const std::string& url) override {
        if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) return false;
        opened.push_back(url);
        return true;
    }
};

}
