// The platform port: the asset manifest read as outside input, the ports that read only
// what it names (the phone's way: no listing, nothing outside it), and the game played from a
// package-shaped folder through each of them: the menu, a comic and a stage load from the
// manifest alone, their pictures, fonts, sounds and music included.
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <unistd.h>
#include "app/services.h"
#include "engine/engine.h"
#include "engine/desktop/desktop_port.h"
#include "engine/folder_port.h"
#include "engine/headless/headless_backend.h"
#include "engine/script.h"
#include "engine/sdl/sdl_backend.h"
#include "engine/sdl/sdl_port.h"
#include "engine/settings.h"
#include "test_support.h"

namespace kiru::test {
namespace {

namespace fs = std::filesystem;

TEST(AssetManifestTest, TheBuildsManifestNamesEveryAssetAndReadsBackAsWritten) {
    auto text = readText(KIRU_ASSET_MANIFEST);
    ASSERT_TRUE(text);
    std::string error;
    auto m = AssetManifest::parse(*text, error);
    ASSERT_TRUE(m) << error;
    auto again = AssetManifest::parse(m->write(), error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(again->files(), m->files());
    EXPECT_EQ(again->pictures, m->pictures);
    // Twins, sizes and folders as the files say.
    const auto pic = [&](const std::string& folder, const std::string& name, int scale) -> const AssetManifest::Picture* {
        for (auto& p : m->pictures)
            if (p.folder == folder && p.name == name && p.scale == scale) return &p;
        return nullptr;
    };
    const auto* key = pic("ui", "key", 1);
    const auto* key2 = pic("ui", "key", 2);
    ASSERT_TRUE(key && key2);
    EXPECT_EQ(key2->width, key->width * 2);
    EXPECT_EQ(key2->height, key->height * 2);
    for (const char* f : {"assets/scenes/GameScene.json", "assets/scenes/templates.json", "assets/fonts/ui.ttf",
                          "assets/audio/music_menu.ogg", "data/LevelData.json", "assets/strings/id.json"})
        EXPECT_TRUE(m->has(f)) << f;
    EXPECT_EQ(std::count(m->scenes.begin(), m->scenes.end(), "templates"), 0);
}

TEST(AssetManifestTest, ADamagedOrAlteredManifestIsRefusedWholeWithTheReason) {
    const std::string pic = R"({"folder": "ui", "name": "key", "scale": 1, "size": [10, 10]})";
    auto doc = [&](const std::string& key, const std::string& value) {
        std::map<std::string, std::string> parts = {{"scenes", "[]"}, {"clips", "[]"}, {"fonts", "[]"}, {"sounds", "[]"},
                                                    {"texts", "[]"}, {"pictures", "[" + pic + "]"}};
        parts[key] = value;
        std::string out = R"({"format": "kiru-assets-1")";
        for (auto& [k, v] : parts) out += ", \"" + k + "\": " + v;
        return out + "}";
    };
    struct Case { std::string text, why; };
    const Case cases[] = {
        {"{\"format\": \"kiru-assets-1\", ", "not valid JSON"},
        {"[]", "not a JSON object"},
        {R"({"format": "kiru-assets-2"})", "\"format\""},
        {doc("scenes", "{}"), "\"scenes\" is not a list"},
        {doc("scenes", R"(["../../etc/passwd"])"), "scenes[0]: not a plain name"},
        {doc("clips", R"(["a/b"])"), "clips[0]: not a plain name"},
        {doc("clips", R"([7])"), "clips[0]: not a plain name"},
        {doc("fonts", R"(["/etc/fonts/ui.ttf"])"), "fonts[0]: not a file of that kind"},
        {doc("fonts", R"(["assets/fonts/../../x.ttf"])"), "fonts[0]: not a file of that kind"},
        {doc("sounds", R"(["assets/audio/click.exe"])"), "sounds[0]: not a file of that kind"},
        {doc("texts", R"(["assets/art/comics/x.json"])"), "texts[0]: not a file of that kind"},
        {doc("pictures", R"([{"folder": "..", "name": "key", "scale": 1, "size": [1, 1]}])"), "pictures[0]: no plain folder"},
        {doc("pictures", R"([{"folder": "ui", "name": "key", "scale": 3, "size": [1, 1]}])"), "\"scale\" is not 1 or 2"},
        {doc("pictures", R"([{"folder": "ui", "name": "key", "scale": 1, "size": [0, 10]}])"), "claims no pixels"},
        {doc("pictures", R"([{"folder": "ui", "name": "key", "scale": 1, "size": [30000, 30000]}])"), "more than the game decodes"},
        {doc("pictures", R"([{"folder": "ui", "name": "key", "scale": 1, "size": [10]}])"), "\"size\" is not [width, height]"},
    };
    std::string error;
    ASSERT_TRUE(AssetManifest::parse(doc("scenes", R"(["MenuScene"])"), error)) << error;
    for (const auto& c : cases) {
        error.clear();
        EXPECT_FALSE(AssetManifest::parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.text << " -> " << error;
    }
}

// A folder shaped as a phone's package: the assets and the build's manifest beside them.
std::string makePackage(const TempRoot& tmp) {
    const std::string package = tmp.path() + "/package";
    fs::create_directories(package);
    for (const char* d : {"assets", "data"}) fs::create_directory_symlink(fs::path(KIRU_SOURCE_DIR) / d, fs::path(package) / d);
    fs::create_symlink(KIRU_ASSET_MANIFEST, fs::path(package) / AssetManifest::kFile);
    return package;
}

TEST(PortTest, PortsThatReadOnlyTheManifestRefuseListingsHostPathsAndUnlistedFiles) {
    TempRoot tmp;
    const std::string package = makePackage(tmp);
    HeadlessPort folder(package);
    std::string error;
    ASSERT_EQ(folder.loadManifest("", error), FolderPort::ManifestState::Loaded) << error;
    folder.setManifestOnly(true);
    SdlPort sdl(package + "/", tmp.path() + "/save");
    ASSERT_TRUE(sdl.open(error)) << error;
    for (PlatformPort* port : std::initializer_list<PlatformPort*>{&folder, &sdl}) {
        SCOPED_TRACE(port == &sdl ? "SdlPort" : "HeadlessPort");
        EXPECT_TRUE(port->readAsset("assets/scenes/MenuScene.json"));
        EXPECT_TRUE(port->openAsset("assets/audio/music_menu.ogg"));
        EXPECT_FALSE(port->listAssets("assets/scenes"));
        // Files that are there but not listed, and names that climb out or are absolute.
        for (const char* name : {"assets/STYLE.md", "assets/art/comics/page_texts.json", "/etc/passwd",
                                 "assets/scenes/../../CMakeLists.txt", "assets//scenes/MenuScene.json", ""}) {
            EXPECT_FALSE(port->readAsset(name)) << name;
            EXPECT_FALSE(port->openAsset(name)) << name;
        }
    }
    EXPECT_FALSE(folder.refused().empty());
    // A package without its manifest does not open.
    SdlPort bare(tmp.path() + "/", "");
    EXPECT_FALSE(bare.open(error));
    EXPECT_NE(error.find("has no kiru-assets.json"), std::string::npos) << error;
}

// The game played through a port that reads only what the manifest names.
struct PortCase {
    const char* name;
    std::function<std::unique_ptr<PlatformPort>(const std::string& package, const std::string& save)> make;
};

void PrintTo(const PortCase& c, std::ostream* os) { *os << c.name; }

class PlayThroughPortTest : public ::testing::TestWithParam<PortCase> {};

TEST_P(PlayThroughPortTest, MenuComicAndStageLoadFromTheManifestAlone) {
    TempRoot tmp;
    const std::string package = makePackage(tmp), save = tmp.path() + "/save";
    std::unique_ptr<PlatformPort> port = GetParam().make(package, save);
    ASSERT_TRUE(port);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Log::clear();
    {
        Resources res;
        res.setPort(*port);
        SdlVideo video(res);
        SdlVideoOptions o;
        o.software = true;
        o.vsync = false;
        std::string error;
        ASSERT_TRUE(video.open(o, error)) << error;
        SdlAudio sound(res);
        HeadlessAudio silent;
        const bool audible = sound.open(error) && sound.start(error);
        Engine engine(video, audible ? static_cast<AudioBackend&>(sound) : silent);
        engine.resources().setPort(*port);
        engine.prefs().open(port->saveFolder());
        engine.prefs().setInt("firstPlay", 0);
        Settings::loadEnvironment(*port);
        Settings::forTests().probeUrl = "";
        startServices(engine);
        std::vector<std::string> seen;
        engine.onSceneChanged = [&](const std::string& name) { seen.push_back(name); };
        ScriptRunner script;
        ASSERT_TRUE(script.load(R"(
wait 0.5
press ButtonGuessOnClick
wait 1.6
press OnTapToPlay
wait 0.4
press OnBtnNormalMode
wait 0.4
press OnWorldButton 0
until-scene jakarta1 3
wait 0.5
press skipPanel
press nextButtonController jakarta1
until-scene jakarta2 3
wait 0.5
press skipPanel
press nextButtonController jakarta2
until-scene jakarta3 3
wait 0.5
press skipPanel
press nextButtonController jakarta3
until-scene MenuScene 3
frames 2
press OnStageButton 0
until-scene GameScene 3
wait 1
expect-text LevelNumber 1
)", "through the port", error)) << error;
        ASSERT_TRUE(engine.loadSceneNow("MenuScene"));
        while (!script.finished() && script.beforeFrame(engine)) {
            engine.frame(1.0 / 60);
            script.afterFrame(engine);
        }
        engine.applicationQuit();
        stopServices(engine);
        Settings::reset();
        EXPECT_FALSE(script.failed()) << script.message();
        EXPECT_EQ(seen, (std::vector<std::string>{"MenuScene", "jakarta1", "jakarta2", "jakarta3", "MenuScene", "GameScene"}));
    }
    // Nothing was asked for that the manifest does not name, and every picture, font and
    // sound that was asked for came.
    for (const char* bad : {"assets : refused", "cannot load picture", "cannot open font", "cannot load sound",
                            "cannot load music", "scene not found"})
        EXPECT_EQ(Log::findSince(0, bad), 0u) << bad;
    if (auto* folder = dynamic_cast<FolderPort*>(port.get())) {
        EXPECT_EQ(folder->refused(), std::vector<std::string>{});
    }
    EXPECT_TRUE(fs::exists(save + "/prefs.json"));
}

INSTANTIATE_TEST_SUITE_P(
    Ports, PlayThroughPortTest,
    ::testing::Values(
        PortCase{"HeadlessManifestOnly",
                 [](const std::string& package, const std::string& save) -> std::unique_ptr<PlatformPort> {
                     auto p = std::make_unique<HeadlessPort>(package);
                     std::string error;
                     if (p->loadManifest("", error) != FolderPort::ManifestState::Loaded) return nullptr;
                     p->setManifestOnly(true);
                     p->folders.save = save;
                     return p;
                 }},
        // The phone's port as this machine runs it: SDL_RWFromFile by name, the manifest from the package.
        PortCase{"SdlPackage",
                 [](const std::string& package, const std::string& save) -> std::unique_ptr<PlatformPort> {
                     auto p = std::make_unique<SdlPort>(package + "/", save);
                     std::string error;
                     if (!p->open(error)) return nullptr;
                     return p;
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kiru::test

namespace kiru::test {
namespace {

// The environment of one test, put back as it was afterwards.
class Environment {
public:
    void set(const char* name, const char* value) {
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~Environment() {
        for (auto& [name, value] : saved_) value ? (void)setenv(name.c_str(), value->c_str(), 1) : (void)unsetenv(name.c_str());
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST(DesktopPortTest, FoldersAndSettingsComeFromTheXdgEnvironmentAsBefore) {
    TempRoot tmp;
    const std::string home = tmp.path() + "/home";
    fs::create_directories(home + "/.config");
    std::ofstream(home + "/.config/user-dirs.dirs") << "# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumen\"\n";
    struct Case { const char* xdgData; const char* xdgCache; const char* xdgDocs; std::string data, cache, docs; };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, home + "/.local/share/kiru", home + "/.cache/kiru", home + "/Dokumen"},
        {"/srv/data", "/srv/cache", "/srv/docs", "/srv/data/kiru", "/srv/cache/kiru", "/srv/docs"},
        // Relative values do not count.
        {"rel/data", "rel/cache", "rel/docs", home + "/.local/share/kiru", home + "/.cache/kiru", home + "/Dokumen"},
    };
    for (const auto& c : cases) {
        Environment env;
        env.set("HOME", home.c_str());
        env.set("XDG_CONFIG_HOME", nullptr);
        env.set("XDG_DATA_HOME", c.xdgData);
        env.set("XDG_CACHE_HOME", c.xdgCache);
        env.set("XDG_DOCUMENTS_DIR", c.xdgDocs);
        env.set("KIRU_API_BASE", "http://127.0.0.1:1");
        DesktopPort port(KIRU_SOURCE_DIR, DesktopPort::defaultDataDir());
        EXPECT_EQ(port.saveFolder(), c.data);
        EXPECT_EQ(port.cacheFolder(), c.cache);
        EXPECT_EQ(port.sharedFolder(SharedFile::Progress), c.docs);
        // Screenshots stay beside the store, where desktop players have found them.
        EXPECT_EQ(port.sharedFolder(SharedFile::Screenshot), c.data);
        EXPECT_EQ(port.setting("KIRU_API_BASE"), "http://127.0.0.1:1");
        EXPECT_EQ(port.setting("KIRU_NO_SUCH_SETTING"), std::nullopt);
    }
}

TEST(DesktopPortTest, TheSourceTreeReadsTheBuildsManifestACopyIsListedADamagedOneStops) {
    std::string error, note;
    DesktopPort source(KIRU_SOURCE_DIR, "");
    ASSERT_TRUE(source.open(error, note)) << error;
    EXPECT_TRUE(source.manifest());
    EXPECT_EQ(note, "");

    TempRoot copy;
    DesktopPort listed(copy.path(), "");
    ASSERT_TRUE(listed.open(error, note)) << error;
    EXPECT_FALSE(listed.manifest());
    EXPECT_NE(note.find("its folders are listed"), std::string::npos) << note;
    Resources res;
    res.setPort(listed);
    copy.write("assets/scenes/Added.json", "{}");
    EXPECT_TRUE(res.sceneExists("Added"));

    copy.write(AssetManifest::kFile, "{\"format\": \"kiru-assets-1\"");
    DesktopPort damaged(copy.path(), "");
    EXPECT_FALSE(damaged.open(error, note));
    EXPECT_NE(error.find("kiru-assets.json: not valid JSON"), std::string::npos) << error;
}

}  // namespace
}  // namespace kiru::test
