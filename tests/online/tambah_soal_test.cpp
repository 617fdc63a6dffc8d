// The question form on its real scene: typing into the two fields (the on-screen keys, the
// hardware keyboard, shift, delete by press and by hold on the manual clock), and sending
// over real HTTP to the local server (the exact body, the minimum length, the counter and
// its reward, a failed send, a second send while one runs).
#include "engine/settings.h"
#include "analytics_file.h"
#include "menus_fixture.h"
#include "online/keyboard_tambah_soal.h"
#include "online/tambah_soal_controller.h"
#include "served_http.h"

namespace kiru::test {
namespace {

class TambahSoalTest : public MenusTest {
protected:
    TambahSoalTest() { useShipped("TambahSoalScene"); }
    void TearDown() override {
        served.reset();
        Settings::reset();
        MenusTest::TearDown();
    }
    void open() {
        prefs().setString("fbname", "Budi \"B\" Santoso");
        prefs().setString("fbuserid", "1234567890");
        GameData::checkTotalTambahSoal();
        ASSERT_TRUE(engine->loadSceneNow("TambahSoalScene"));
        step();
        run(0.5);
        kb = engine->find("SCENE_CONTROLLER") ? engine->find("SCENE_CONTROLLER")->get<KeyboardTambahSoal>() : nullptr;
        ASSERT_NE(kb, nullptr);
    }
    // Starts the local server and points the API address and the HTTP client at it.
    void online() {
        CurlHttpOptions o;
        o.connectTimeoutMs = 1000;
        o.totalTimeoutMs = 5000;
        served = std::make_unique<ServedHttp>(*engine, root.path() + "/server", o, "K", 2.0);
        server = &served->server;
        Settings::forTests().apiBase = server->http();
    }
    std::string label(const std::string& path) {
        GameObject* o = engine->findPath("Canvas/" + path);
        return o && o->get<Text>() ? o->get<Text>()->text : "<none>";
    }
    bool shown(const std::string& path) {
        GameObject* o = engine->findPath("Canvas/" + path);
        return o && o->activeInHierarchy();
    }
    void key(const std::string& name) { tap("Canvas/Keyboard/" + name); }
    void typeText(const std::string& t) {
        engine->input().queue({InputEvent::Text, {}, t});
        step();
    }
    void write(const std::string& field, const std::string& text) {
        tap("Canvas/" + field);
        typeText(text);
    }
    TambahSoalController* form() { return TambahSoalController::instance; }
    void send() {
        tap("Canvas/SendButton");
        stepUntil([&] { return !form()->sending(); });
    }

    KeyboardTambahSoal* kb = nullptr;
    std::unique_ptr<ServedHttp> served;
    LocalServer* server = nullptr;
};

TEST_F(TambahSoalTest, TheCursorFollowsTheChosenField) {
    open();
    EXPECT_EQ(label("FieldSoal/Text"), " ");
    EXPECT_EQ(label("FieldJawaban/Text"), " ");
    EXPECT_EQ(label("FieldSoal/Counter"), "0 / 130");
    key("Key_A");  // no field chosen: only the click
    EXPECT_EQ(kb->soal(), "");
    tap("Canvas/FieldSoal");
    EXPECT_EQ(label("FieldSoal/Text"), "_");
    key("Key_A");
    key("Key_Shift");
    key("Key_B");
    key("Key_C");
    key("Key_Shift");
    key("Key_D");
    EXPECT_EQ(label("FieldSoal/Text"), "aBCd_");
    EXPECT_EQ(label("FieldSoal/Counter"), "4 / 130");
    tap("Canvas/FieldJawaban");
    EXPECT_EQ(label("FieldSoal/Text"), "aBCd");
    EXPECT_EQ(label("FieldJawaban/Text"), "_");
    key("Key_Space");
    EXPECT_EQ(label("FieldJawaban/Text"), " _");
    tap("Canvas/FieldSoal");
    EXPECT_EQ(label("FieldJawaban/Text"), " ") << "a space typed still shows as the empty field does";
    EXPECT_EQ(kb->jawaban(), " ");
}

TEST_F(TambahSoalTest, DeletingTakesWholeCharacters) {
    open();
    write("FieldSoal", "Sate ayam é ✓ 😀");
    EXPECT_EQ(label("FieldSoal/Counter"), "15 / 130");
    const struct { const char* left; } rows[] = {{"Sate ayam é ✓ "}, {"Sate ayam é ✓"}, {"Sate ayam é "}, {"Sate ayam é"}, {"Sate ayam "}};
    for (const auto& r : rows) {
        engine->input().queue({InputEvent::KeyDown, {}, "Backspace"});
        engine->input().queue({InputEvent::KeyUp, {}, "Backspace"});
        steps(2);
        EXPECT_EQ(kb->soal(), r.left);
        EXPECT_EQ(label("FieldSoal/Text"), std::string(r.left) + "_");
    }
    // Down to nothing, then one delete more: nothing changes and the log says why.
    for (int i = 0; i < 10; ++i) kb->deleteText();
    EXPECT_EQ(kb->soal(), "");
    EXPECT_EQ(label("FieldSoal/Text"), "_");
    Log::clear();
    kb->deleteText();
    EXPECT_TRUE(logged("it's okay"));
    EXPECT_EQ(label("FieldSoal/Counter"), "0 / 130");
}

TEST_F(TambahSoalTest, AFieldTakes130CharactersAndNoMore) {
    open();
    write("FieldSoal", std::string(129, 'x'));
    typeText("éé");  // the 130th fits whole, the 131st does nothing
    EXPECT_EQ(kb->soal(), std::string(129, 'x') + "é");
    EXPECT_EQ(label("FieldSoal/Counter"), "130 / 130");
    key("Key_A");
    EXPECT_EQ(KeyboardTambahSoal::countChars(kb->soal()), 130);
    typeText("a\tb\n");  // control characters a layout might send are not typed
    EXPECT_EQ(KeyboardTambahSoal::countChars(kb->soal()), 130);
}

TEST_F(TambahSoalTest, HoldingDeleteRepeatsAfterHalfASecond) {
    open();
    write("FieldJawaban", std::string(100, 'k'));
    const Vec2 at = engine->findPath("Canvas/Keyboard/Key_Delete")->worldPos();
    pressAt(at);
    EXPECT_EQ(kb->jawaban().size(), 99u) << "one at once";
    run(0.45);
    EXPECT_EQ(kb->jawaban().size(), 99u) << "nothing more before half a second";
    run(0.1);
    const size_t afterHold = kb->jawaban().size();
    EXPECT_LT(afterHold, 99u);
    steps(10);
    EXPECT_EQ(kb->jawaban().size(), afterHold - 10) << "then one a frame";
    releaseAt({0, 300});  // released anywhere
    const size_t released = kb->jawaban().size();
    steps(30);
    EXPECT_EQ(kb->jawaban().size(), released);
}

TEST_F(TambahSoalTest, TheBodyIsTheFourMembersInOrder) {
    EXPECT_EQ(TambahSoalController::requestBody("Budi \"B\"", "42", "Apa \\ itu?\n", "Sate é"),
              R"({"name":"Budi \"B\"","fbid":"42","question":"Apa \\ itu?\n","answer":"Sate é"})");
    // Bytes that are not UTF-8 are replaced, never sent broken.
    EXPECT_EQ(TambahSoalController::requestBody("a\xff", "", "", ""), "{\"name\":\"a\xEF\xBF\xBD\",\"fbid\":\"\",\"question\":\"\",\"answer\":\"\"}");
}

TEST_F(TambahSoalTest, SendsArriveAndTheFifthIsRewarded) {
    online();
    open();
    EXPECT_EQ(prefs().getInt("totalTambahSoal", -99), 5);
    EXPECT_EQ(label("PopupResult/Panel/SendText"), "");
    // Too short: 5 and 20 characters, and a field never tapped; nothing is sent.
    write("FieldSoal", "Apa k");
    write("FieldJawaban", "jawaban dua puluh ch");
    tap("Canvas/SendButton");
    EXPECT_TRUE(shown("PopupResult"));
    EXPECT_EQ(label("PopupResult/Panel/SendText"), "\nSUBMIT SOAL GAGAL.\nSOAL DAN JAWABAN MINIMAL 6 KARAKTER\n");
    tap("Canvas/PopupResult/Panel/OkButton");
    run(0.5);
    EXPECT_FALSE(shown("PopupResult")) << "the popup closes and the form stays";
    EXPECT_EQ(engine->activeScene(), "TambahSoalScene");
    EXPECT_TRUE(server->recorded("/apikiru/submitsoal.php").empty());

    tap("Canvas/FieldSoal");
    typeText("\"");  // six characters now, one a quotation mark
    for (int n = 1; n <= 5; ++n) {
        send();
        auto sent = server->recorded("/apikiru/submitsoal.php");
        ASSERT_EQ(sent.size(), size_t(n));
        EXPECT_EQ(sent.back()["method"], "POST");
        EXPECT_EQ(sent.back()["query"], "idgame=KIRU");
        EXPECT_EQ(sent.back()["body"],
                  R"({"name":"Budi \"B\" Santoso","fbid":"1234567890","question":"Apa k\"","answer":"jawaban dua puluh ch"})");
        EXPECT_EQ(prefs().getInt("totalTambahSoal", -99), 5 - n);
        EXPECT_EQ(shown("PopupResult"), n == 5) << "only the send that reaches 0 opens the popup";
    }
    EXPECT_EQ(label("PopupResult/Panel/SendText").rfind("\nSUBMIT SOAL BERHASIL.\nANDA MENDAPATKAN\n", 0), 0u);
    EXPECT_TRUE(prefs().hasKey("lastTimePlay"));
    EXPECT_EQ(prefs().getString("lastTimePlay", "").substr(11), "00:00:00");
    tap("Canvas/PopupResult/Panel/OkButton");
    run(1.5);
    EXPECT_EQ(prefs().getString("TempScene", ""), "MenuScene") << "after the reward the form leads back to the menu";
}

TEST_F(TambahSoalTest, AFailedSendLeavesTheCounter) {
    online();
    open();
    write("FieldSoal", "Apa ibu kota Bali?");
    write("FieldJawaban", "DENPASAR");
    server->mode("/apikiru/submitsoal.php", "status500");
    send();
    EXPECT_EQ(prefs().getInt("totalTambahSoal", -99), 5);
    EXPECT_FALSE(prefs().hasKey("lastTimePlay"));
    EXPECT_TRUE(shown("PopupResult"));
    EXPECT_EQ(label("PopupResult/Panel/SendText"), "SUBMIT SOAL GAGAL, SILAHKAN CEK KONEKSI INTERNET ANDA");
}

TEST_F(TambahSoalTest, EachFinishedSendIsReported) {
    AnalyticsFile analytics(*engine, root.path() + "/data");
    online();
    open();
    write("FieldSoal", "Apa ibu kota Bali?");
    write("FieldJawaban", "DENPASAR");
    send();
    server->mode("/apikiru/submitsoal.php", "status500");
    tap("Canvas/PopupResult/Panel/OkButton");
    run(0.5);
    send();
    EXPECT_EQ(analytics.reports(), (std::vector<std::string>{"submit_soal_event\tsubmit_soal_button\tsuccess_submit_soal",
                                                             "submit_soal_event\tsubmit_soal_button\tfailed_submit_soal"}));
}

TEST_F(TambahSoalTest, ASecondSendWhileOneRunsStartsNothing) {
    online();
    open();
    write("FieldSoal", "Apa ibu kota Bali?");
    write("FieldJawaban", "DENPASAR");
    server->mode("/apikiru/submitsoal.php", "slow");
    tap("Canvas/SendButton");
    ASSERT_TRUE(form()->sending());
    EXPECT_TRUE(shown("LoadingScreen"));
    // The loading screen lies over the send button and the keys: presses reach none of them,
    // the back key finds the way back covered, and typing goes nowhere.
    tap("Canvas/SendButton");
    form()->sendingToEmail();
    tap("Canvas/Keyboard/Key_Q");
    typeText("zz");
    engine->input().queue({InputEvent::KeyDown, {}, "Escape"});
    step();
    EXPECT_EQ(kb->jawaban(), "DENPASAR");
    EXPECT_NE(prefs().getString("TempScene", ""), "MenuScene");
    stepUntil([&] { return !form()->sending(); });
    EXPECT_EQ(server->recorded("/apikiru/submitsoal.php").size(), 1u);
    EXPECT_EQ(prefs().getInt("totalTambahSoal", -99), 4);
}

TEST_F(TambahSoalTest, WithoutAServerTheSendButtonIsHidden) {
    open();
    EXPECT_FALSE(shown("SendButton"));
    EXPECT_TRUE(shown("CloseButton"));
}

TEST_F(TambahSoalTest, BackAndCloseLeaveForTheMenu) {
    open();
    engine->input().queue({InputEvent::KeyDown, {}, "Escape"});
    engine->input().queue({InputEvent::KeyUp, {}, "Escape"});
    steps(2);
    EXPECT_EQ(prefs().getString("TempScene", ""), "MenuScene");
    EXPECT_EQ(GameData::sceneState, "TambahSoalScene");
    EXPECT_FALSE(GameData::onMenuScreen);
}

}
}
