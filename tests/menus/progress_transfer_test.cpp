// Export and import inside the game: an export makes a new dated file in the folder and
// shows its path; the import list shows the newest files first and how many more there
// are; choosing one asks first, a sound one replaces the progress and the scene is loaded
// again under the message, a refused one says so and changes nothing.
#include <filesystem>
#include <fstream>
#include "engine/ui.h"
#include "engine/strings.h"
#include "menus/progress_transfer.h"
#include "state/game_data.h"
#include "menus_scenes_fixture.h"

namespace fs = std::filesystem;

namespace kiru::test {
namespace {

class ProgressTransferTest : public MenuScenesTest {
protected:
    void SetUp() override {
        MenuScenesTest::SetUp();
        folder = root.path() + "/Dokumen";
        ASSERT_TRUE(engine->loadSceneNow("MenuScene"));
        GameObject* o = engine->createObject("ProgressTransfer");
        pt = o->add<ProgressTransfer>("ProgressTransfer");
        pt->folder = folder;
        engine->keepAcrossLoads(o);
        engine->activate(o);
        step();
    }
    // A progress file named `name` in the folder, written `age` seconds ago.
    void progressFile(const std::string& name, int age, int stars = 2) {
        fs::create_directories(folder);
        const std::string path = folder + "/" + name;
        std::ofstream(path) << R"({"format": "kiru-prefs-1", "kind": "kiru-progress-1", "int": {"StarWorld0Stage0": )"
                            << stars << "}}";
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::seconds(age));
    }
    std::string label(const std::string& path) {
        GameObject* o = engine->findPath(path);
        return o && o->get<Text>() ? o->get<Text>()->text : "(none)";
    }
    std::string folder;
    ProgressTransfer* pt = nullptr;
};

TEST_F(ProgressTransferTest, AnExportMakesANewDatedFileEachTimeAndShowsWhereItWent) {
    prefs().setInt("StarWorld0Stage0", 3);
    pt->OnExportProgress();
    step();
    ASSERT_TRUE(pt->messageShown());
    const std::string first = folder + "/kiru-progress-2026-12-23-120000.json";
    EXPECT_TRUE(fs::exists(first));
    EXPECT_EQ(label("ProgressMessagePanel/Panel/Detail"), folder + "/\nkiru-progress-2026-12-23-120000.json");
    pt->OnExportProgress();
    EXPECT_TRUE(fs::exists(folder + "/kiru-progress-2026-12-23-120000-2.json")) << "the first is not written over";
    tap("ProgressMessagePanel/Panel/OkButton");
    EXPECT_FALSE(pt->messageShown());
}

TEST_F(ProgressTransferTest, AnExportThatCannotBeWrittenSaysWhere) {
    fs::create_directories(root.path());
    std::ofstream(root.path() + "/not-a-folder") << "x";
    pt->folder = root.path() + "/not-a-folder";
    pt->OnExportProgress();
    step();
    ASSERT_TRUE(pt->messageShown());
    EXPECT_EQ(engine->findPath("ProgressMessagePanel/Panel/Title")->get<Text>()->key, "progress.export_failed_title");
    EXPECT_EQ(label("ProgressMessagePanel/Panel/Detail"), root.path() + "/not-a-folder");
}

TEST_F(ProgressTransferTest, TheListShowsTheNewestFilesFirstAndHowManyMoreThereAre) {
    for (int i = 1; i <= 7; ++i) progressFile("kiru-progress-old-" + std::to_string(i) + ".json", 1000 * i);
    progressFile("notes.json", 0);                      // not a progress file by name
    fs::create_directories(folder + "/kiru-progress-folder.json");  // not a file
    pt->OnImportProgress();
    step();
    ASSERT_TRUE(pt->listShown());
    ASSERT_EQ(pt->listed().size(), 5u);
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(label("ProgressListPanel/Panel/File" + std::to_string(i) + "/Label"),
                  "kiru-progress-old-" + std::to_string(i) + ".json  ·  2 bintang  ·  sampai dunia 1")
            << "a file without a date goes by its name";
    EXPECT_EQ(engine->findPath("ProgressListPanel/Panel/File6"), nullptr);
    EXPECT_EQ(label("ProgressListPanel/Panel/More"), "dan 2 file lain yang lebih lama");
    key("Escape");
    EXPECT_FALSE(pt->listShown());
}

TEST_F(ProgressTransferTest, AnEmptyFolderSaysSoAndNamesIt) {
    pt->OnImportProgress();
    step();
    ASSERT_TRUE(pt->listShown());
    EXPECT_EQ(engine->findPath("ProgressListPanel/Panel/Body")->get<Text>()->key, "progress.import_none");
    EXPECT_EQ(label("ProgressListPanel/Panel/Detail"), folder);
    tap("ProgressListPanel/Panel/OkButton");
    EXPECT_FALSE(pt->listShown());
}

TEST_F(ProgressTransferTest, ChoosingAFileAsksFirstThenReplacesTheProgressAndLoadsTheSceneAgain) {
    prefs().setInt("StarWorld0Stage0", 1);
    progressFile("kiru-progress-a.json", 10, 3);
    pt->OnImportProgress();
    step();
    tap("ProgressListPanel/Panel/File1");
    EXPECT_EQ(prefs().getInt("StarWorld0Stage0"), 1) << "nothing before the answer";
    // Cancel goes back to the list; choosing again and loading replaces the progress.
    tap("ProgressListPanel/Panel/CancelButton");
    ASSERT_NE(engine->findPath("ProgressListPanel/Panel/File1"), nullptr);
    tap("ProgressListPanel/Panel/File1");
    GameObject* before = engine->find("StandInMenuScene");
    tap("ProgressListPanel/Panel/LoadButton");
    EXPECT_EQ(prefs().getInt("StarWorld0Stage0"), 3);
    EXPECT_FALSE(pt->listShown());
    ASSERT_TRUE(pt->messageShown());
    EXPECT_EQ(engine->findPath("ProgressMessagePanel/Panel/Title")->get<Text>()->key, "progress.imported_title");
    step();
    EXPECT_NE(engine->find("StandInMenuScene"), before) << "the scene was loaded again";
    EXPECT_EQ(engine->roots().back(), engine->findPath("ProgressMessagePanel")) << "the message stays on top";
}

TEST_F(ProgressTransferTest, TheListShowsEachFilesDateStarsAndWorldsNewestFirst) {
    fs::create_directories(folder);
    // Written in the wrong order (copied around): the dates they carry order them.
    auto exported = [&](const std::string& name, const std::string& when, const std::string& ints, int age) {
        std::ofstream(folder + "/" + name) << R"({"format": "kiru-prefs-1", "kind": "kiru-progress-1", "exported": ")" << when
                                           << R"(", "int": {)" << ints << "}}";
        fs::last_write_time(folder + "/" + name, fs::file_time_type::clock::now() - std::chrono::seconds(age));
    };
    exported("kiru-progress-2027-01-01-090000.json", "2027-01-01 09:00:00",
             R"("StarWorld0Stage0": 3, "StarWorld0Stage1": 2, "unlockWorld2": 2, "unlockWorld3": 3)", 0);
    exported("kiru-progress-2027-01-02-101500.json", "2027-01-02 10:15:00",
             R"("StarWorld0Stage0": 3, ")" + GameData::stageStarKey(PlayMode::Random, 0, 0) + R"(": 1, "unlockWorld2": 2, "unlockWorld4": 0)", 50);
    // Damaged in three ways; the date of its name still places it.
    std::ofstream(folder + "/kiru-progress-2027-01-03-080000.json") << "{ not json";
    std::ofstream(folder + "/kiru-progress-2026-12-31-235959.json")
        << R"({"format": "kiru-prefs-1", "kind": "kiru-progress-1", "int": {"StarWorld0Stage0": 9}})";
    std::ofstream(folder + "/kiru-progress-x.json") << std::string(ProgressFile::kMaxBytes + 1, ' ');
    pt->OnImportProgress();
    step();
    ASSERT_EQ(pt->listed().size(), 5u);
    const char* rows[] = {
        "2027-01-03 08:00  ·  rusak, tidak bisa dimuat",
        "2027-01-02 10:15  ·  4 bintang  ·  sampai dunia 2",
        "2027-01-01 09:00  ·  5 bintang  ·  sampai dunia 3",
        "2026-12-31 23:59  ·  rusak, tidak bisa dimuat",
        "kiru-progress-x.json  ·  rusak, tidak bisa dimuat",
    };
    for (int i = 0; i < 5; ++i) EXPECT_EQ(label("ProgressListPanel/Panel/File" + std::to_string(i + 1) + "/Label"), rows[i]);
    // A damaged file cannot be chosen, by a tap or by Return; a sound one shows its line again.
    tap("ProgressListPanel/Panel/File1");
    key("Return");
    EXPECT_EQ(engine->findPath("ProgressListPanel/Panel/LoadButton"), nullptr);
    tap("ProgressListPanel/Panel/File2");
    EXPECT_EQ(label("ProgressListPanel/Panel/Detail"), rows[1]);
    prefs().setString(StringTable::kKeyLanguage, "en");
    engine->refreshTexts();
    EXPECT_EQ(pt->describe(ProgressFile::summarise(pt->listed()[2]), pt->listed()[2]),
              "2027-01-01 09:00  ·  5 stars  ·  up to world 3");
}

TEST_F(ProgressTransferTest, AFileDamagedAfterItWasListedIsRefusedAndChangesNothing) {
    prefs().setInt("StarWorld0Stage0", 1);
    progressFile("kiru-progress-bad.json", 10, 3);
    pt->OnImportProgress();
    step();
    key("Return");  // the first file
    std::ofstream(folder + "/kiru-progress-bad.json") << R"({"format": "kiru-prefs-1", "kind": "kiru-progress-1", "int": {"StarWorld0Stage0": 9}})";
    key("Return");  // and load it
    ASSERT_TRUE(pt->messageShown());
    EXPECT_EQ(engine->findPath("ProgressMessagePanel/Panel/Title")->get<Text>()->key, "progress.refused_title");
    EXPECT_EQ(prefs().getInt("StarWorld0Stage0"), 1);
    EXPECT_TRUE(logged("progress import refused"));
}

}
}
