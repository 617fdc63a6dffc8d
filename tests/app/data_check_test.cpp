// What --check-data adds to the scene loader: destination scenes, whole picture files.
#include "test_support.h"
#include <regex>
#include <sstream>
#include "app/data_check.h"

namespace kiru::test {
namespace {

namespace fs = std::filesystem;

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(PictureFileTest, ADamagedOrForeignFileIsNotAWholePicture) {
    TempRoot root;
    const std::string good = readAll(std::string(KIRU_SOURCE_DIR) + "/assets/art/ui/png/key.png");
    ASSERT_GT(good.size(), 100u);
    std::string flipped = good;
    flipped[good.size() / 2] = char(flipped[good.size() / 2] ^ 0x10);
    struct Case { const char* name; std::string bytes; const char* why; };
    const Case cases[] = {
        {"cut short", good.substr(0, good.size() / 2), "runs past the end"},
        {"one bit flipped", flipped, "damaged (checksum)"},
        {"no end chunk", good.substr(0, good.size() - 12), "cut short"},
        {"a Git LFS pointer", "version https://git-lfs.github.com/spec/v1\noid sha256:0\nsize 1\n", "not a PNG file"},
        {"empty", "", "not a PNG file"},
    };
    std::string why;
    EXPECT_TRUE(Resources::pngIntact(good, why)) << why;
    for (auto& c : cases) {
        why.clear();
        EXPECT_FALSE(Resources::pngIntact(c.bytes, why)) << c.name;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.name << ": " << why;
    }
}

TEST(DestinationTest, AMissingDestinationNotOnTheListIsRefusedAndABuiltOneLeavesTheList) {
    TempRoot root;
    Resources res;
    res.setRoot(root.path());
    for (auto& scene : codeDestinations()) root.write("assets/scenes/" + scene + ".json", "{}");
    for (auto& p : scenesToBuild()) fs::remove(root.path() + "/assets/scenes/" + p.scene + ".json");
    EXPECT_EQ(checkDestinations(res), std::vector<std::string>{}) << "every destination is there or planned";

    // A scene still on the list that has been built since (nothing is planned while the list is empty).
    if (scenesToBuild().empty()) return;
    const auto& built = scenesToBuild().front();
    fs::remove(root.path() + "/assets/scenes/ResultScene.json");
    root.write("assets/scenes/" + built.scene + ".json", "{}");
    auto problems = checkDestinations(res);
    ASSERT_EQ(problems.size(), 2u) << ::testing::PrintToString(problems);
    EXPECT_NE(problems[0].find("ResultScene.json: missing, and the game leads there"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find(built.scene + ".json: exists now, so \"" + built.scene + "\" leaves the list"), std::string::npos)
        << problems[1];
    EXPECT_NE(problems[1].find("(" + built.work + ")"), std::string::npos) << problems[1];
}

// The game's code names the scenes it goes to: under "TempScene" for the transition, or in a
// scene load. Each of those names must be one --check-data looks for.
TEST(DestinationTest, EverySceneTheCodeLeadsToIsChecked) {
    const std::string src = std::string(KIRU_SOURCE_DIR) + "/src";
    std::map<std::string, std::string> constants;  // GameData's scene-name constants by name
    const std::regex constant(R"(static constexpr const char\* (\w+) = \"([^\"]*)\")");
    std::string header = readAll(src + "/state/game_data.h");
    for (std::sregex_iterator it(header.begin(), header.end(), constant), end; it != end; ++it) constants[(*it)[1]] = (*it)[2];
    const std::regex leads(
        R"((?:Key_SceneToGo,\s*|loadScene\(|loadSceneAsync\(|loadSceneNow\(|GoToScene\(|waitingToChangeScene\()\s*(?:GameData::(\w+)|\"([^\"]+)\"))");
    std::set<std::string> checked(codeDestinations().begin(), codeDestinations().end());
    int found = 0;
    for (auto& e : fs::recursive_directory_iterator(src)) {
        if (e.path().extension() != ".cpp" || e.path().string().find("/engine/") != std::string::npos) continue;
        std::string text = readAll(e.path().string());
        for (std::sregex_iterator it(text.begin(), text.end(), leads), end; it != end; ++it) {
            std::string scene = (*it)[1].matched ? constants[(*it)[1]] : std::string((*it)[2]);
            ++found;
            EXPECT_TRUE(checked.count(scene)) << e.path() << " leads to \"" << scene << "\" (" << (*it)[0]
                                             << "), which is not among codeDestinations()";
        }
    }
    EXPECT_GT(found, 5) << "the search found the game's scene changes";
}

}
}
