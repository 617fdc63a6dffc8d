#include "app/data_check.h"
#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/scene_loader.h"

namespace kiru {

std::vector<std::string> checkSceneClips(Engine& scratch, const std::string& scene) {
    auto extra = [](GameObject* root, const std::string& file, std::vector<std::string>& out) {
        std::function<void(GameObject*)> visit = [&](GameObject* o) {
            if (auto* a = o->get<Animator>()) {
                for (auto& [name, st] : a->states()) {
                    int menus = 0, scenes = 0;
                    if (st.clip)
                        for (auto& ev : st.clip->events) {
                            menus += ev.call == "ChangeMenu";
                            scenes += ev.call == "ChangeScene";
                        }
                    if ((name == "Close" || name == "Hide") && menus != 1)
                        out.push_back(file + ": " + o->path() + "#Animator: state " + name + " must end in exactly one ChangeMenu event (has " +
                                      std::to_string(menus) + ")");
                    if (scenes > 1)
                        out.push_back(file + ": " + o->path() + "#Animator: state " + name + " fires ChangeScene " +
                                      std::to_string(scenes) + " times");
                }
            }
            for (auto* c : o->children()) visit(c);
        };
        visit(root);
    };
    return SceneLoader::check(scratch, scene, extra);
}

namespace {
// The answer board's layout: a word that would straddle a row end moves to the
// next row with padding; a space that would open a row is dropped.
std::string layOut(std::string work, size_t row) {
    size_t rows = work.size() / row;
    for (size_t start = 1;; ++start) {
        size_t p = row * start;
        if (p >= work.size()) return work;
        if (work[p] == ' ') work.erase(p, 1);
        else if (work[p - 1] != ' ') {
            size_t q = p - 1;
            while (q > 0 && work[q - 1] != ' ') --q;
            if (q == 0) return work;
            --q;
            work.replace(q, 1, std::string(p - q, ' '));
        }
        if (start > rows) return work;
    }
}

bool validAnswer(const std::string& a) {
    if (a.empty() || a.front() == ' ' || a.back() == ' ') return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c == ' ') { if (a[i - 1] == ' ') return false; }
        else if (c < 'A' || c > 'Z') return false;
    }
    return true;
}

std::vector<std::string> words(const std::string& s, bool lower) {
    std::vector<std::string> out;
    std::string w;
    for (char c : s) {
        unsigned char u = static_cast<unsigned char>(c);
        if (std::isalpha(u)) w += lower ? char(std::tolower(u)) : c;
        else if (!w.empty()) { out.push_back(w); w.clear(); }
    }
    if (!w.empty()) out.push_back(w);
    return out;
}
}

std::vector<std::string> checkLevelText(const std::string& file, const std::string& text) {
    std::vector<std::string> problems;
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        return {file + ": not valid JSON: " + e.what()};
    }
    if (!doc.is_object()) return {file + ": the top level must be an object with world1 to world15"};
    constexpr size_t kRow = 17;
    std::map<std::string, std::string> seen;
    for (int w = 1; w <= 15; ++w) {
        std::string key = "world" + std::to_string(w);
        auto it = doc.find(key);
        if (it == doc.end() || !it->is_array()) { problems.push_back(file + ": " + key + ": missing, or not a list of stages"); continue; }
        if (it->size() != 10) problems.push_back(file + ": " + key + ": has " + std::to_string(it->size()) + " stages, needs 10");
        for (size_t k = 0; k < it->size() && k < 10; ++k) {
            const auto& st = (*it)[k];
            std::string where = file + ": " + key + " stage " + std::to_string(k + 1) + ": ";
            if (!st.is_object() || !st.contains("question") || !st["question"].is_string() || !st.contains("answer") ||
                !st["answer"].is_string()) {
                problems.push_back(where + "needs \"question\" and \"answer\" strings");
                continue;
            }
            std::string q = st["question"].get<std::string>(), a = st["answer"].get<std::string>();
            if (!validAnswer(a)) problems.push_back(where + "answer \"" + a + "\" must be words of A-Z with single spaces");
            for (auto& word : words(a, false))
                if (word.size() > kRow) problems.push_back(where + "answer word " + word + " is longer than 17 letters");
            if (size_t n = layOut(a, kRow).size(); n > 2 * kRow)
                problems.push_back(where + "answer \"" + a + "\" needs " + std::to_string(n) + " slots, more than two rows");
            if (q.size() > 110) problems.push_back(where + "question is " + std::to_string(q.size()) + " characters, at most 110");
            if (q.find('\n') != std::string::npos || q.find("  ") != std::string::npos || q.empty() || q.front() == ' ' || q.back() == ' ')
                problems.push_back(where + "question has a line break, a double space or a space at an end");
            auto qw = words(q, true);
            for (auto& word : words(a, true))
                if (std::find(qw.begin(), qw.end(), word) != qw.end()) problems.push_back(where + "question contains the answer word " + word);
            if (auto d = seen.find(a); d != seen.end()) problems.push_back(where + "answer " + a + " is already used at " + d->second);
            else seen[a] = key + " stage " + std::to_string(k + 1);
            if (st.contains("fact") && (!st["fact"].is_string() || st["fact"].get<std::string>().size() > 140))
                problems.push_back(where + "\"fact\" must be a text of at most 140 characters");
        }
    }
    return problems;
}

std::vector<std::string> checkLevelData(const Resources& res) {
    std::vector<std::string> problems;
    for (const char* name : {"LevelData", "LevelData_GilaMode", "LevelData_EnglishMode"}) {
        auto text = res.text(name);
        if (!text) { problems.push_back(res.textPath(name) + ": missing"); continue; }
        auto p = checkLevelText(res.textPath(name), *text);
        problems.insert(problems.end(), p.begin(), p.end());
    }
    return problems;
}

}
