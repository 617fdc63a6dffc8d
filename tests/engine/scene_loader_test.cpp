// Scene file problems are reported where they are written: the file and line, the JSON path
// of the value, and the template or object; a template's bad value once, not per use.
#include "engine/animator.h"
#include "test_support.h"

namespace kiru::test {
namespace {

TEST(JsonLineTest, FindsTheLineOfAValueByItsPointer) {
    const std::string text =
        "{ \"a\": 1,\n"            // 1
        "  \"b\": {\n"             // 2
        "    \"c/d\": [10,\n"      // 3
        "      20,\n"              // 4
        "      {\"e\": true}]\n"   // 5
        "  },\n"                   // 6
        "  \"f\": \"x\"\n"         // 7
        "}\n";
    struct Case { const char* pointer; int line; };
    const Case cases[] = {{"", 1}, {"/a", 1}, {"/b", 2}, {"/b/c~1d", 3}, {"/b/c~1d/0", 3}, {"/b/c~1d/1", 4},
                          {"/b/c~1d/2", 5}, {"/b/c~1d/2/e", 5}, {"/f", 7}, {"/g", 0}, {"/b/c~1d/3", 0}};
    for (auto& c : cases) EXPECT_EQ(jsonLineOf(text, c.pointer), c.line) << c.pointer;
}

class SceneLoaderTest : public EngineTest {
protected:
    std::vector<std::string> check(const std::string& scene) {
        root.write("assets/scenes/Test.json", scene);
        return SceneLoader::check(*engine, "Test");
    }
    // Problems name an asset by its relative name, as every port reads it.
    std::string file(const std::string& rel) const { return rel; }
};

// The shared templates: a key whose label's size is a word, and a panel whose component
// names an object that each scene must hold.
const char* kTemplates = R"({ "templates": {
  "key": { "name": "Key", "size": [76, 60],
    "children": [ { "name": "Label",
                    "text": { "text": "", "fontSize": "big" } } ] },
  "ok_key": { "name": "Key", "size": [76, 60], "children": [ { "name": "Label", "text": { "text": "" } } ] }
} })";

TEST_F(SceneLoaderTest, ABadTemplateValueIsReportedOnceWhereTheTemplateWritesIt) {
    root.write("assets/scenes/templates.json", kTemplates);
    auto problems = check(R"({ "objects": [ { "name": "Keyboard", "children": [
        { "name": "Key_Q", "template": "key" },
        { "name": "Key_W", "template": "key" },
        { "name": "Key_E", "template": "key" } ] } ] })");
    ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
    EXPECT_EQ(problems[0], file("assets/scenes/templates.json") +
                               ":4: template \"key\" at /templates/key/children/0/text/fontSize: needs a number"
                               " (met at Keyboard/Key_Q/Label#Text.fontSize)");
}

TEST_F(SceneLoaderTest, AValueAnInstanceOverridesIsReportedInTheSceneFile) {
    root.write("assets/scenes/templates.json", kTemplates);
    auto problems = check(R"({ "objects": [
        { "name": "Key_Q", "template": "ok_key",
          "children": [ { "name": "Label",
                          "text": { "fontSize": [1] } } ] },
        { "name": "Key_W", "template": "ok_key", "pos": "left" } ] })");
    ASSERT_EQ(problems.size(), 2u) << ::testing::PrintToString(problems);
    EXPECT_EQ(problems[0], file("assets/scenes/Test.json") +
                               ":4: Key_Q/Label#Text.fontSize: needs a number (at /objects/0/children/0/text/fontSize)");
    EXPECT_EQ(problems[1], file("assets/scenes/Test.json") + ":5: Key_W: \"pos\" needs [x, y] (at /objects/1/pos)");
}

TEST_F(SceneLoaderTest, ComponentFieldsReferencesAndBindingsNameTheirPlace) {
    root.write("assets/scenes/templates.json", R"({ "templates": {
  "panel": { "name": "Panel",
    "components": [ { "type": "Button" },
                    { "type": "Image", "fields": { "color": "pink" } } ] } } })");
    auto problems = check(R"({ "objects": [
        { "name": "A", "template": "panel" },
        { "name": "B", "template": "panel" },
        { "name": "Btn",
          "button": { "onClick": [ { "target": "Nowhere", "call": "click" } ] } },
        { "name": "T", "text": { "font": "comic" } } ] })");
    ASSERT_EQ(problems.size(), 3u) << ::testing::PrintToString(problems);
    EXPECT_NE(problems[0].find("templates.json:4: template \"panel\" at /templates/panel/components/1/fields/color: needs a colour"),
              std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("Test.json:6: T#Text.font: no font \"comic\" under assets/fonts"), std::string::npos) << problems[1];
    EXPECT_NE(problems[2].find("Test.json:5: Btn#Button.onClick[0]: no object \"Nowhere\" (at /objects/2/button/onClick/0/target)"),
              std::string::npos) << problems[2];
}

TEST_F(SceneLoaderTest, ClipsAndThePicturesTheyShowMustExist) {
    root.write("assets/anim/blink.json", R"({ "length": 1,
      "tracks": [ { "prop": "sprite", "keys": [[0, "eyes_open"], [0.5, "eyes_shut"]] } ] })");
    auto problems = check(R"({ "objects": [
        { "name": "Cloud", "animation": { "clips": ["drift"] } },
        { "name": "Eyes", "animation": { "clips": ["blink"] } } ] })");
    ASSERT_EQ(problems.size(), 3u) << ::testing::PrintToString(problems);
    EXPECT_NE(problems[0].find("Cloud#Animation.clips: no clip file"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("clip blink shows the picture \"eyes_open\""), std::string::npos) << problems[1];
    EXPECT_NE(problems[2].find("\"eyes_shut\""), std::string::npos) << problems[2];
}

TEST_F(SceneLoaderTest, ASceneThatFailsToLoadSaysWhereAsTheCheckDoes) {
    root.write("assets/scenes/templates.json", kTemplates);
    root.write("assets/scenes/Keys.json", R"({ "objects": [ { "name": "Key_Q", "template": "key" } ] })");
    auto loaded = engine->loadSceneNow("Keys");
    ASSERT_FALSE(loaded);
    EXPECT_NE(loaded.error.find("templates.json:4: template \"key\" at /templates/key/children/0/text/fontSize"), std::string::npos)
        << loaded.error;
}

}
}

// A clip member of the wrong type is a clip that does not load, with the member named
// (it used to throw out of the reader: the fuzzer's "loop": "char_thumb").
TEST(ClipReaderTest, AMemberOfTheWrongTypeIsNamedNotThrown) {
    struct Row { const char* clip; const char* error; };
    const Row rows[] = {
        {R"({"length": 1, "loop": "char_thumb"})", "\"loop\" must be true or false"},
        {R"({"length": 1, "name": 5})", "\"name\" must be a text"},
        {R"({"length": 1, "motion": ["ui"]})", "\"motion\" must be a text"},
        {R"({"length": 1, "tracks": [{"prop": 7, "keys": [[0, 1]]}]})", "track 0: \"prop\" must be a text"},
        {R"({"length": 1, "tracks": [{"prop": "pos.x", "target": {}, "keys": [[0, 1]]}]})", "track 0: \"target\" must be a text"},
        {R"({"length": 1, "tracks": [{"prop": "pos.x", "ease": null, "keys": [[0, 1]]}]})", "track 0: \"ease\" must be a text"},
    };
    for (const Row& r : rows) {
        std::string error;
        EXPECT_FALSE(kiru::parseClip(nlohmann::json::parse(r.clip), error)) << r.clip;
        EXPECT_EQ(error, r.error) << r.clip;
    }
    std::string error;
    auto good = kiru::parseClip(nlohmann::json::parse(R"({"length": 1, "loop": true, "tracks": [{"prop": "pos.x", "keys": [[0, 1]]}]})"), error);
    ASSERT_TRUE(good) << error;
    EXPECT_TRUE(good->loop);
    EXPECT_EQ(good->tracks[0].ease, "linear");
}
