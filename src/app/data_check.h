#pragma once
// The game's own rules for its data files, beyond what the scene loader checks.
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace kiru {
class Engine;
struct AssetManifest;
class Resources;
class StringTable;
// Everything the scene loader finds, and: panel clips end in exactly one ChangeMenu;
// a transition fires ChangeScene once. `reported` carries what earlier scenes reported,
// so that a shared template's problem is reported once.
std::vector<std::string> checkSceneClips(Engine& scratch, const std::string& scene, std::set<std::string>* reported = nullptr);
// The string table: each language's file reads, every language has every key, with the same slots.
std::vector<std::string> checkStrings(const StringTable& strings);
// The three level data files together, with the allow-list beside them: every rule of
// structure and every editorial rule, within and across the files.
std::vector<std::string> checkLevelData(const Resources& res);
// Prints problem lines ("FILE: ...") to `out`, each file's lines together followed by
// its count, then the count in all. Returns how many there were.
size_t printProblems(const std::vector<std::string>& problems, std::FILE* out);
// `kiru --check-levels FILE [--worlds A-B]`: every problem of FILE (of worlds A to B),
// checked with the other level data files and the allow-list found beside it, and with the
// comic pages' texts of the game under `root`; a last world of 0 is the last there is.
// Returns the exit status: 0 when there are none, 1 when there are, 2 when FILE cannot be
// read or the worlds are outside those there are.
int checkLevelsCommand(const std::string& file, int firstWorld, int lastWorld, const std::string& root);

// A scene that a button, a transition or the game's code leads to but that is still to be
// built, and the work that brings it. The list shrinks as those scenes land.
struct PlannedScene {
    std::string scene, work;
};
const std::vector<PlannedScene>& scenesToBuild();
// The scenes the game's code leads to by name: written under "TempScene" for the
// transition, or loaded directly.
const std::vector<std::string>& codeDestinations();
// Every destination has its scene file under `res`, or stands on scenesToBuild(); a scene
// on that list whose file exists now must leave the list.
std::vector<std::string> checkDestinations(const Resources& res);
// Every picture file is a whole PNG, and every font file opens and draws as the SDL
// backend reads it.
std::vector<std::string> checkAssetFiles(const Resources& res);
// Everything --check-data checks under `root`: every problem, empty when all is well.
std::vector<std::string> checkData(const std::string& root, const AssetManifest* manifest = nullptr);
// Files of the asset folders under `root` that the manifest misses, and files it names that are missing.
std::vector<std::string> checkManifest(const std::string& root, const AssetManifest& manifest);
}
