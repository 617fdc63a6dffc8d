#include "app/data_check.h"
#include "app/services.h"
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include "engine/animator.h"
#include "engine/headless/headless_backend.h"
#include "engine/sdl/sdl_backend.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/folder_port.h"
#include "engine/scene_loader.h"
#include "engine/strings.h"
#include "engine/ui.h"
#include "stage/level_data.h"
#include "state/game_data.h"

namespace kiru {

namespace {
// The allow-list of the checker's word rules, beside the level data files.
const char* kAllowList = "checker_allow";

// The texts of the comic pages, beside the comics' manifest.
std::string comicTextsPath(const std::string& root) { return root + "/assets/art/comics/page_texts.json"; }

// A file of the developer's, read whole (the checker reads the folders as they are).
std::optional<std::string> readHostFile(const std::string& path) {
    std::string text, error;
    if (readSmallFile(path, size_t(256) << 20, text, error) != FileStatus::Read) return std::nullopt;
    return text;
}

std::vector<std::string> lines(const std::vector<LevelProblem>& problems) {
    std::vector<std::string> out;
    for (const auto& p : problems) out.push_back(p.text());
    return out;
}
}

std::vector<std::string> checkSceneClips(Engine& scratch, const std::string& scene, std::set<std::string>* reported) {
    auto extra = [&scratch](GameObject* root, SceneLoader& loader) {
        std::function<void(GameObject*)> visit = [&](GameObject* o) {
            if (auto* t = o->get<Text>(); t && !t->key.empty())
                for (const auto& lang : StringTable::languages())
                    if (!scratch.strings().entries(lang).count(t->key))
                        loader.fail(o, {"text", "key"}, o->path() + "#Text.key", "key \"" + t->key + "\" has no " + lang + " text");
            if (auto* a = o->get<Animator>()) {
                for (auto& [name, st] : a->states()) {
                    int menus = 0, scenes = 0;
                    if (st.clip)
                        for (auto& ev : st.clip->events) {
                            menus += ev.call == "ChangeMenu";
                            scenes += ev.call == "ChangeScene";
                        }
                    std::string clip = st.clip && !st.clip->name.empty() ? " (clip " + st.clip->name + ")" : "";
                    if ((name == "Close" || name == "Hide") && menus != 1)
                        loader.fail(o, {"animator"}, o->path() + "#Animator",
                                    "state " + name + clip + " must end in exactly one ChangeMenu event (has " + std::to_string(menus) + ")");
                    if (scenes > 1)
                        loader.fail(o, {"animator"}, o->path() + "#Animator",
                                    "state " + name + clip + " fires ChangeScene " + std::to_string(scenes) + " times");
                }
            }
            for (auto* c : o->children()) visit(c);
        };
        visit(root);
    };
    return SceneLoader::check(scratch, scene, extra, reported);
}

namespace {
// The "{name}" slots of a template, in order.
std::vector<std::string> slotsOf(const std::string& text) {
    std::vector<std::string> out;
    for (size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
        size_t close = text.find('}', open);
        if (close == std::string::npos) break;
        out.push_back(text.substr(open + 1, close - open - 1));
    }
    std::sort(out.begin(), out.end());
    return out;
}
}

std::vector<std::string> checkStrings(const StringTable& strings) {
    std::vector<std::string> problems;
    const auto& langs = StringTable::languages();
    for (const auto& lang : langs) {
        auto p = strings.problems(lang);
        problems.insert(problems.end(), p.begin(), p.end());
    }
    const auto& base = strings.entries(langs.front());
    for (size_t i = 1; i < langs.size(); ++i) {
        const auto& other = strings.entries(langs[i]);
        for (const auto& [key, text] : base) {
            auto it = other.find(key);
            if (it == other.end()) problems.push_back("assets/strings/" + langs[i] + ".json: no text for \"" + key + "\"");
            else if (slotsOf(it->second) != slotsOf(text))
                problems.push_back("assets/strings/" + langs[i] + ".json: \"" + key + "\" has other {slots} than in " + langs.front());
        }
        for (const auto& [key, text] : other)
            if (!base.count(key))
                problems.push_back("assets/strings/" + langs.front() + ".json: no text for \"" + key + "\" (" + langs[i] + " has one)");
    }
    return problems;
}

std::vector<std::string> checkLevelData(const Resources& res) {
    std::vector<LevelFile> files;
    for (const std::string& name : levelDataResources()) files.push_back({name + ".json", res.textPath(name), res.text(name)});
    const LevelAllowList allow = readLevelAllowList(res.textPath(kAllowList), res.text(kAllowList));
    const std::string comicsPath = comicTextsPath(res.root());
    const LevelComics comics = readLevelComics(comicsPath, readHostFile(comicsPath));
    return lines(checkLevelFiles(files, &allow, {}, &comics));
}

size_t printProblems(const std::vector<std::string>& problems, std::FILE* out) {
    // Files in the order their first problem came; each problem line starts with its file.
    std::vector<std::string> order;
    std::map<std::string, std::vector<const std::string*>> byFile;
    for (const auto& p : problems) {
        std::string file = p.substr(0, p.find(": "));
        // "FILE:LINE" names a place in FILE: its problems still group under FILE.
        if (size_t colon = file.rfind(':'); colon != std::string::npos && colon + 1 < file.size() &&
            file.find_first_not_of("0123456789", colon + 1) == std::string::npos)
            file.resize(colon);
        auto& group = byFile[file];
        if (group.empty()) order.push_back(file);
        group.push_back(&p);
    }
    const auto count = [](size_t n) { return std::to_string(n) + (n == 1 ? " problem" : " problems"); };
    for (const auto& file : order) {
        for (const std::string* p : byFile[file]) std::fprintf(out, "%s\n", p->c_str());
        std::fprintf(out, "%s: %s\n", file.c_str(), count(byFile[file].size()).c_str());
    }
    if (!problems.empty())
        std::fprintf(out, "kiru: %s in %zu %s\n", count(problems.size()).c_str(), order.size(), order.size() == 1 ? "file" : "files");
    return problems.size();
}

int checkLevelsCommand(const std::string& file, int firstWorld, int lastWorld, const std::string& root) {
    namespace fs = std::filesystem;
    if (lastWorld == 0) lastWorld = LevelRules::Worlds;
    if (firstWorld < 1 || lastWorld > LevelRules::Worlds || firstWorld > lastWorld) {
        std::fprintf(stderr, "kiru: --worlds takes world numbers from 1 to %d\n", LevelRules::Worlds);
        return 2;
    }
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        std::fprintf(stderr, "kiru: cannot read the level data file %s\n", file.c_str());
        return 2;
    }
    auto text = readHostFile(file);
    if (!text) {
        std::fprintf(stderr, "kiru: cannot read the level data file %s\n", file.c_str());
        return 2;
    }
    const fs::path folder = fs::path(file).parent_path();
    const std::string own = fs::path(file).filename().string();
    const auto beside = [&](const std::string& name) { return (folder / name).string(); };

    // The file takes its place in play order among the level data files beside it; a file
    // of another name is checked on its own.
    std::vector<LevelFile> files;
    LevelScope scope;
    scope.firstWorld = firstWorld;
    scope.lastWorld = lastWorld;
    std::vector<std::string> others, absent;
    for (const std::string& name : levelDataResources()) {
        const std::string fileName = name + ".json";
        if (fileName == own) {
            scope.file = int(files.size());
            files.push_back({fileName, file, text});
        } else if (fs::is_regular_file(beside(fileName), ec)) {
            files.push_back({fileName, beside(fileName), readHostFile(beside(fileName))});
            others.push_back(fileName);
        } else {
            absent.push_back(fileName);
        }
    }
    if (scope.file < 0) {
        files = {{own, file, text}};
        scope.file = 0;
        std::printf("kiru: %s is not one of the level data files (%s.json, %s.json, %s.json): checked on its own\n", file.c_str(),
                    levelDataResources()[0].c_str(), levelDataResources()[1].c_str(), levelDataResources()[2].c_str());
    } else {
        std::string with;
        for (const auto& o : others) with += (with.empty() ? "" : ", ") + o;
        if (!others.empty()) std::printf("kiru: repeats and spoilers checked across %s and %s\n", own.c_str(), with.c_str());
        for (const auto& a : absent) std::printf("kiru: no %s beside it: repeats and spoilers leave it out\n", a.c_str());
    }
    const std::string allowPath = beside(std::string(kAllowList) + ".json");
    const LevelAllowList allow = readLevelAllowList(allowPath, fs::exists(allowPath, ec) ? readHostFile(allowPath) : std::nullopt);

    // The comic pages are the game's own: a file is held to those it would be played after.
    const std::string comicsPath = comicTextsPath(root);
    const LevelComics comics = readLevelComics(comicsPath, readHostFile(comicsPath));
    if (comics.problems.empty()) std::printf("kiru: spoilers also checked against the comic pages (%s)\n", comicsPath.c_str());
    const auto problems = lines(checkLevelFiles(files, &allow, scope, comics.problems.empty() ? &comics : nullptr));
    for (const auto& p : comics.problems) std::printf("kiru: the comic pages are left out: %s\n", p.text().c_str());
    if (problems.empty()) {
        std::printf("%s: no problems%s\n", file.c_str(),
                    scope.part() ? (" in worlds " + std::to_string(firstWorld) + " to " + std::to_string(lastWorld)).c_str() : "");
        return 0;
    }
    printProblems(problems, stdout);
    return 1;
}

const std::vector<PlannedScene>& scenesToBuild() {
    static const std::vector<PlannedScene> list = {};
    return list;
}

const std::vector<std::string>& codeDestinations() {
    // A test reads the game's sources for scene names written under "TempScene" or loaded,
    // and finds each of them here.
    static const std::vector<std::string> list = {
        GameData::Scene_Menu, GameData::Scene_Game, GameData::Scene_Result, GameData::Scene_TambahSoal,
        GameData::comic_jkt_1, GameData::comic_jkt_2, GameData::comic_jkt_3, GameData::comic_bl_1, GameData::comic_bl_2,
        GameData::comic_pd_1, GameData::comic_pd_2, GameData::comic_trj, GameData::comic_jog,
    };
    return list;
}

std::vector<std::string> checkDestinations(const Resources& res) {
    std::vector<std::string> problems;
    auto planned = [](const std::string& scene) {
        for (auto& p : scenesToBuild())
            if (p.scene == scene) return true;
        return false;
    };
    for (auto& scene : codeDestinations())
        if (!res.sceneExists(scene) && !planned(scene))
            problems.push_back(res.scenePath(scene) + ": missing, and the game leads there (a transition or a scene load names \"" +
                               scene + "\"); a scene still to be built goes on the list in src/app/data_check.cpp");
    for (auto& p : scenesToBuild())
        if (res.sceneExists(p.scene))
            problems.push_back(res.scenePath(p.scene) + ": exists now, so \"" + p.scene +
                               "\" leaves the list of scenes still to be built in src/app/data_check.cpp (" + p.work + ")");
    return problems;
}

std::vector<std::string> checkAssetFiles(const Resources& res) {
    std::vector<std::string> problems;
    std::string why;
    for (auto& file : res.pictureFiles()) {
        auto bytes = res.read(file);
        if (!bytes) why = "cannot be read";
        if (!bytes || !Resources::pngIntact(*bytes, why)) problems.push_back(file + ": the picture does not load (" + why + ")");
    }
    for (auto& file : res.fontFiles()) {
        auto bytes = res.read(file);
        if (!bytes) why = "cannot be read";
        if (!bytes || !sdlFontLoads(*bytes, why)) problems.push_back(file + ": the font does not load (" + why + ")");
    }
    return problems;
}

std::vector<std::string> checkManifest(const std::string& root, const AssetManifest& manifest) {
    namespace fs = std::filesystem;
    // The files the game reads, as the build lists them (cmake/asset_manifest.cmake).
    std::set<std::string> onDisk;
    std::error_code ec;
    auto add = [&](const std::string& folder, std::initializer_list<const char*> exts) {
        for (fs::directory_iterator it(fs::path(root) / folder, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            for (const char* e : exts)
                if (it->path().extension() == e) onDisk.insert(folder + "/" + name);
        }
    };
    add("assets/scenes", {".json"});
    add("assets/anim", {".json"});
    add("assets/fonts", {".ttf", ".otf"});
    add("assets/audio", {".wav", ".ogg"});
    add("assets/strings", {".json"});
    add("data", {".json"});
    for (fs::directory_iterator it(fs::path(root) / "assets/art", ec), end; !ec && it != end; it.increment(ec))
        if (it->is_directory(ec)) add("assets/art/" + it->path().filename().string() + "/png", {".png"});
    std::vector<std::string> problems;
    for (auto& f : onDisk)
        if (!manifest.has(f)) problems.push_back(f + ": not in the asset manifest (" + AssetManifest::kFile + "), so no port of the game finds it: build again");
    for (auto& f : manifest.files())
        if (!onDisk.count(f)) problems.push_back(f + ": in the asset manifest (" + AssetManifest::kFile + "), but missing");
    return problems;
}

std::vector<std::string> checkData(const std::string& root, const AssetManifest* manifest) {
    HeadlessVideo video;
    HeadlessAudio audio;
    Engine scratch(video, audio);
    // The folders as they are, listed: the manifest is checked against them below.
    HeadlessPort listing(root);
    scratch.resources().setPort(listing);
    video.setResources(&scratch.resources());
    // Scene files may bind to the kept service objects, as they find them in the game.
    createServiceObjects(scratch);
    std::vector<std::string> problems;
    auto add = [&](const std::vector<std::string>& more) { problems.insert(problems.end(), more.begin(), more.end()); };
    auto scenes = scratch.resources().sceneNames();
    if (scenes.empty()) problems.push_back(root + "/assets/scenes: no scene files");
    std::set<std::string> reported;
    for (auto& s : scenes) add(checkSceneClips(scratch, s, &reported));
    add(checkDestinations(scratch.resources()));
    add(checkAssetFiles(scratch.resources()));
    add(checkStrings(scratch.strings()));
    add(checkLevelData(scratch.resources()));
    if (manifest) add(checkManifest(root, *manifest));
    return problems;
}

}
