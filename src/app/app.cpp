#include "app/app.h"
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include "engine/animator.h"
#include "engine/cli.h"
#include "engine/desktop/desktop_port.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/headless/headless_backend.h"
#include "engine/log.h"
#include "engine/scene_loader.h"
#include "engine/script.h"
#include "engine/settings.h"
#include "engine/sdl/sdl_backend.h"
#include "engine/sdl/sdl_port.h"
#include "app/bench_log.h"
#include "app/data_check.h"
#include "app/services.h"
#include "app/store_notice.h"
#include "services/program_starter.h"
#include "economy/get_prize_controller.h"
#include "economy/shop_controller.h"
#include "stage/game_scene_controller.h"
#include "stage/star_controller.h"
#include "state/game_data.h"
#include "state/progress_file.h"

namespace kiru {

namespace {
volatile std::sig_atomic_t gStop = 0;
void onSignal(int) { gStop = 1; }

const char* kStartScene = "StartScene";
const char* kFallbackScene = "EngineDemo";

// A run starts as the first of the process does, also when the game is started again in
// the same process (a phone's activity made anew): nothing of the last run's shared state
// is left. The controllers' `instance` and `self` are cleared as their objects go, which
// the last run's engine did for all of them; the services are made per run in startServices.
void startClean() {
    gStop = 0;
    Log::closeFile();
    Log::clear();
    Log::setEcho(false);
    Settings::reset();
    Animator::reducedMotion() = false;  // the store's choice is applied as the first scene loads
    GameData::initialise();
    GameSceneController::resetStatics();
    StarController::resetStatics();
    GetPrizeController::resetStatics();
    ShopController::resetStatics();
}

// The log file of a run is closed when the run ends, however it ends.
struct LogFileClose {
    ~LogFileClose() { Log::closeFile(); }
};
}

namespace {
// Takes the data folder for this process. False (with the message printed) when another
// game holds it; a folder that takes no lock (read-only) is used without one.
bool holdDataFolder(FolderLock& lock, const std::string& dataDir, const char* refusal) {
    std::string error;
    switch (lock.acquire(dataDir, error)) {
        case FolderLock::Result::Held:
            for (auto& name : removeLeftovers(dataDir)) Log::write("files : left by an interrupted save, removed", name);
            return true;
        case FolderLock::Result::Taken:
            std::fprintf(stderr, "kiru: another KIRU is running on the data folder %s; %s\n", dataDir.c_str(), refusal);
            return false;
        case FolderLock::Result::NotLockable:
            Log::write("files : the data folder cannot be locked", error);
            return true;
    }
    return true;
}

// --export-progress FILE and --import-progress FILE: the progress of the data folder's
// store, without a window.
int progressCommand(const Options& opt) {
    const std::string dataDir = opt.dataDir.empty() ? DesktopPort::defaultDataDir() : opt.dataDir;
    FolderLock lock;
    if (!holdDataFolder(lock, dataDir, !opt.exportProgress.empty()
                                           ? "close it before exporting the progress"
                                           : "close it before importing a progress, or the game would undo it"))
        return 1;
    Preferences prefs;
    // Progress out of the range the game plays with (stars -3 or 99, stars to spend below
    // zero) is brought into it as it is read, by the rule imports are checked with.
    prefs.setRule(&ProgressFile::storedValue);
    prefs.open(dataDir);
    if (prefs.path().empty()) {
        std::fprintf(stderr, "kiru: cannot use the data folder %s\n", dataDir.c_str());
        return 1;
    }
    const DateTime now = opt.clock.empty() ? DateTime::systemLocalNow() : *DateTime::parse(opt.clock);
    std::string error;
    if (!opt.exportProgress.empty()) {
        if (!ProgressFile::exportTo(prefs, opt.exportProgress, now, error)) {
            std::fprintf(stderr, "kiru: cannot export the progress: %s\n", error.c_str());
            return 1;
        }
        std::printf("kiru: progress exported to %s\n", opt.exportProgress.c_str());
        return 0;
    }
    std::string backup;
    if (!ProgressFile::importFrom(prefs, opt.importProgress, backup, error)) {
        std::fprintf(stderr, "kiru: progress not imported, nothing was changed: %s\n", error.c_str());
        return 1;
    }
    std::printf("kiru: progress imported from %s\n", opt.importProgress.c_str());
    if (!backup.empty()) std::printf("kiru: the store as it was is kept as %s\n", backup.c_str());
    return 0;
}
}  // namespace

int runApp(int argc, char** argv) {
#ifdef __GLIBC__
    // Pictures are decoded big and short-lived on several threads: with glibc's sliding
    // threshold they would land in the threads' own heaps and stay there once freed (tens of
    // megabytes). A fixed threshold gives each its own mapping, returned when freed.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    startClean();
    LogFileClose logFileClose;
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto parsed = parseOptions(args, error);
    if (!parsed) {
        std::fprintf(stderr, "kiru: %s\n(kiru --help lists the options)\n", error.c_str());
        return 2;
    }
    Options opt = *parsed;
    if (opt.help) { std::fputs(usageText().c_str(), stdout); return 0; }
    if (opt.version) { std::printf("kiru %s\n", KIRU_VERSION); return 0; }

    std::string root = opt.assets.empty() ? DesktopPort::findRoot(argc > 0 ? argv[0] : "kiru") : opt.assets;
    if (opt.checkData) {
        // The folders as they are, and the manifest the game would read them by.
        DesktopPort port(root, "");
        std::string note;
        if (!port.open(error, note)) {
            std::fprintf(stderr, "kiru: the list of the game's assets is damaged: %s\n", error.c_str());
            return 1;
        }
        if (!note.empty()) Log::write("assets", note);
        auto problems = checkData(root, port.manifest());
        if (problems.empty()) { std::printf("kiru: every scene and level data file is valid\n"); return 0; }
        printProblems(problems, stderr);
        return 1;
    }
    if (!opt.checkLevels.empty()) return checkLevelsCommand(opt.checkLevels, opt.firstWorld, opt.lastWorld, root);
    if (!opt.exportProgress.empty() || !opt.importProgress.empty()) {
        if (!opt.log.empty() && !Log::openFile(opt.log)) {
            std::fprintf(stderr, "kiru: cannot write the log file %s (a regular file, new or existing)\n", opt.log.c_str());
            return 2;
        }
        Log::setEcho(opt.verbose);
        return progressCommand(opt);
    }

    if (!opt.log.empty() && !Log::openFile(opt.log)) {
        std::fprintf(stderr, "kiru: cannot write the log file %s (a regular file, new or existing)\n", opt.log.c_str());
        return 2;
    }
    Log::setEcho(opt.verbose);

#ifdef __ANDROID__
    // The phone's port: the package's assets by their manifest, the app's internal storage,
    // the build's settings (an Android build; not built on this machine).
    SdlPort port("", "");
    if (!port.open(error)) {
        Log::write("assets : the game's assets cannot be read", error);
        return 1;
    }
#else
    // The desktop's port: the assets through their manifest, the data folder, the environment.
    DesktopPort port(root, opt.dataDir.empty() ? DesktopPort::defaultDataDir() : opt.dataDir);
    {
        std::string note;
        if (!port.open(error, note)) {
            std::fprintf(stderr, "kiru: the list of the game's assets is damaged: %s\n", error.c_str());
            return 1;
        }
        if (!note.empty()) Log::write("assets", note);
    }
    // Web addresses go to the desktop's opener (SDL's instead, once a window is open).
    ProgramStarter webOpener;
    port.setUrlOpener([&webOpener](const std::string& url) { return webOpener.start("xdg-open", url, "browser"); });
#endif
    const std::string dataDir = port.saveFolder();
    // Two games on one folder would each save over the other's progress.
    FolderLock lock;
    if (!holdDataFolder(lock, dataDir, "this one does not start (play on in that one)")) return 1;

    BenchLog bench;
    if (!opt.bench.empty() && !bench.open(opt.bench, error)) {
        std::fprintf(stderr, "kiru: %s\n", error.c_str());
        return 2;
    }

    ScriptRunner script;
    bool scripted = !opt.script.empty();
    if (scripted) {
        if (isFolder(opt.script)) {
            std::fprintf(stderr, "kiru: the script %s is a folder, not a file\n", opt.script.c_str());
            return 2;
        }
        // A regular file of a reasonable size: not a FIFO that never ends, nor /dev/zero.
        constexpr size_t kMaxScriptBytes = size_t(1) << 20;
        std::string text;
        if (readSmallFile(opt.script, kMaxScriptBytes, text, error) != FileStatus::Read) {
            std::fprintf(stderr, "kiru: cannot read the script (%s)\n", error.c_str());
            return 2;
        }
        if (!script.load(text, opt.script, error)) { std::fprintf(stderr, "kiru: %s\n", error.c_str()); return 2; }
    }

    Resources res;
    res.setPort(port);

    // Backends.
    std::unique_ptr<VideoBackend> video;
    SdlVideo* sdlVideo = nullptr;
    if (opt.video == "none") {
        auto headless = std::make_unique<HeadlessVideo>(&res);
        headless->setWindowSize(opt.width, opt.height);
        video = std::move(headless);
    } else {
        if (opt.video == "offscreen") setenv("SDL_VIDEODRIVER", "offscreen", 1);
        auto v = std::make_unique<SdlVideo>(res);
        SdlVideoOptions vo;
        vo.fullscreen = opt.fullscreen;
        vo.width = opt.width;
        vo.height = opt.height;
        vo.software = opt.software;
        vo.vsync = !opt.fixedStep;
        if (!v->open(vo, error)) {
            std::fprintf(stderr, "kiru: %s\n", error.c_str());
            return 1;
        }
        sdlVideo = v.get();
#ifndef __ANDROID__
        // With SDL up, web addresses go through SDL_OpenURL, as a phone's do.
        port.setUrlOpener(sdlOpenUrl);
#endif
        bench.describe(sdlVideo->environment());
        video = std::move(v);
    }
    std::unique_ptr<AudioBackend> audio;
    SdlAudio* sdlAudio = nullptr;  // opens its device after the first frame
    if (opt.audio && opt.video != "none") {
        auto a = std::make_unique<SdlAudio>(res);
        sdlAudio = a.get();
        if (a->open(error)) audio = std::move(a);
        else {
            sdlAudio = nullptr;
            // One line for the player; the game goes on without sound.
            std::fprintf(stderr, "kiru: no sound device (%s); playing silently\n", error.c_str());
            Log::write("audio unavailable, playing silently", error);
        }
    }
    if (!audio) audio = std::make_unique<HeadlessAudio>();

    Engine engine(*video, *audio);
    engine.resources().setPort(port);
    Preferences& prefs = engine.prefs();
    // Progress out of the range the game plays with (stars -3 or 99, stars to spend below
    // zero) is brought into it as it is read, by the rule imports are checked with.
    prefs.setRule(&ProgressFile::storedValue);
    prefs.open(dataDir);
    if (prefs.opened() == Preferences::Opened::Unreadable)
        std::fprintf(stderr, "kiru: cannot read the saved progress (%s); playing without saving\n", prefs.problem().c_str());
    for (auto& s : opt.settings) {
        if (s.type == "int") engine.prefs().setInt(s.key, int(std::strtol(s.value.c_str(), nullptr, 10)));
        else if (s.type == "float") engine.prefs().setFloat(s.key, float(std::strtod(s.value.c_str(), nullptr)));
        else engine.prefs().setString(s.key, s.value);
    }
    if (opt.seed) engine.random().seed(*opt.seed);
    // The device clock keeps real time; --fixed-step runs keep it on game time, so they repeat exactly.
    if (!opt.fixedStep) engine.useWallClock();
    if (!opt.clock.empty()) engine.setClock(*DateTime::parse(opt.clock));

    // Progress is written at every scene change, so a killed game loses at most one scene's worth.
    engine.onSceneChanged = [&engine](const std::string&) { engine.prefs().save(); };
    Settings::loadEnvironment(port);
    startServices(engine);
#ifndef __ANDROID__
    engine.addFramePoller([&webOpener] { webOpener.poll(); });
#endif
    // Sound opens at the poll after the first frame is drawn (the first poll comes before it).
    engine.addFramePoller([sdlAudio, polls = 0]() mutable {
        if (!sdlAudio || ++polls != 2) return;
        std::string why;
        if (!sdlAudio->start(why)) {
            // One line for the player; the game goes on without sound.
            std::fprintf(stderr, "kiru: no sound device (%s); playing silently\n", why.c_str());
            Log::write("audio unavailable, playing silently", why);
        }
    });
    // Tells the player once when the progress was restored or reset, or cannot be saved.
    StoreNotice::create(engine);

    std::string first = !opt.scene.empty() ? opt.scene
                        : engine.resources().sceneExists(kStartScene) ? kStartScene : kFallbackScene;
    if (auto loaded = engine.loadSceneNow(first); !loaded) {
        std::fprintf(stderr, "kiru: cannot load the scene %s: %s\n", first.c_str(), loaded.error.c_str());
        stopServices(engine);
        return 1;
    }

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    bool wasAway = false;
    while (!gStop && !engine.quitRequested()) {
        bench.frameBegin();
        if (!video->pumpEvents(engine.input())) break;
        // The app's life (a phone's: background, low memory, a lost GPU context, the end).
        bool resumed = false;
        for (AppEvent ev : video->takeAppEvents()) {
            engine.appEvent(ev);
            resumed = resumed || ev == AppEvent::Foreground;
        }
        if (scripted && !script.beforeFrame(engine)) break;
        // Without focus (or minimised) the game holds still, as a phone's game does in the
        // background: its sound pauses and no game time passes (the countdown, freezes and
        // reactions wait); the device clock keeps real time.
        const bool away = !video->focused() || (scripted && script.windowAway()) || engine.inBackground();
        if (away != wasAway) {
            audio->pauseAll(away);
            Log::write("window", away ? "away: the game holds" : "back: the game goes on");
            wasAway = away;
        }
        auto now = clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        // A skip lets game time pass in frames of 1/60 s, back to back, with nothing drawn;
        // while the window is away, none passes.
        bool skipping = scripted && script.skipping();
        if (opt.fixedStep || skipping) dt = 1.0 / 60;
        // Back from the background, the first frame takes none of the time spent away.
        if (away || resumed) dt = 0;
        engine.drawEnabled = !skipping;
        engine.frame(dt);
        bench.frameEnd();
        bench.scene(engine.activeScene());
        if (scripted) script.afterFrame(engine);
        if (scripted && script.finished()) break;
        if (!opt.fixedStep && !skipping && (!sdlVideo || opt.video == "offscreen" || away)) {
            // No vsync to pace us: keep to about 60 frames a second.
            auto spent = clock::now() - now;
            auto frame = std::chrono::microseconds(16667);
            if (spent < frame) std::this_thread::sleep_for(frame - spent);
        }
    }
    bench.finish();
    engine.applicationQuit();
    prefs.save();
    stopServices(engine);
    // Progress that was not written is a failure, even when everything else went well.
    const bool unsaved = prefs.savesFailing();
    if (unsaved)
        std::fprintf(stderr, "kiru: the progress of this run could not be saved in %s (%s)\n", prefs.dir().c_str(),
                     prefs.problem().c_str());
    if (scripted) {
        if (script.failed()) { std::fprintf(stderr, "kiru: %s\n", script.message().c_str()); return 1; }
        std::printf("kiru: %s\n", script.message().c_str());
    }
    return unsaved ? 1 : 0;
}

}
