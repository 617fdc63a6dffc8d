#include "engine/scene_loader.h"
#include "engine/json_fields.h"
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <sstream>
#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/registry.h"
#include "engine/ui.h"

namespace kiru {

using nlohmann::json;

namespace {
// Every object description carries, under this key, where it was written: a list of layers,
// the instance first and then the templates under it, each {"file", "at" (a JSON pointer
// into that file), "template" (the template's name, or empty)}.
const char* kLayers = "$layers";

const std::vector<std::string> kObjectKeys = {"name", "template", "active", "pos", "size", "scale", "rot", "alpha", "tag",
                                              "image", "text", "button", "audio", "animator", "animation",
                                              "components", "children", "keep", "cache", "anchor", "fit", "comment", kLayers};

std::string escapePointer(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

// Marks a raw object description, and its children, with where they were written.
void annotate(json& def, const std::string& file, const std::string& at, const std::string& templ) {
    if (!def.is_object()) return;
    def[kLayers] = json::array({json{{"file", file}, {"at", at}, {"template", templ}}});
    if (def.contains("children") && def["children"].is_array())
        for (size_t i = 0; i < def["children"].size(); ++i)
            annotate(def["children"][i], file, at + "/children/" + std::to_string(i), templ);
}

// Instance values override the template's: objects merge key by key, lists of
// children and components merge by name and type. Layers add up, the instance first.
void mergeInto(json& base, const json& over) {
    for (auto& [k, v] : over.items()) {
        if (k == "template") continue;
        if (k == kLayers) {
            json layers = v;
            if (base.contains(kLayers) && base[kLayers].is_array())
                for (auto& l : base[kLayers]) layers.push_back(l);
            base[kLayers] = std::move(layers);
        } else if (k == "children" && base.contains("children") && v.is_array() && base[k].is_array()) {
            for (auto& ch : v) {
                bool merged = false;
                if (ch.is_object() && ch.contains("name") && !ch.contains("template"))
                    for (auto& bc : base[k])
                        if (bc.is_object() && textOr(bc, "name", "") == textOr(ch, "name", "")) { mergeInto(bc, ch); merged = true; break; }
                if (!merged) base[k].push_back(ch);
            }
        } else if (k == "components" && base.contains(k) && v.is_array() && base[k].is_array()) {
            for (auto& c : v) {
                bool merged = false;
                if (c.is_object())
                    for (auto& bc : base[k])
                        if (bc.is_object() && textOr(bc, "type", "") == textOr(c, "type", "")) { mergeInto(bc, c); merged = true; break; }
                if (!merged) base[k].push_back(c);
            }
        } else if ((k == "image" || k == "text" || k == "button" || k == "audio" || k == "fields") && v.is_object() &&
                   base.contains(k) && base[k].is_object()) {
            mergeInto(base[k], v);
        } else {
            base[k] = v;
        }
    }
}

bool parseArgJson(const json& j, ArgValue& out) {
    if (j.is_null()) { out = std::monostate{}; return true; }
    if (j.is_number_integer()) { out = j.get<int>(); return true; }
    if (j.is_number()) { out = j.get<float>(); return true; }
    if (j.is_string()) { out = j.get<std::string>(); return true; }
    return false;
}

bool argFits(ArgType want, const ArgValue& v) {
    switch (want) {
        case ArgType::None: return std::holds_alternative<std::monostate>(v);
        case ArgType::Int: return std::holds_alternative<int>(v);
        case ArgType::Float: return std::holds_alternative<float>(v) || std::holds_alternative<int>(v);
        case ArgType::String: return std::holds_alternative<std::string>(v);
    }
    return false;
}

// Follows a JSON pointer's value through the SAX events of a parse, and notes the line.
class LineFinder : public nlohmann::json_sax<json> {
public:
    LineFinder(const std::string& text, std::vector<std::string> target, std::istream& in)
        : text_(text), target_(std::move(target)), in_(in) {}
    int line = 0;

    bool null() override { return value(); }
    bool boolean(bool) override { return value(); }
    bool number_integer(number_integer_t) override { return value(); }
    bool number_unsigned(number_unsigned_t) override { return value(); }
    bool number_float(number_float_t, const string_t&) override { return value(); }
    bool string(string_t&) override { return value(); }
    bool binary(binary_t&) override { return value(); }
    bool start_object(std::size_t) override { return open(false); }
    bool start_array(std::size_t) override { return open(true); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }
    bool key(string_t& k) override {
        path_.back() = k;
        return !matched();
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    // A value begins; in a list it takes the next index.
    bool value() {
        if (!arrays_.empty() && arrays_.back() >= 0) path_.back() = std::to_string(arrays_.back()++);
        return !matched();
    }
    bool open(bool array) {
        if (!value()) return false;
        arrays_.push_back(array ? 0 : -1);
        path_.emplace_back();
        return true;
    }
    bool close() {
        arrays_.pop_back();
        path_.pop_back();
        return true;
    }
    bool matched() {
        if (path_ != target_) return false;
        // The stream stands just past the token (a number's look-ahead included): count the
        // lines up to the token's last character.
        auto pos = in_.rdbuf()->pubseekoff(0, std::ios::cur, std::ios::in);
        size_t end = pos < 0 ? text_.size() : std::min(text_.size(), size_t(pos));
        while (end > 0 && std::isspace(static_cast<unsigned char>(text_[end - 1]))) --end;
        line = 1 + int(std::count(text_.begin(), text_.begin() + long(end > 0 ? end - 1 : 0), '\n'));
        return true;
    }
    const std::string& text_;
    std::vector<std::string> target_;
    std::istream& in_;
    std::vector<std::string> path_;
    std::vector<long> arrays_;  // per open container: the next index of a list, -1 for an object
};
}

int jsonLineOf(const std::string& text, const std::string& pointer) {
    if (pointer.empty()) return 1;
    std::vector<std::string> target;
    for (size_t at = 1; at <= pointer.size();) {
        size_t slash = pointer.find('/', at);
        std::string tok = pointer.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
        std::string plain;
        for (size_t i = 0; i < tok.size(); ++i) {
            if (tok[i] == '~' && i + 1 < tok.size()) { plain += tok[i + 1] == '1' ? '/' : '~'; ++i; }
            else plain += tok[i];
        }
        target.push_back(plain);
        if (slash == std::string::npos) break;
        at = slash + 1;
    }
    std::istringstream in(text);
    LineFinder finder(text, target, in);
    json::sax_parse(in, &finder);
    return finder.line;
}

class LoaderContext : public FieldContext {
public:
    LoaderContext(SceneLoader& l, GameObject* owner, std::string where, SceneLoader::ValueAt at)
        : l_(l), owner_(owner), where_(std::move(where)), at_(std::move(at)) {}
    void deferRef(const std::string& ref, std::function<bool(GameObject*)> assign, const std::string& wantType) override {
        l_.refs_.push_back({owner_, ref, where_, at_, wantType, std::move(assign)});
    }
    void fail(const std::string& what) override { l_.fail(at_, where_, what); }
    void checkSprite(const std::string& name) override {
        if (!l_.engine_.resources().hasSprite(name)) fail("no picture \"" + name + "\" under assets/art/*/png");
    }
    void checkClip(const std::string& name) override {
        if (!l_.engine_.resources().hasAudio(name)) fail("no sound \"" + name + "\" under assets/audio");
    }
    void checkFont(const std::string& name) override {
        if (!l_.engine_.resources().fontAsset(name)) fail("no font \"" + name + "\" under assets/fonts (.ttf or .otf)");
    }
    void checkAnimation(const std::string& name) override {
        std::string err;
        auto clip = loadClip(name, err);
        if (!clip) fail(err);
        else l_.checkClipPictures(*clip, at_, where_);
    }

private:
    SceneLoader& l_;
    GameObject* owner_;
    std::string where_;
    SceneLoader::ValueAt at_;
};

const json* SceneLoader::rawFile(const std::string& file) {
    if (auto it = raw_.find(file); it != raw_.end()) return it->second.is_discarded() ? nullptr : &it->second;
    auto t = texts_.find(file);
    if (t == texts_.end()) {
        // A copy made at run time: its description came from a file read earlier.
        auto text = engine_.resources().read(file);
        t = texts_.emplace(file, text.value_or("")).first;
    }
    auto& j = raw_[file] = json::parse(t->second, nullptr, false);
    return j.is_discarded() ? nullptr : &j;
}

SceneLoader::Place SceneLoader::placeOf(const ValueAt& at) {
    Place fallback{file_, 0, "", ""};
    if (!at.def || !at.def->is_object() || !at.def->contains(kLayers) || !(*at.def)[kLayers].is_array() ||
        (*at.def)[kLayers].empty())
        return fallback;
    const json& layers = (*at.def)[kLayers];
    auto describe = [&](const json& layer, const std::string& pointer) {
        Place p{layer.value("file", ""), 0, pointer, layer.value("template", "")};
        rawFile(p.file);
        p.line = jsonLineOf(texts_[p.file], pointer);
        return p;
    };
    // The first layer that holds the value wrote it; the others were overridden.
    for (auto& layer : layers) {
        const json* raw = rawFile(layer.value("file", ""));
        std::string pointer = layer.value("at", "");
        const json* cur = nullptr;
        if (raw) {
            try { cur = &raw->at(json::json_pointer(pointer)); } catch (const json::exception&) { cur = nullptr; }
        }
        for (size_t i = 0; cur && i < at.path.size(); ++i) {
            const std::string& seg = at.path[i];
            const std::string byType = "components[type=";
            if (seg.rfind(byType, 0) == 0) {
                std::string type = seg.substr(byType.size(), seg.size() - byType.size() - 1);
                const json* list = cur->is_object() && cur->contains("components") ? &(*cur)["components"] : nullptr;
                cur = nullptr;
                if (list && list->is_array())
                    for (size_t k = 0; k < list->size(); ++k)
                        if ((*list)[k].is_object() && (*list)[k].value("type", json()) == type) {
                            cur = &(*list)[k];
                            pointer += "/components/" + std::to_string(k);
                            break;
                        }
            } else if (cur->is_object() && cur->contains(seg)) {
                cur = &(*cur)[seg];
                pointer += "/" + escapePointer(seg);
            } else if (cur->is_array() && !seg.empty() && seg.find_first_not_of("0123456789") == std::string::npos &&
                       std::stoul(seg) < cur->size()) {
                cur = &(*cur)[std::stoul(seg)];
                pointer += "/" + seg;
            } else {
                cur = nullptr;
            }
        }
        if (cur) return describe(layer, pointer);
    }
    // No layer holds the value itself (a missing name, a missing field): the object's own place.
    return describe(layers[0], layers[0].value("at", ""));
}

void SceneLoader::fail(const ValueAt& at, const std::string& where, const std::string& what) {
    Place p = placeOf(at);
    // A template's value is reported once, where it is written, not at every object that uses it.
    if (!reported_.insert(p.file + "\n" + p.pointer + "\n" + what).second) return;
    std::string head = p.file + (p.line ? ":" + std::to_string(p.line) : "");
    if (!p.templ.empty())
        errors_.push_back(head + ": template \"" + p.templ + "\"" + (p.pointer.empty() ? "" : " at " + p.pointer) + ": " + what +
                          " (met at " + where + ")");
    else
        errors_.push_back(head + ": " + where + ": " + what + (p.pointer.empty() ? "" : " (at " + p.pointer + ")"));
}

void SceneLoader::fail(const GameObject* o, const std::vector<std::string>& path, const std::string& where, const std::string& what) {
    fail(ValueAt{o ? o->definition.get() : nullptr, path}, where, what);
}

void SceneLoader::checkClipPictures(const Clip& clip, const ValueAt& at, const std::string& where) {
    for (auto& tr : clip.tracks)
        if (tr.prop == "sprite")
            for (auto& k : tr.keys)
                if (!k.s.empty() && !engine_.resources().hasSprite(k.s))
                    fail(at, where, "clip " + clip.name + " shows the picture \"" + k.s + "\", which is not under assets/art/*/png");
}

bool SceneLoader::expand(json& def, const json& templates, std::string& error, int depth) {
    if (!def.is_object()) { error = "an object description must be a JSON object"; return false; }
    if (depth > 16) { error = "templates nest too deeply (a template that uses itself?)"; return false; }
    if (def.contains("template")) {
        if (!def["template"].is_string()) { error = "\"template\" must be a name"; return false; }
        std::string t = def["template"].get<std::string>();
        if (!templates.contains(t)) { error = "unknown template \"" + t + "\""; return false; }
        json base = templates[t];
        if (!expand(base, templates, error, depth + 1)) { error = "template " + t + ": " + error; return false; }
        mergeInto(base, def);
        base.erase("template");
        def = std::move(base);
    }
    if (def.contains("children")) {
        if (!def["children"].is_array()) { error = textOr(def, "name", "?") + ": \"children\" must be a list"; return false; }
        for (auto& ch : def["children"])
            if (!expand(ch, templates, error, depth + 1)) { error = textOr(def, "name", "?") + "/" + error; return false; }
    }
    return true;
}

std::optional<json> SceneLoader::parse(const std::string& file, const std::string& text, std::string& error) {
    file_ = file;
    texts_[file] = text;
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        // Find the place of the syntax error for the message.
        try { json probe = json::parse(text); (void)probe; } catch (const json::parse_error& e) { error = file + ": " + e.what(); return std::nullopt; }
        error = file + ": not valid JSON";
        return std::nullopt;
    }
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        error = file + ": a scene is an object with an \"objects\" list";
        return std::nullopt;
    }
    json templates = json::object();
    std::string sharedFile = "assets/scenes/templates.json";
    auto shared = engine_.resources().read(sharedFile);
    if (shared) {
        json t = json::parse(*shared, nullptr, false);
        if (t.is_discarded() || !t.is_object() || !t.contains("templates") || !t["templates"].is_object()) {
            error = sharedFile + ": not a valid template file";
            return std::nullopt;
        }
        texts_[sharedFile] = std::move(*shared);
        templates = std::move(t["templates"]);
        for (auto& [k, v] : templates.items()) annotate(v, sharedFile, "/templates/" + escapePointer(k), k);
    }
    if (doc.contains("templates")) {
        if (!doc["templates"].is_object()) { error = file + ": \"templates\" must be an object"; return std::nullopt; }
        for (auto& [k, v] : doc["templates"].items()) {
            templates[k] = v;
            annotate(templates[k], file, "/templates/" + escapePointer(k), k);
        }
    }
    for (size_t i = 0; i < doc["objects"].size(); ++i) {
        annotate(doc["objects"][i], file, "/objects/" + std::to_string(i), "");
        std::string err;
        if (!expand(doc["objects"][i], templates, err)) { error = file + ": objects[" + std::to_string(i) + "] " + err; return std::nullopt; }
    }
    return doc;
}

GameObject* SceneLoader::create(const json& def, const std::shared_ptr<const json>& document, GameObject* parent,
                                const std::string& whereParent) {
    std::string name = textOr(def, "name", "");
    std::string where = whereParent.empty() ? name : whereParent + "/" + name;
    ValueAt self{&def, {}};
    if (def.contains("name") && !def["name"].is_string()) {
        fail(self.sub("name"), whereParent.empty() ? "(root)" : whereParent, "\"name\" must be a text");
        return nullptr;
    }
    if (name.empty()) { fail(self, whereParent.empty() ? "(root)" : whereParent, "an object needs a \"name\""); return nullptr; }
    for (auto& [k, _] : def.items())
        if (std::find(kObjectKeys.begin(), kObjectKeys.end(), k) == kObjectKeys.end()) fail(self.sub(k), where, "unknown key \"" + k + "\"");

    GameObject* o = engine_.createObject(name, parent);
    // A view into the scene's document, which lives as long as any object made from it (a
    // copy of each object's description, children included, made loading quadratic).
    o->definition = std::shared_ptr<const json>(document, &def);
    o->sourceFile = file_;
    created_.push_back(o);
    // Fields and references point into the object's description, which lives as long as the object does.
    self.def = o->definition.get();
    const json& d = *o->definition;

    // Bounded to what a scene can mean (the canvas is a few thousand units across), so
    // no value reaches drawing that overflows a pixel position or asks for gigabytes.
    auto vec2 = [&](const char* key, Vec2& out, float limit) {
        if (!d.contains(key)) return;
        auto& v = d[key];
        Vec2 got;
        if (v.is_number()) got = {v.get<float>(), v.get<float>()};
        else if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) got = {v[0].get<float>(), v[1].get<float>()};
        else { fail(self.sub(key), where, std::string("\"") + key + "\" needs [x, y]"); return; }
        if (!(std::fabs(got.x) <= limit && std::fabs(got.y) <= limit)) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%g", double(limit));
            fail(self.sub(key), where, std::string("\"") + key + "\" lies beyond -" + buf + ".." + buf);
            return;
        }
        out = got;
    };
    vec2("pos", o->pos, kMaxPosition);
    vec2("size", o->size, kMaxPosition);
    vec2("scale", o->scale, kMaxScale);
    if (d.contains("rot")) { if (d["rot"].is_number()) o->rotation = d["rot"].get<float>(); else fail(self.sub("rot"), where, "\"rot\" needs a number"); }
    if (d.contains("alpha")) { if (d["alpha"].is_number()) o->alpha = d["alpha"].get<float>(); else fail(self.sub("alpha"), where, "\"alpha\" needs a number"); }
    if (d.contains("tag")) { if (d["tag"].is_string()) o->tag = d["tag"].get<std::string>(); else fail(self.sub("tag"), where, "\"tag\" needs a string"); }
    if (d.contains("active")) {
        if (d["active"].is_boolean()) o->active_ = d["active"].get<bool>(); else fail(self.sub("active"), where, "\"active\" needs true or false");
    }
    if (d.contains("anchor")) {
        // A name ("top", "bottom-left", ...) or [x, y] with each of -1, 0 or 1 (or between).
        static const std::pair<const char*, Vec2> names[] = {
            {"center", {0, 0}},       {"top", {0, 1}},          {"bottom", {0, -1}},      {"left", {-1, 0}},
            {"right", {1, 0}},        {"top-left", {-1, 1}},    {"top-right", {1, 1}},    {"bottom-left", {-1, -1}},
            {"bottom-right", {1, -1}}};
        const json& a = d["anchor"];
        bool ok = false;
        if (a.is_string()) {
            for (auto& [n, v] : names)
                if (a.get<std::string>() == n) { o->anchor = v; ok = true; }
        } else if (a.is_array() && a.size() == 2 && a[0].is_number() && a[1].is_number()) {
            Vec2 v{a[0].get<float>(), a[1].get<float>()};
            ok = v.x >= -1 && v.x <= 1 && v.y >= -1 && v.y <= 1;
            if (ok) o->anchor = v;
        }
        if (!ok) fail(self.sub("anchor"), where, "\"anchor\" takes center, top, bottom, left, right, top-left, top-right, bottom-left, bottom-right or [x, y] within -1..1");
    }
    if (d.contains("fit")) {
        const std::string f = d["fit"].is_string() ? d["fit"].get<std::string>() : "";
        if (f == "cover") o->fit = GameObject::Fit::Cover;
        else if (f == "stretch") o->fit = GameObject::Fit::Stretch;
        else if (f == "width") o->fit = GameObject::Fit::Width;
        else if (f != "none") fail(self.sub("fit"), where, "\"fit\" takes \"cover\", \"stretch\", \"width\" or \"none\"");
    }
    if (d.contains("keep")) { if (d["keep"].is_boolean()) o->kept_ = d["keep"].get<bool>(); else fail(self.sub("keep"), where, "\"keep\" needs true or false"); }
    if (d.contains("cache")) {
        std::string c = d["cache"].is_string() ? d["cache"].get<std::string>() : "";
        size_t colon = c.find(':');
        std::string kind = c.substr(0, colon);
        if (colon != std::string::npos) o->cacheName = c.substr(colon + 1);
        if (kind == "layer") o->cacheLayer = 1;
        else if (kind == "opaque") o->cacheLayer = 2;
        if (!o->cacheLayer || (colon != std::string::npos && o->cacheName.empty()))
            fail(self.sub("cache"), where, "\"cache\" takes \"layer\" or \"opaque\", optionally followed by \":group\"");
    }

    // `fieldsAt` is where the component's fields are written: a shorthand ("image") or
    // "components[type=T]/fields".
    auto addComponent = [&](const std::string& type, const json& fields, bool enabled, const std::string& cwhere,
                            const ValueAt& typeAt, const ValueAt& fieldsAt, bool isShorthand) -> Component* {
        const TypeInfo* info = Registry::get().find(type);
        if (!info) { fail(typeAt, cwhere, "unknown component type \"" + type + "\""); return nullptr; }
        auto c = info->make();
        Component* raw = c.get();
        o->attach(std::move(c), type);
        raw->enabled_ = enabled;
        if (!fields.is_object()) { fail(fieldsAt, cwhere, "\"fields\" must be an object"); return raw; }
        for (auto& [fname, fval] : fields.items()) {
            if (fname == "enabled" && isShorthand) continue;  // a shorthand's own switch
            auto it = info->fields.find(fname);
            if (it == info->fields.end()) {
                // Button bindings are handled below; anything else is a typo worth naming.
                if (type == "Button" && (fname == "onClick" || fname == "onDown" || fname == "onUp")) continue;
                fail(fieldsAt.sub(fname), cwhere, "type " + type + " has no field \"" + fname + "\"");
                continue;
            }
            LoaderContext fcx(*this, o, cwhere + "." + fname, fieldsAt.sub(fname));
            it->second.set(raw, fval, fcx);
        }
        return raw;
    };
    auto shorthand = [&](const char* key, const char* type) -> Component* {
        if (!d.contains(key)) return nullptr;
        const json& j = d[key];
        bool enabled = true;
        if (j.is_object() && j.contains("enabled")) {
            if (j["enabled"].is_boolean()) enabled = j["enabled"].get<bool>();
            else fail(self.sub(key).sub("enabled"), where + "#" + type, "\"enabled\" needs true or false");
        }
        return addComponent(type, j, enabled, where + "#" + type, self.sub(key), self.sub(key), true);
    };

    // Shorthands for the built-in components, then the general list.
    shorthand("image", "Image");
    shorthand("text", "Text");
    shorthand("audio", "AudioSource");
    if (auto* b = static_cast<Button*>(shorthand("button", "Button")); b && d["button"].is_object()) {
        for (const char* list : {"onClick", "onDown", "onUp"}) {
            if (!d["button"].contains(list)) continue;
            auto& lj = d["button"][list];
            std::string lwhere = where + "#Button." + list;
            ValueAt lat = self.sub("button").sub(list);
            if (!lj.is_array()) { fail(lat, lwhere, "needs a list of bindings"); continue; }
            auto& dest = std::string(list) == "onClick" ? b->onClick : (std::string(list) == "onDown" ? b->onDown : b->onUp);
            dest.resize(lj.size());
            for (size_t i = 0; i < lj.size(); ++i) {
                auto& bj = lj[i];
                std::string bw = lwhere + "[" + std::to_string(i) + "]";
                ValueAt bat = lat.sub(std::to_string(i));
                if (!bj.is_object() || !bj.contains("target") || !bj["target"].is_string() || !bj.contains("call") ||
                    !bj["call"].is_string()) {
                    fail(bat, bw, "a binding needs \"target\" and \"call\"");
                    continue;
                }
                Binding& bind = dest[i];
                bind.targetPath = bj["target"].get<std::string>();
                bind.call = bj["call"].get<std::string>();
                if (bj.contains("arg") && !parseArgJson(bj["arg"], bind.arg)) fail(bat.sub("arg"), bw, "\"arg\" must be a number or a string");
                Binding* bp = &bind;
                std::string call = bind.call;
                refs_.push_back({o, bind.targetPath, bw, bat.sub("target"), "binding", [this, bp, call, bw, bat](GameObject* t) {
                                     bp->target = t;
                                     bool found = false;
                                     for (auto& c : t->components()) {
                                         auto* op = Registry::get().findOp(c.get(), call);
                                         if (!op) continue;
                                         found = true;
                                         if (!argFits(op->arg, bp->arg))
                                             fail(bat, bw, "operation " + call + " of " + c->typeName() + " takes " +
                                                               argTypeName(op->arg) + " argument");
                                     }
                                     if (!found) fail(bat.sub("call"), bw, "no component of " + t->path() + " has the operation \"" + call + "\"");
                                     return true;
                                 }});
            }
        }
    }
    if (d.contains("animator")) {
        ValueAt aat = self.sub("animator");
        auto* a = static_cast<Animator*>(addComponent("Animator", json::object(), true, where + "#Animator", aat, aat, false));
        if (a) {
            a->spec = d["animator"];
            std::string err;
            if (!a->build(err)) fail(aat, where + "#Animator", err);
            else
                for (auto& [_, st] : a->states())
                    if (st.clip) checkClipPictures(*st.clip, aat, where + "#Animator");
        }
    }
    if (d.contains("animation")) shorthand("animation", "Animation");
    if (d.contains("components")) {
        if (!d["components"].is_array()) fail(self.sub("components"), where, "\"components\" must be a list");
        else
            for (size_t i = 0; i < d["components"].size(); ++i) {
                auto& cj = d["components"][i];
                if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
                    fail(self.sub("components").sub(std::to_string(i)), where, "a component needs a \"type\"");
                    continue;
                }
                std::string type = cj["type"].get<std::string>();
                ValueAt cat = self.sub("components[type=" + type + "]");
                bool enabled = true;
                if (cj.contains("enabled")) {
                    if (cj["enabled"].is_boolean()) enabled = cj["enabled"].get<bool>();
                    else fail(cat.sub("enabled"), where + "#" + type, "\"enabled\" needs true or false");
                }
                static const json kNoFields = json::object();
                addComponent(type, cj.contains("fields") ? cj["fields"] : kNoFields, enabled, where + "#" + type, cat.sub("type"),
                             cat.sub("fields"), false);
            }
    }
    if (d.contains("children"))
        for (auto& ch : d["children"]) create(ch, document, o, where);
    return o;
}

GameObject* SceneLoader::lookup(GameObject* owner, const std::string& refIn) const {
    std::string ref = refIn.substr(0, refIn.find('#'));
    if (ref.empty() || ref == ".") return owner;
    if (ref.rfind("./", 0) == 0 || ref.rfind("../", 0) == 0) return owner->child(ref);
    if (auto* o = engine_.findPath(ref)) return o;
    // A bare name: any object of this load first, then of the scene.
    if (ref.find('/') == std::string::npos) {
        for (auto* o : created_) if (o->name() == ref) return o;
        auto all = engine_.findAllByName(ref);
        if (!all.empty()) return all.front();
    }
    return nullptr;
}

bool SceneLoader::resolve() {
    for (auto& r : refs_) {
        GameObject* o = lookup(r.owner, r.ref);
        if (!o) { fail(r.at, r.where, "no object \"" + r.ref + "\""); continue; }
        size_t hash = r.ref.find('#');
        if (hash != std::string::npos && !o->getByType(r.ref.substr(hash + 1))) {
            fail(r.at, r.where, o->path() + " has no component " + r.ref.substr(hash + 1));
            continue;
        }
        if (!r.assign(o)) fail(r.at, r.where, o->path() + " has no component of the type this field needs");
    }
    refs_.clear();
    return errors_.empty();
}

bool SceneLoader::build(const json& scene, std::string& error) {
    errors_.clear();
    created_.clear();
    std::vector<GameObject*> roots;
    auto document = std::make_shared<const json>(scene);
    try {
        for (auto& def : (*document)["objects"]) roots.push_back(create(def, document, nullptr, ""));
        resolve();
    } catch (const std::exception& e) {
        // A value no check foresaw: the scene is refused, naming the file, as any other fault.
        errors_.insert(errors_.begin(), file_ + ": " + e.what());
        roots.clear();
        for (auto* o : created_) if (o && !o->parent()) roots.push_back(o);
    }
    if (!errors_.empty()) {
        error = errors_.front();
        for (auto* r : roots) if (r) engine_.destroyImmediate(r);
        created_.clear();
        return false;
    }
    return true;
}

GameObject* SceneLoader::instantiate(Engine& engine, const std::shared_ptr<const json>& def, GameObject* parent,
                                     const std::string& file, std::string& error) {
    SceneLoader l(engine);
    l.file_ = file;
    GameObject* root = l.create(*def, def, parent, parent ? parent->path() : "");
    l.resolve();
    if (!l.errors_.empty()) {
        error = l.errors_.front();
        if (root) engine.destroyImmediate(root);
        return nullptr;
    }
    engine.runCreation(l.created_);
    return root;
}

std::vector<std::string> SceneLoader::check(Engine& scratch, const std::string& sceneName, const ExtraCheck& extra,
                                           std::set<std::string>* reported) {
    SceneLoader l(scratch);
    if (reported) l.reported_ = *reported;
    std::string path = scratch.resources().scenePath(sceneName);
    auto text = scratch.resources().read(path);
    if (!text) return {path + ": cannot be read"};
    std::string err;
    auto doc = l.parse(path, *text, err);
    if (!doc) return {err};
    l.errors_.clear();
    std::vector<GameObject*> roots;
    auto document = std::make_shared<const json>(std::move(*doc));
    for (auto& def : (*document)["objects"]) roots.push_back(l.create(def, document, nullptr, ""));
    l.resolve();
    // Every animation event needs a receiver on the animated object.
    for (auto* o : l.created_) {
        auto* a = o->get<Animator>();
        if (!a) continue;
        for (auto& [name, st] : a->states()) {
            if (!st.clip) continue;
            for (auto& ev : st.clip->events) {
                const OpInfo* op = nullptr;
                for (auto& c : o->components())
                    if ((op = Registry::get().findOp(c.get(), ev.call))) break;
                if (!op) l.fail(o, {"animator"}, o->path() + "#Animator", "state " + name + ": no component has the event operation \"" + ev.call + "\"");
                else if (!argFits(op->arg, ev.arg))
                    l.fail(o, {"animator"}, o->path() + "#Animator", "state " + name + ": event " + ev.call + " takes " + argTypeName(op->arg) + " argument");
            }
        }
    }
    for (auto* r : roots)
        if (r) {
            if (extra) extra(r, l);
            scratch.destroyImmediate(r);
        }
    if (reported) *reported = l.reported_;
    return l.errors_;
}

}
