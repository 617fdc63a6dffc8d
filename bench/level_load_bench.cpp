// How long the level data takes to read a stage (what the game scene does at its start)
// and to check the three files, on the shipped files and on hostile ones. Not a test: a
// number to watch. Run: ./build/bench/level_load_bench
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <nlohmann/json.hpp>
#include "engine/resources.h"
#include "stage/level_data.h"

using nlohmann::json;

namespace {

// The best of `rounds` runs of `work`, in milliseconds.
double best(int rounds, const std::function<void()>& work) {
    double out = 1e300;
    for (int i = 0; i < rounds; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        work();
        out = std::min(out, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    return out;
}

std::string shipped(const std::string& name) {
    return [&] { kiru::Resources r; r.setRoot(KIRU_SOURCE_DIR); return r.text(name).value_or("{}"); }();
}

// The shipped Normal file with world 1, stage 1 changed by `spoil`.
std::string spoiled(const std::function<void(json&)>& spoil) {
    json doc = json::parse(shipped("LevelData"));
    spoil(doc["world1"][0]);
    return doc.dump();
}

void readStage(const char* what, const std::string& text) {
    std::string problem;
    const double ms = best(5, [&] { problem = readLevelStage(text, 0, 0).problem; });
    std::printf("read a stage: %-40s %9.2f ms  (%zu bytes) %s\n", what, ms, text.size(), problem.empty() ? "played" : "refused");
}

}  // namespace

int main() {
    readStage("shipped Normal file", shipped("LevelData"));
    readStage("question of 100,000 characters", spoiled([](json& s) { s["question"] = std::string(100000, 'a'); }));
    readStage("answer of 100,000 letters", spoiled([](json& s) { s["answer"] = std::string(100000, 'A'); }));
    readStage("answer of 50,000 one-letter words", spoiled([](json& s) {
        std::string a = "A";
        for (int i = 1; i < 50000; ++i) a += " A";
        s["answer"] = a;
    }));
    readStage("answer of 50,000 words of 17 letters", spoiled([](json& s) {
        std::string a = "ABCDEFGHIJKLMNOPQ";
        for (int i = 1; i < 50000; ++i) a += " ABCDEFGHIJKLMNOPQ";
        s["answer"] = a;
    }));
    readStage("fact of 10,000,000 characters", spoiled([](json& s) { s["fact"] = std::string(10000000, 'f'); }));
    readStage("nested arrays 1,000,000 deep", "{\"world1\": " + std::string(1000000, '[') + std::string(1000000, ']') + "}");

    std::vector<LevelFile> files;
    for (const std::string& name : levelDataResources()) files.push_back({name + ".json", name, shipped(name)});
    size_t n = 0;
    const double ms = best(3, [&] { n = checkLevelFiles(files).size(); });
    std::printf("%-54s %9.2f ms", "check the three shipped files:", ms); std::printf("  (%zu problems)\n", n);
    files[0].text = spoiled([](json& s) { s["question"] = std::string(100000, 'a'); });
    const double hostile = best(3, [&] { n = checkLevelFiles(files).size(); });
    std::printf("%-54s %9.2f ms", "check them with a question of 100,000 characters:", hostile); std::printf("  (%zu problems)\n", n);
    return 0;
}
