// The level data rules of --check-data: each bad stage is named by file, world and stage.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include "app/data_check.h"

namespace kiru {
namespace {

nlohmann::json validLevels() {
    nlohmann::json doc = nlohmann::json::object();
    const char* letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (int w = 1; w <= 15; ++w)
        for (int k = 0; k < 10; ++k) {
            std::string answer = std::string("KATA") + letters[w] + letters[k];
            doc["world" + std::to_string(w)].push_back({{"question", "Petunjuk yang cukup jelas"}, {"answer", answer}});
        }
    return doc;
}

TEST(LevelDataCheck, AValidFilePasses) {
    EXPECT_TRUE(checkLevelText("f.json", validLevels().dump()).empty());
}

TEST(LevelDataCheck, EachRuleNamesWorldAndStage) {
    struct Case { const char* what; std::string question, answer; const char* expect; };
    const std::vector<Case> cases = {
        {"lower case", "Petunjuk", "kerak telor", "must be words of A-Z"},
        {"digit", "Petunjuk", "JALAN 17", "must be words of A-Z"},
        {"leading space", "Petunjuk", " MONAS", "must be words of A-Z"},
        {"double space", "Petunjuk", "KERAK  TELOR", "must be words of A-Z"},
        {"long word", "Petunjuk", "ABCDEFGHIJKLMNOPQR", "longer than 17 letters"},
        {"three rows", "Petunjuk", "SELAMAT PAGI INDONESIA RAYA ABCDEFGH", "more than two rows"},
        {"long question", std::string(111, 'a'), "MONAS", "at most 110"},
        {"line break", "Baris satu\nbaris dua", "MONAS", "line break"},
        {"answer in question", "Tugu monas di pusat kota", "MONAS", "answer word monas"},
        {"duplicate", "Petunjuk", "KATABA", "already used at world1 stage 1"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto doc = validLevels();
        doc["world3"][4] = {{"question", c.question}, {"answer", c.answer}};
        auto problems = checkLevelText("f.json", doc.dump());
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find("f.json: world3 stage 5: "), std::string::npos) << problems[0];
        EXPECT_NE(problems[0].find(c.expect), std::string::npos) << problems[0];
    }
}

TEST(LevelDataCheck, StructureProblems) {
    auto doc = validLevels();
    doc.erase("world15");
    doc["world2"].erase(9);
    doc["world4"][0] = {{"question", "Petunjuk"}};
    auto problems = checkLevelText("f.json", doc.dump());
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_NE(problems[0].find("world2: has 9 stages, needs 10"), std::string::npos);
    EXPECT_NE(problems[1].find("world4 stage 1: needs \"question\" and \"answer\""), std::string::npos);
    EXPECT_NE(problems[2].find("world15: missing"), std::string::npos);
    auto broken = checkLevelText("f.json", "{\"world1\": [");
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_NE(broken[0].find("f.json: not valid JSON"), std::string::npos);
}

}
}
