// The HTTP client, the connectivity probe, the push registration and the server time,
// over real HTTP and HTTPS against the local server on loopback.
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <thread>
#include "economy/server_time_manager.h"
#include "engine/settings.h"
#include "online/checking_internet_connection.h"
#include "online/gcm_utility.h"
#include "platform/http.h"
#include "services/http/curl_http.h"
#include "services/local_push.h"
#include "state/game_data.h"
#include "served_http.h"
#include "test_support.h"

namespace kiru::test {
namespace {

constexpr const char* kKey = "TESTKEY12345";

class NetworkTest : public EngineTest {
protected:
    // The server's "slow" answers after 1.5 s: past the client's patience.
    NetworkTest() : online(*engine, root.path() + "/server", quickClient(), kKey, 1.5) {
        Settings& s = Settings::forTests();
        s.probeUrl = server.https() + "/probe";
        s.apiBase = server.http();
        s.timeServiceUrl = server.https() + "/time";
        s.timeServiceKey = kKey;
        GameData::initialise();
    }
    ~NetworkTest() override {
        Service<Push>::set(nullptr);
        Settings::reset();
        GameData::initialise();
    }
    static CurlHttpOptions quickClient() {
        CurlHttpOptions o;
        o.connectTimeoutMs = 1000;
        o.totalTimeoutMs = 1000;
        return o;
    }
    std::shared_ptr<HttpRequest> wait(std::shared_ptr<HttpRequest> r) {
        stepUntil([&] { return r->done(); });
        return r;
    }
    // A scene object with one component of type T, started.
    template <class T> T* place(const std::string& type) {
        GameObject* o = engine->createObject(type);
        T* c = o->add<T>(type);
        engine->activate(o);
        step();
        return c;
    }

    Preferences& prefs() { return engine->prefs(); }

    ServedHttp online;
    LocalServer& server = online.server;
    CurlHttp* http = &online.http;
};

TEST_F(NetworkTest, ClientAnswersAndFailures) {
    struct Row { const char* path; const char* mode; bool https; bool fails; int status; };
    const Row rows[] = {
        {"/probe", "ok", true, false, 200},
        {"/probe", "ok", false, false, 200},
        {"/nowhere", "ok", false, true, 404},         // a status of 400 or more is an error
        {"/probe", "status500", false, true, 500},
        {"/probe", "down", false, true, 0},           // connection closed without an answer
        {"/probe", "oversized", false, true, 200},    // an 8 MB answer is over the cap
        {"/probe", "slow", false, true, 0},           // past the overall timeout
    };
    for (const Row& r : rows) {
        server.mode(r.path, r.mode);
        auto req = wait(http->get((r.https ? server.https() : server.http()) + r.path));
        ASSERT_TRUE(req->done()) << r.path << " " << r.mode;
        EXPECT_EQ(req->failed(), r.fails) << r.mode << ": " << req->error();
        if (r.status) {
            EXPECT_EQ(req->status(), r.status) << r.mode;
        }
        if (r.fails) {
            EXPECT_TRUE(req->body().empty()) << r.mode;
        }
        server.mode(r.path, "ok");
    }
}

// Requests made before the first frame (a scene starting) are held, then answered; a client
// that goes away with one still held cancels it.
TEST_F(NetworkTest, RequestsMadeBeforeTheFirstFrameAreAnsweredAfterIt) {
    CurlHttpOptions o;
    o.caFile = server.caFile();
    auto early = std::make_unique<CurlHttp>(o);
    auto a = early->get(server.http() + "/probe"), b = early->post(server.https() + "/probe", "x=1", "text/plain");
    early->poll();  // the frame before the first one is drawn: nothing goes out
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(server.recorded("/probe").empty());
    EXPECT_FALSE(a->done());
    EXPECT_EQ(early->pending(), 2);
    stepUntil([&] { early->poll(); return a->done() && b->done(); });
    EXPECT_EQ(a->status(), 200) << a->error();
    EXPECT_EQ(b->status(), 200) << b->error();
    EXPECT_EQ(early->pending(), 0);
    auto never = early->get(server.http() + "/probe");
    early.reset();
    EXPECT_TRUE(never->done());
    EXPECT_TRUE(never->failed());
}

TEST_F(NetworkTest, OnlyHttpAndHttpsAddressesAreFetched) {
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/", "http://", "https:///x",
                            "http://127.0.0.1/a b", "javascript:alert(1)", ""}) {
        auto req = http->get(url);
        EXPECT_TRUE(req->failed()) << url;
        EXPECT_EQ(req->error(), "not an http or https address") << url;
    }
    EXPECT_TRUE(server.recorded().empty());
}

TEST_F(NetworkTest, TheCertificateIsChecked) {
    CurlHttp trusting(CurlHttpOptions{});  // the system's CAs only: our test certificate is unknown
    auto req = trusting.get(server.https() + "/probe");
    stepUntil([&] { trusting.poll(); return req->done(); });
    EXPECT_TRUE(req->failed());
    EXPECT_NE(req->error().find("certificate"), std::string::npos) << req->error();
}

TEST_F(NetworkTest, PicturesArePngOrJpegOnly) {
    auto png = wait(http->getPicture(server.http() + "/pictures/coin_star.png"));
    ASSERT_FALSE(png->failed()) << png->error();
    EXPECT_EQ(pictureFormat(png->body()), "png");
    EXPECT_TRUE(engine->video().addPicture("net/coin", png->body()));
    EXPECT_GT(engine->video().spriteSize("net/coin").x, 0);

    auto json = wait(http->getPicture(server.http() + "/probe"));
    EXPECT_TRUE(json->failed());
    EXPECT_EQ(json->error(), "not a PNG or JPEG picture");
    EXPECT_FALSE(engine->video().addPicture("net/bad", "\x89PNG but not really"));
    EXPECT_FALSE(engine->video().hasSprite("net/bad"));
}

TEST_F(NetworkTest, HostilePicturesAreRefusedOrSizedAsTheyClaim) {
    struct Row { const char* mode; const char* clientError; };
    const Row rows[] = {
        {"wrong-type-picture", "not a PNG or JPEG picture"},  // a GIF served as image/png
        {"truncated-picture", nullptr},                       // a PNG's signature: the backend decides
        {"huge-picture", nullptr},                            // a whole PNG claiming 30000x30000
        {"oversized", "larger than"},
        {"status500", "HTTP status 500"},
    };
    for (const Row& r : rows) {
        server.mode("/pictures/coin_star.png", r.mode);
        auto req = wait(http->getPicture(server.http() + "/pictures/coin_star.png"));
        ASSERT_TRUE(req->done()) << r.mode;
        if (r.clientError) {
            EXPECT_TRUE(req->failed()) << r.mode;
            EXPECT_NE(req->error().find(r.clientError), std::string::npos) << r.mode << ": " << req->error();
            EXPECT_FALSE(engine->video().hasSprite(std::string("net/") + r.mode));
            continue;
        }
        ASSERT_FALSE(req->failed()) << r.mode << ": " << req->error();
        const std::string name = std::string("net/") + r.mode;
        if (engine->video().addPicture(name, req->body())) EXPECT_GT(engine->video().spriteSize(name).x, 0) << r.mode;
        else EXPECT_FALSE(engine->video().hasSprite(name)) << r.mode;
    }
    server.mode("/pictures/coin_star.png", "ok");
}

TEST_F(NetworkTest, FramesGoOnWhileARequestHangs) {
    server.mode("/probe", "slow");
    CurlHttpOptions patient;
    patient.totalTimeoutMs = 10000;
    CurlHttp slowClient(patient);
    auto req = slowClient.get(server.http() + "/probe");
    const int frames = stepUntil([&] { slowClient.poll(); return req->done(); });
    EXPECT_TRUE(req->done());
    EXPECT_FALSE(req->failed()) << req->error();
    EXPECT_GT(frames, 300) << "a pending request never holds a frame";
}

TEST_F(NetworkTest, ProbeFollowsTheServer) {
    auto* probe = place<CheckingInternetConnection>("CheckingInternetConnection");
    EXPECT_TRUE(logged("checkinginternetconnection"));
    auto probeOnce = [&] {
        probe->checkInternetConnection();
        stepUntil([&] { return probe->routineCount("probe") == 0; });
    };
    probeOnce();
    EXPECT_TRUE(GameData::isConnected);
    server.stop();
    probeOnce();
    EXPECT_FALSE(GameData::isConnected) << "server down";
    server.restart();
    probeOnce();
    EXPECT_TRUE(GameData::isConnected) << "server back";
    server.mode("/probe", "status500");
    probeOnce();
    EXPECT_FALSE(GameData::isConnected);
}

TEST_F(NetworkTest, RegistrationIdIsReportedOnceAndEncoded) {
    const std::string id = "ab c&deviceid=evil?x/y+z%#\xc3\xa9";
    LocalPush push(*engine, id);
    Service<Push>::set(&push);
    engine->addFramePoller([&push] { push.poll(); });
    Settings::forTests().pushSenderId = "123456789012";
    auto* gcm = place<GCMUtility>("GCMUtility");
    EXPECT_TRUE(logged("Registering GCM"));
    stepUntil([&] { return !server.recorded("/apinotif/register.php").empty(); });
    steps(120);  // the service keeps saying "registered": no second report
    stepUntil([&] { return gcm->routineCount("response") == 0; });
    auto reports = server.recorded("/apinotif/register.php");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["args"]["deviceid"], id) << "the id arrives whole, as one value";
    EXPECT_EQ(reports[0]["args"]["idgame"], "KIRU");
    EXPECT_EQ(reports[0]["args"].size(), 2u) << "the id added no query member";
    EXPECT_TRUE(gcm->bRegistered);
    EXPECT_TRUE(logged("Registered successfully with registration id: " + id));
    EXPECT_TRUE(logged("request sent! : registered"));
}

class ServerTimeTest : public NetworkTest {
protected:
    ServerTimeTest() {
        setenv("TZ", "WIB-7", 1);  // seven hours east of UTC, as Jakarta
        tzset();
    }
    ~ServerTimeTest() override {
        unsetenv("TZ");
        tzset();
    }
    void ask(ServerTimeManager* m) {
        m->RequestServerTime();
        stepUntil([&] { return m->routineCount("Response") == 0; });
    }
};

TEST_F(ServerTimeTest, TimestampIsStoredAsLocalTime) {
    auto* m = place<ServerTimeManager>("ServerTimeManager");
    EXPECT_FALSE(GameData::bHasGetRecentServerTime);
    server.timestamp(86400);
    GameData::isConnected = true;
    ask(m);
    EXPECT_EQ(prefs().getString(GameData::Key_ServerTime, ""), "1970-01-02 07:00:00");
    EXPECT_TRUE(GameData::bHasGetRecentServerTime);
    ASSERT_TRUE(GameData::ServerTime());
    EXPECT_EQ(GameData::ServerTime()->format(), "1970-01-02 07:00:00");
    auto asked = server.recorded("/time/");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]["scheme"], "https");
    EXPECT_EQ(asked[0]["args"]["zone"], "Europe/London");
    EXPECT_EQ(asked[0]["args"]["format"], "json");
    EXPECT_EQ(asked[0]["args"]["key"], kKey);
    for (const auto& line : Log::lines()) EXPECT_EQ(line.find(kKey), std::string::npos) << "the key is never logged: " << line;
}

TEST_F(ServerTimeTest, EveryFailureKeepsTheLastTime) {
    auto* m = place<ServerTimeManager>("ServerTimeManager");
    prefs().setString(GameData::Key_ServerTime, "2026-12-01 10:00:00");
    struct Row { const char* mode; double timestamp; bool offline; const char* body = nullptr; };
    const Row rows[] = {
        {"down", 0, true},        {"status500", 0, true}, {"slow", 0, true}, {"oversized", 0, true},
        {"malformed", 0, false},  // an answer came, but no usable time: the connection is not blamed
        {"ok", -5, false},        {"ok", 1e300, false},
        // wrongly typed answers
        {"answer", 0, false, R"({"timestamp": "1798070400"})"}, {"answer", 0, false, R"({"timestamp": [1798070400]})"},
        {"answer", 0, false, R"({"timestamp": {"n": 1}})"},     {"answer", 0, false, "[]"},
        {"answer", 0, false, "null"},                           {"answer", 0, false, "\"1798070400\""},
        {"huge-picture", 0, false},
    };
    for (const Row& r : rows) {
        if (r.body) server.answer("/time/", r.body);
        else server.mode("/time/", r.mode);
        server.timestamp(r.timestamp);
        GameData::isConnected = true;
        ask(m);
        EXPECT_EQ(prefs().getString(GameData::Key_ServerTime, ""), "2026-12-01 10:00:00") << r.mode << " " << r.timestamp;
        EXPECT_EQ(GameData::isConnected, !r.offline) << r.mode;
    }
    server.mode("/time/", "ok");
    server.stop();
    ask(m);
    EXPECT_EQ(prefs().getString(GameData::Key_ServerTime, ""), "2026-12-01 10:00:00") << "server gone";
    EXPECT_FALSE(GameData::isConnected);
}

TEST_F(ServerTimeTest, TheKeyTravelsOnlyOverHttps) {
    auto* m = place<ServerTimeManager>("ServerTimeManager");
    Settings::forTests().timeServiceUrl = server.http() + "/time";
    ask(m);
    EXPECT_TRUE(server.recorded("/time/").empty());
    EXPECT_TRUE(logged("server time : the time service address is not https; not asked"));
    Settings::forTests().timeServiceUrl.clear();
    ask(m);
    EXPECT_TRUE(logged("server time : no time service address set; not asked"));
}

TEST(ServerTimeAnswer, TimestampsReadAsAnswersGiveThem) {
    setenv("TZ", "UTC0", 1);
    tzset();
    struct Row { const char* body; const char* time; };
    const Row rows[] = {
        {R"({"timestamp": 0})", "1970-01-01 00:00:00"},
        {R"({"timestamp": 86400})", "1970-01-02 00:00:00"},
        {R"({"timestamp": 1798070400.5})", "2026-12-24 00:00:00"},
        {R"({"timestamp": "86400"})", nullptr},
        {R"({"timestamp": null})", nullptr},
        {R"({"time": 86400})", nullptr},
        {R"([86400])", nullptr},
        {R"({"timestamp": -1})", nullptr},
        {R"({"timestamp": 1e400})", nullptr},
        {"not json", nullptr},
    };
    for (const Row& r : rows) {
        auto t = ServerTimeManager::timeFromAnswer(r.body);
        if (r.time) {
            ASSERT_TRUE(t) << r.body;
            EXPECT_EQ(t->format(), r.time) << r.body;
        } else {
            EXPECT_FALSE(t) << r.body;
        }
    }
    unsetenv("TZ");
    tzset();
}

}  // namespace
}  // namespace kiru::test
