#include "test_support.h"
#include <chrono>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace kiru::test {

TempRoot::TempRoot() {
    // A folder no other run can have: a name made from the process id alone met folders left
    // behind by earlier runs that had the same id.
    std::string pattern = (fs::temp_directory_path() / "kiru-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder under " + fs::temp_directory_path().string());
    path_ = pattern;
    fs::create_directories(path_ + "/assets/scenes");
    fs::create_directories(path_ + "/assets/anim");
    fs::create_directories(path_ + "/data");
    // The game's own string table, so texts read as the player reads them (a test may write its own).
    fs::copy(fs::path(KIRU_TEST_DIR) / ".." / "assets" / "strings", path_ + "/assets/strings", fs::copy_options::recursive);
}

TempRoot::~TempRoot() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

void TempRoot::write(const std::string& rel, const std::string& text) const {
    fs::path p = fs::path(path_) / rel;
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

EngineTest::EngineTest() {
    Log::clear();
    engine = std::make_unique<Engine>(video, audio);
    engine->resources().setRoot(root.path());
    video.setResources(&engine->resources());
    engine->setClock(*DateTime::parse("2026-12-23 12:00:00"));
}

void EngineTest::loadScene(const std::string& sceneJson, const std::string& name) {
    root.write("assets/scenes/" + name + ".json", sceneJson);
    ASSERT_TRUE(engine->loadSceneNow(name)) << (Log::lines().empty() ? "" : Log::lines().back());
}

void EngineTest::run(double seconds, double dt) {
    double end = engine->time() + seconds - 1e-9;
    while (engine->time() < end) step(dt);
}

int EngineTest::stepUntil(const std::function<bool()>& done, double seconds, double dt) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int frames = 0;
    while (!done() && std::chrono::steady_clock::now() < end) {
        step(dt);
        ++frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return frames;
}

void EngineTest::pressAt(Vec2 p) {
    engine->input().queue({InputEvent::PointerDown, p, ""});
    step();
}

void EngineTest::releaseAt(Vec2 p) {
    engine->input().queue({InputEvent::PointerUp, p, ""});
    step();
}

void EngineTest::tap(const std::string& name) {
    GameObject* o = obj(name);
    ASSERT_NE(o, nullptr) << name;
    Vec2 p = o->worldPos();
    pressAt(p);
    releaseAt(p);
}

void EngineTest::key(const std::string& k) {
    engine->input().queue({InputEvent::KeyDown, {}, k});
    engine->input().queue({InputEvent::KeyUp, {}, k});
    step();
    step();
}

bool EngineTest::logged(const std::string& text) const { return Log::findSince(0, text) != 0; }

}
