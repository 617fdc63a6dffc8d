#include "engine/strings.h"
#include <nlohmann/json.hpp>
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/resources.h"

namespace kiru {

const std::vector<std::string>& StringTable::languages() {
    static const std::vector<std::string> list{"id", "en"};
    return list;
}

std::string StringTable::language() const {
    std::string stored = prefs_.getString(kKeyLanguage, kDefaultLanguage);
    for (const auto& l : languages())
        if (l == stored) return stored;
    return kDefaultLanguage;
}

const StringTable::Table& StringTable::table(const std::string& language) const {
    auto it = tables_.find(language);
    if (it != tables_.end()) return it->second;
    Table& t = tables_[language];
    const std::string path = "assets/strings/" + language + ".json";
    auto text = res_.read(path);
    if (!text) {
        t.problems.push_back(path + ": cannot be read");
        return t;
    }
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        t.problems.push_back(path + ": not a JSON object of texts");
        return t;
    }
    for (auto& [key, value] : doc.items()) {
        if (value.is_string()) t.entries[key] = value.get<std::string>();
        else t.problems.push_back(path + ": \"" + key + "\" is not a text");
    }
    return t;
}

const std::string& StringTable::get(const std::string& key) const {
    const std::string lang = language();
    const Table& t = table(lang);
    if (auto it = t.entries.find(key); it != t.entries.end()) return it->second;
    const Table& fallback = table(kDefaultLanguage);
    if (auto it = fallback.entries.find(key); it != fallback.entries.end()) return it->second;
    if (reportedMissing_.insert(key).second) Log::write("no text for key", key);
    return *reportedMissing_.find(key);
}

std::string StringTable::format(const std::string& key,
                                const std::vector<std::pair<std::string, std::string>>& slots) const {
    std::string out = get(key);
    for (const auto& [name, value] : slots) {
        const std::string slot = "{" + name + "}";
        for (size_t at = out.find(slot); at != std::string::npos; at = out.find(slot, at + value.size()))
            out.replace(at, slot.size(), value);
    }
    return out;
}

const std::map<std::string, std::string>& StringTable::entries(const std::string& language) const {
    return table(language).entries;
}

std::vector<std::string> StringTable::problems(const std::string& language) const {
    return table(language).problems;
}

const std::string& tr(const std::string& key) { return Engine::current()->strings().get(key); }

std::string trf(const std::string& key, const std::vector<std::pair<std::string, std::string>>& slots) {
    return Engine::current()->strings().format(key, slots);
}

}
