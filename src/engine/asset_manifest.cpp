#include "engine/asset_manifest.h"
#include <nlohmann/json.hpp>
#include "engine/picture_header.h"

using nlohmann::json;

namespace kiru {

namespace {
// A name of one file or folder: printable ASCII, no separator, not "." or "..".
bool plainName(const std::string& s) {
    if (s.empty() || s.size() > 200 || s == "." || s == "..") return false;
    for (unsigned char c : s)
        if (c <= 0x20 || c >= 0x7f || c == '/' || c == '\\') return false;
    return true;
}

bool endsWith(const std::string& s, const char* tail) {
    const std::string t(tail);
    return s.size() > t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

// A file under `folder` ("assets/fonts/") with one of `exts`, itself a plain name.
bool fileUnder(const std::string& file, const std::string& folder, const std::vector<const char*>& exts) {
    if (file.compare(0, folder.size(), folder) != 0) return false;
    const std::string rest = file.substr(folder.size());
    if (!plainName(rest)) return false;
    for (const char* e : exts)
        if (endsWith(rest, e)) return true;
    return false;
}

constexpr size_t kMaxEntries = 100000;
}  // namespace

std::string AssetManifest::Picture::file() const {
    return "assets/art/" + folder + "/png/" + name + (scale == 2 ? "@2x" : "") + ".png";
}

void AssetManifest::index() {
    files_.clear();
    for (auto& s : scenes) files_.insert("assets/scenes/" + s + ".json");
    for (auto& c : clips) files_.insert("assets/anim/" + c + ".json");
    for (auto& p : pictures) files_.insert(p.file());
    for (auto* list : {&fonts, &sounds, &texts})
        for (auto& f : *list) files_.insert(f);
}

std::optional<AssetManifest> AssetManifest::parse(const std::string& text, std::string& error) {
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) { error = "not valid JSON"; return std::nullopt; }
    if (!j.is_object()) { error = "not a JSON object"; return std::nullopt; }
    if (!j.contains("format") || j["format"] != kFormat) {
        error = std::string("\"format\" is not \"") + kFormat + "\"";
        return std::nullopt;
    }
    AssetManifest m;
    auto list = [&](const char* key) -> const json* {
        auto it = j.find(key);
        if (it == j.end() || !it->is_array()) { error = std::string("\"") + key + "\" is not a list"; return nullptr; }
        if (it->size() > kMaxEntries) { error = std::string("\"") + key + "\" has too many entries"; return nullptr; }
        return &*it;
    };
    auto at = [](const char* key, size_t i) { return std::string(key) + "[" + std::to_string(i) + "]"; };
    // Names of scenes and clips.
    for (auto [key, out] : {std::pair{"scenes", &m.scenes}, std::pair{"clips", &m.clips}}) {
        const json* a = list(key);
        if (!a) return std::nullopt;
        for (size_t i = 0; i < a->size(); ++i) {
            const json& v = (*a)[i];
            if (!v.is_string() || !plainName(v.get<std::string>())) { error = at(key, i) + ": not a plain name"; return std::nullopt; }
            out->push_back(v.get<std::string>());
        }
    }
    // Files of a kind.
    struct Kind { const char* key; std::vector<std::string>* out; std::vector<std::pair<std::string, std::vector<const char*>>> places; };
    const Kind kinds[] = {
        {"fonts", &m.fonts, {{"assets/fonts/", {".ttf", ".otf"}}}},
        {"sounds", &m.sounds, {{"assets/audio/", {".wav", ".ogg"}}}},
        {"texts", &m.texts, {{"data/", {".json"}}, {"assets/strings/", {".json"}}, {"assets/scenes/", {".json"}}}},
    };
    for (const Kind& k : kinds) {
        const json* a = list(k.key);
        if (!a) return std::nullopt;
        for (size_t i = 0; i < a->size(); ++i) {
            const json& v = (*a)[i];
            bool ok = v.is_string();
            if (ok) {
                ok = false;
                for (auto& [folder, exts] : k.places) ok = ok || fileUnder(v.get<std::string>(), folder, exts);
            }
            if (!ok) { error = at(k.key, i) + ": not a file of that kind"; return std::nullopt; }
            k.out->push_back(v.get<std::string>());
        }
    }
    const json* pics = list("pictures");
    if (!pics) return std::nullopt;
    for (size_t i = 0; i < pics->size(); ++i) {
        const json& v = (*pics)[i];
        const std::string where = at("pictures", i);
        if (!v.is_object()) { error = where + ": not an object"; return std::nullopt; }
        Picture p;
        auto str = [&](const char* key, std::string& out) {
            auto it = v.find(key);
            if (it == v.end() || !it->is_string() || !plainName(it->get<std::string>())) return false;
            out = it->get<std::string>();
            return true;
        };
        if (!str("folder", p.folder) || !str("name", p.name)) { error = where + ": no plain folder and name"; return std::nullopt; }
        auto scale = v.find("scale");
        if (scale == v.end() || !scale->is_number_integer() || (*scale != 1 && *scale != 2)) {
            error = where + ": \"scale\" is not 1 or 2";
            return std::nullopt;
        }
        p.scale = scale->get<int>();
        auto size = v.find("size");
        if (size == v.end() || !size->is_array() || size->size() != 2 || !(*size)[0].is_number_integer() ||
            !(*size)[1].is_number_integer()) {
            error = where + ": \"size\" is not [width, height]";
            return std::nullopt;
        }
        const long long w = (*size)[0].get<long long>(), h = (*size)[1].get<long long>();
        std::string why;
        if (!pictureSizeAllowed(w, h, why)) { error = where + ": " + why; return std::nullopt; }
        p.width = int(w);
        p.height = int(h);
        m.pictures.push_back(std::move(p));
    }
    m.index();
    return m;
}

std::string AssetManifest::write() const {
    json j;
    j["format"] = kFormat;
    j["scenes"] = scenes;
    j["clips"] = clips;
    j["fonts"] = fonts;
    j["sounds"] = sounds;
    j["texts"] = texts;
    json pics = json::array();
    for (auto& p : pictures)
        pics.push_back({{"folder", p.folder}, {"name", p.name}, {"scale", p.scale}, {"size", {p.width, p.height}}});
    j["pictures"] = pics;
    return j.dump(1) + "\n";
}

}
