// How long one frame of a scene takes in the real SDL2 backend (offscreen window),
// per renderer. Not a test: a number to watch. Run: ./build/bench/frame_bench [SCENE] [FRAMES]
#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "engine/engine.h"
#include "engine/headless/headless_backend.h"
#include "engine/log.h"
#include "engine/sdl/sdl_backend.h"
#include "state/game_data.h"

using namespace kiru;

static int run(const std::string& scene, int frames, bool software, int w, int h) {
    Resources res;
    res.setRoot(KIRU_SOURCE_DIR);
    SdlVideo video(res);
    SdlVideoOptions vo;
    vo.software = software;
    vo.accelerated = !software;
    vo.vsync = false;
    vo.width = w;
    vo.height = h;
    std::string err;
    if (!video.open(vo, err)) { std::fprintf(stderr, "frame_bench: %s\n", err.c_str()); return 1; }
    HeadlessAudio audio;
    Engine engine(video, audio);
    engine.resources().setRoot(KIRU_SOURCE_DIR);
    GameData::initialise();
    if (!engine.loadSceneNow(scene)) { std::fprintf(stderr, "frame_bench: cannot load %s\n", scene.c_str()); return 1; }
    std::vector<double> ms;
    for (int i = 0; i < frames; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        video.pumpEvents(engine.input());
        engine.frame(1.0 / 60);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::vector<double> sorted(ms.begin() + std::min<long>(10, long(ms.size())), ms.end());  // skip warm-up
    std::sort(sorted.begin(), sorted.end());
    double mean = 0;
    for (double x : sorted) mean += x;
    mean /= std::max<size_t>(1, sorted.size());
    std::printf("%-12s %-24s %4dx%-4d frame: mean %.2f ms, median %.2f ms, p95 %.2f ms (%zu frames)\n", scene.c_str(),
                video.rendererName().c_str(), w, h, mean, sorted[sorted.size() / 2], sorted[sorted.size() * 95 / 100], sorted.size());
    return 0;
}

int main(int argc, char** argv) {
    std::string scene = argc > 1 ? argv[1] : "EngineDemo";
    int frames = argc > 2 ? std::atoi(argv[2]) : 300;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    int rc = 0;
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}}) {
        rc |= run(scene, frames, true, w, h);
        rc |= run(scene, frames, false, w, h);
    }
    return rc;
}
