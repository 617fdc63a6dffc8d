#include "engine/animator.h"
#include <algorithm>
#include <cmath>
#include <map>
#include "engine/engine.h"
#include "engine/json_fields.h"
#include "engine/log.h"
#include "engine/ui.h"

namespace kiru {

namespace {
bool parseArg(const nlohmann::json& j, ArgValue& out) {
    if (j.is_null()) out = std::monostate{};
    else if (j.is_number_integer()) out = j.get<int>();
    else if (j.is_number()) out = j.get<float>();
    else if (j.is_string()) out = j.get<std::string>();
    else return false;
    return true;
}

float ease(const std::string& e, float u) {
    if (e == "out") return 1 - (1 - u) * (1 - u);
    if (e == "in") return u * u;
    if (e == "inout") return u < 0.5f ? 2 * u * u : 1 - 2 * (1 - u) * (1 - u);
    return u;
}

const std::vector<std::string> kProps = {"pos", "pos.x", "pos.y", "scale", "scale.x", "scale.y", "rot",
                                         "alpha", "color", "fill", "active", "sprite"};
}

namespace {
// The text member `key` of `o` into `out` (`def` when it is absent); false with the reason
// when it is there but not a text.
bool textMember(const nlohmann::json& o, const char* key, const std::string& def, std::string& out, const std::string& where,
                std::string& error) {
    auto it = o.find(key);
    if (it == o.end()) { out = def; return true; }
    if (!it->is_string()) { error = where + "\"" + key + "\" must be a text"; return false; }
    out = it->get<std::string>();
    return true;
}
}

std::optional<Clip> parseClip(const nlohmann::json& j, std::string& error) {
    if (!j.is_object()) { error = "a clip must be an object"; return std::nullopt; }
    Clip c;
    if (!textMember(j, "name", "", c.name, "", error)) return std::nullopt;
    if (!j.contains("length") || !j["length"].is_number()) { error = "clip needs a numeric \"length\""; return std::nullopt; }
    c.length = j["length"].get<float>();
    if (auto loop = j.find("loop"); loop != j.end()) {
        if (!loop->is_boolean()) { error = "\"loop\" must be true or false"; return std::nullopt; }
        c.loop = loop->get<bool>();
    }
    if (!textMember(j, "motion", "", c.motion, "", error)) return std::nullopt;
    if (!c.motion.empty() && c.motion != "ui" && c.motion != "ambient") { error = "\"motion\" is \"ui\" or \"ambient\""; return std::nullopt; }
    if (j.contains("tracks")) {
        if (!j["tracks"].is_array()) { error = "\"tracks\" must be a list"; return std::nullopt; }
        for (size_t i = 0; i < j["tracks"].size(); ++i) {
            auto& tj = j["tracks"][i];
            std::string where = "track " + std::to_string(i);
            ClipTrack t;
            if (!tj.is_object()) { error = where + " must be an object"; return std::nullopt; }
            if (!textMember(tj, "target", "", t.target, where + ": ", error) || !textMember(tj, "prop", "", t.prop, where + ": ", error) ||
                !textMember(tj, "ease", t.prop == "active" || t.prop == "sprite" ? "step" : "linear", t.ease, where + ": ", error))
                return std::nullopt;
            if (std::find(kProps.begin(), kProps.end(), t.prop) == kProps.end()) {
                error = where + ": unknown property \"" + t.prop + "\""; return std::nullopt;
            }
            if (!tj.contains("keys") || !tj["keys"].is_array() || tj["keys"].empty()) {
                error = where + " needs a non-empty \"keys\" list"; return std::nullopt;
            }
            for (auto& kj : tj["keys"]) {
                if (!kj.is_array() || kj.size() != 2 || !kj[0].is_number()) {
                    error = where + ": each key is [time, value]"; return std::nullopt;
                }
                ClipTrack::Key k;
                k.t = kj[0].get<float>();
                auto& v = kj[1];
                if (v.is_number()) k.v = {v.get<float>()};
                else if (v.is_boolean()) k.v = {v.get<bool>() ? 1.f : 0.f};
                else if (v.is_string()) k.s = v.get<std::string>();
                else if (v.is_array()) {
                    for (auto& x : v) {
                        if (!x.is_number()) { error = where + ": key values must be numbers"; return std::nullopt; }
                        k.v.push_back(x.get<float>());
                    }
                } else { error = where + ": bad key value"; return std::nullopt; }
                const float limit = t.prop.rfind("scale", 0) == 0 ? kMaxScale : t.prop.rfind("pos", 0) == 0 ? kMaxPosition : 1e6f;
                for (float x : k.v)
                    if (!(std::fabs(x) <= limit)) { error = where + ": a " + t.prop + " key beyond the range a scene can mean"; return std::nullopt; }
                if (!t.keys.empty() && k.t < t.keys.back().t) { error = where + ": keys must be in time order"; return std::nullopt; }
                t.keys.push_back(std::move(k));
            }
            c.tracks.push_back(std::move(t));
        }
    }
    if (j.contains("events")) {
        if (!j["events"].is_array()) { error = "\"events\" must be a list"; return std::nullopt; }
        for (auto& ej : j["events"]) {
            ClipEvent e;
            if (!ej.is_object() || !ej.contains("at") || !ej["at"].is_number() || !ej.contains("call") || !ej["call"].is_string()) {
                error = "each event needs \"at\" (seconds) and \"call\""; return std::nullopt;
            }
            e.at = ej["at"].get<float>();
            e.call = ej["call"].get<std::string>();
            if (ej.contains("arg") && !parseArg(ej["arg"], e.arg)) { error = "event argument must be a number or string"; return std::nullopt; }
            if (e.at < 0 || e.at > c.length + 1e-6f) { error = "event \"" + e.call + "\" lies outside the clip"; return std::nullopt; }
            c.events.push_back(std::move(e));
        }
    }
    return c;
}

std::shared_ptr<const Clip> loadClip(const std::string& name, std::string& error) {
    static std::map<std::string, std::shared_ptr<const Clip>> cache;
    Engine* eng = Engine::current();
    Resources fallback;
    const Resources& r = eng ? eng->resources() : fallback;
    std::string key = r.root() + "|" + name;
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto text = r.read(r.clipPath(name));
    if (!text) { error = "no clip file " + r.clipPath(name); return nullptr; }
    auto j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded()) { error = r.clipPath(name) + ": not valid JSON"; return nullptr; }
    auto c = parseClip(j, error);
    if (!c) { error = r.clipPath(name) + ": " + error; return nullptr; }
    if (c->name.empty()) c->name = name;
    auto p = std::make_shared<const Clip>(std::move(*c));
    cache[key] = p;
    return p;
}

void sampleClip(const Clip& clip, float t, GameObject* root) {
    for (auto& tr : clip.tracks) {
        GameObject* o = tr.target.empty() ? root : root->child(tr.target);
        if (!o) continue;
        // Find the keys around t.
        const auto& keys = tr.keys;
        size_t i = 0;
        while (i + 1 < keys.size() && keys[i + 1].t <= t) ++i;
        const auto& a = keys[i];
        const auto* b = (i + 1 < keys.size() && t > a.t) ? &keys[i + 1] : nullptr;
        float u = 0;
        if (b && tr.ease != "step") u = ease(tr.ease, std::clamp((t - a.t) / std::max(1e-6f, b->t - a.t), 0.f, 1.f));
        auto val = [&](size_t k) {
            float x = k < a.v.size() ? a.v[k] : 0.f;
            if (!b || tr.ease == "step") return x;
            float y = k < b->v.size() ? b->v[k] : x;
            return x + (y - x) * u;
        };
        const std::string& p = tr.prop;
        if (p == "pos") o->pos = {val(0), val(1)};
        else if (p == "pos.x") o->pos.x = val(0);
        else if (p == "pos.y") o->pos.y = val(0);
        else if (p == "scale") { float s = val(0); o->scale = {s, a.v.size() > 1 ? val(1) : s}; }
        else if (p == "scale.x") o->scale.x = val(0);
        else if (p == "scale.y") o->scale.y = val(0);
        else if (p == "rot") o->rotation = val(0);
        else if (p == "alpha") o->alpha = val(0);
        else if (p == "fill") { if (auto* im = o->get<Image>()) im->fillAmount = val(0); }
        else if (p == "color") {
            Color c{val(0), val(1), val(2), a.v.size() > 3 ? val(3) : 1.f};
            if (auto* im = o->get<Image>()) im->color = c;
            else if (auto* tx = o->get<Text>()) tx->color = c;
        } else if (p == "active") {
            bool on = val(0) > 0.5f;
            if (o != root && o->activeSelf() != on) o->setActive(on);
        } else if (p == "sprite") {
            if (auto* im = o->get<Image>()) im->sprite.name = a.s;
        }
    }
}

bool fireClipEvents(const Clip& clip, float from, float to, GameObject* root, const Component* player) {
    for (auto& e : clip.events) {
        if (!(e.at > from && e.at <= to)) continue;
        // An earlier event of this pass may have hidden the object: a hidden object plays nothing.
        if (root->destroyed() || !root->activeInHierarchy() || (player && !player->isActiveAndEnabled())) return false;
        bool handled = false;
        // Copy the list: an event may add or remove components.
        std::vector<Component*> comps;
        for (auto& c : root->components()) comps.push_back(c.get());
        for (auto* c : comps) {
            if (auto* op = Registry::get().findOp(c, e.call)) { op->call(c, e.arg); handled = true; }
        }
        if (!handled) Log::write("animation event without receiver", e.call + " on " + root->path());
    }
    return !root->destroyed() && root->activeInHierarchy() && (!player || player->isActiveAndEnabled());
}

// ---------------------------------------------------------------- Animator

bool& Animator::reducedMotion() { static bool on = false; return on; }

namespace {
float motionFactor(const Clip& c) {
    if (!Animator::reducedMotion()) return 1;
    if (c.motion == "ui") return 2.5f;
    if (c.motion == "ambient") return 0;
    return 1;
}
}

bool Animator::build(std::string& error) {
    states_.clear();
    transitions_.clear();
    if (!spec.is_object()) { error = "animator needs an object with \"states\""; return false; }
    if (!spec.contains("states") || !spec["states"].is_array() || spec["states"].empty()) {
        error = "animator needs a non-empty \"states\" list"; return false;
    }
    for (auto& sj : spec["states"]) {
        State s;
        if (!sj.is_object() || !sj.contains("name") || !sj["name"].is_string()) { error = "each state needs a \"name\""; return false; }
        s.name = sj["name"].get<std::string>();
        s.speed = 1.f;
        if (!optNumber(sj, "speed", s.speed, error)) { error = "state " + s.name + ": " + error; return false; }
        if (sj.contains("clip")) {
            auto& cj = sj["clip"];
            if (cj.is_string()) {
                s.clip = loadClip(cj.get<std::string>(), error);
                if (!s.clip) return false;
            } else {
                auto c = parseClip(cj, error);
                if (!c) { error = "state " + s.name + ": " + error; return false; }
                s.clip = std::make_shared<const Clip>(std::move(*c));
            }
        }
        states_[s.name] = std::move(s);
    }
    entry_ = textOr(spec["states"][0], "name", "");
    if (!optText(spec, "entry", entry_, error)) return false;
    if (!states_.count(entry_)) { error = "entry state \"" + entry_ + "\" does not exist"; return false; }
    if (spec.contains("flags")) {
        if (!spec["flags"].is_object()) { error = "\"flags\" must be an object"; return false; }
    }
    if (spec.contains("transitions")) {
        if (!spec["transitions"].is_array()) { error = "\"transitions\" must be a list"; return false; }
        for (auto& tj : spec["transitions"]) {
            Transition t;
            t.from = "*";
            t.value = true;
            t.onEnd = false;
            if (!tj.is_object()) { error = "each transition must be an object"; return false; }
            if (!optText(tj, "from", t.from, error) || !optText(tj, "to", t.to, error) ||
                !optText(tj, "trigger", t.trigger, error) || !optText(tj, "flag", t.flag, error) ||
                !optBool(tj, "value", t.value, error) || !optBool(tj, "onEnd", t.onEnd, error)) {
                error = "transition " + std::to_string(transitions_.size() + 1) + ": " + error;
                return false;
            }
            if (!states_.count(t.to)) { error = "transition to unknown state \"" + t.to + "\""; return false; }
            if (t.from != "*" && !states_.count(t.from)) { error = "transition from unknown state \"" + t.from + "\""; return false; }
            if (t.trigger.empty() && t.flag.empty() && !t.onEnd) { error = "transition to " + t.to + " needs a trigger, a flag or onEnd"; return false; }
            transitions_.push_back(t);
        }
    }
    built_ = true;
    return true;
}

bool Animator::hasTrigger(const std::string& name) const {
    for (auto& t : transitions_) if (t.trigger == name) return true;
    if (spec.contains("triggers"))
        for (auto& x : spec["triggers"]) if (x.is_string() && x.get<std::string>() == name) return true;
    return false;
}

bool Animator::hasFlag(const std::string& name) const {
    for (auto& t : transitions_) if (t.flag == name) return true;
    return spec.contains("flags") && spec["flags"].contains(name);
}

void Animator::awake() {
    if (!built_) {
        std::string err;
        if (!build(err)) Log::write("animator " + gameObject()->path(), err);
    }
}

void Animator::onEnable() {
    // Showing an object starts its animator afresh: entry state, default flags, no triggers.
    if (!built_) return;
    flags_.clear();
    if (spec.contains("flags") && spec["flags"].is_object())
        for (auto& [k, v] : spec["flags"].items()) flags_[k] = v.is_boolean() && v.get<bool>();
    triggers_.clear();
    enter(entry_, 0);
}

void Animator::setTrigger(const std::string& name) {
    if (!isActiveAndEnabled()) return;  // dropped while hidden
    if (std::find(triggers_.begin(), triggers_.end(), name) == triggers_.end()) triggers_.push_back(name);
}
void Animator::resetTrigger(const std::string& name) {
    triggers_.erase(std::remove(triggers_.begin(), triggers_.end(), name), triggers_.end());
}
void Animator::setBool(const std::string& name, bool v) { flags_[name] = v; }
bool Animator::getBool(const std::string& name) const {
    auto it = flags_.find(name);
    return it != flags_.end() && it->second;
}

float Animator::normalizedTime() const {
    auto it = states_.find(current_);
    if (it == states_.end() || !it->second.clip || it->second.clip->length <= 0) return 1;
    return t_ / it->second.clip->length;
}

void Animator::enter(const std::string& state, float t) {
    current_ = state;
    t_ = t;
    lastT_ = t > 0 ? t : -1e-6f;
    enteredThisStep_ = true;
    auto& s = states_[state];
    if (s.clip) sampleClip(*s.clip, std::min(t_, s.clip->length), gameObject());
}

void Animator::play(const std::string& state, float normalizedTime) {
    auto it = states_.find(state);
    if (it == states_.end()) { Log::write("animator has no state", state); return; }
    float len = it->second.clip ? it->second.clip->length : 0;
    enter(state, normalizedTime * len);
}

bool Animator::tryTransitions() {
    for (auto& t : transitions_) {
        if (t.from != "*" && t.from != current_) continue;
        if (!t.trigger.empty()) {
            auto it = std::find(triggers_.begin(), triggers_.end(), t.trigger);
            if (it == triggers_.end()) continue;
            if (!t.flag.empty() && getBool(t.flag) != t.value) continue;
            triggers_.erase(it);
            enter(t.to, 0);
            return true;
        }
        if (!t.flag.empty()) {
            if (getBool(t.flag) != t.value || current_ == t.to) continue;
            if (t.onEnd && normalizedTime() < 1) continue;
            enter(t.to, 0);
            return true;
        }
        if (t.onEnd && t.from == current_ && normalizedTime() >= 1) {
            enter(t.to, 0);
            return true;
        }
    }
    return false;
}

void Animator::advance(float dt) {
    if (!built_ || !isActiveAndEnabled()) return;
    GameObject* obj = gameObject();
    tryTransitions();
    auto it = states_.find(current_);
    if (it == states_.end()) return;
    const State& s = it->second;
    if (!s.clip) return;
    const Clip& clip = *s.clip;
    float step = dt * s.speed * motionFactor(clip);
    // Entering a state this frame plays it from its start; the first frame still advances.
    enteredThisStep_ = false;
    float from = lastT_;
    float to = t_ + step;
    if (clip.loop && clip.length > 0) {
        while (to > clip.length) {
            if (!fireClipEvents(clip, from, clip.length, obj, this) || current_ != s.name || enteredThisStep_) return;
            from = -1e-6f;
            to -= clip.length;
        }
        t_ = to;
        sampleClip(clip, t_, obj);
        lastT_ = t_;
        fireClipEvents(clip, from, to, obj, this);
        return;
    }
    t_ = std::min(to, clip.length);
    sampleClip(clip, t_, obj);
    lastT_ = t_;
    fireClipEvents(clip, from, t_, obj, this);
}

// ---------------------------------------------------------------- Animation

void Animation::awake() {
    for (auto& name : clips) {
        std::string err;
        auto c = loadClip(name, err);
        if (!c) { Log::write("animation " + gameObject()->path(), err); continue; }
        playing_[name] = Playing{c, 0, false};
    }
    if (!playAutomatically.empty()) play(playAutomatically);
}

void Animation::setTime(const std::string& name, float t) {
    auto it = playing_.find(name);
    if (it != playing_.end()) it->second.t = t;
}

void Animation::play(const std::string& name) {
    auto it = playing_.find(name);
    if (it == playing_.end()) { Log::write("animation has no clip", name); return; }
    it->second.on = true;
}

void Animation::stop() { for (auto& [_, p] : playing_) p.on = false; }

bool Animation::isPlaying(const std::string& name) const {
    auto it = playing_.find(name);
    return it != playing_.end() && it->second.on;
}

void Animation::advance(float dt) {
    if (!isActiveAndEnabled()) return;
    for (auto& [_, p] : playing_) {
        if (!isActiveAndEnabled()) return;  // an event of an earlier clip hid the object
        if (!p.on) continue;
        const Clip& c = *p.clip;
        float from = p.t;
        p.t += dt * motionFactor(c);
        if (c.loop && c.length > 0) {
            if (p.t > c.length) {
                if (!fireClipEvents(c, from, c.length, gameObject(), this)) return;
                from = -1e-6f;
                p.t = std::fmod(p.t, c.length);
            }
        } else if (p.t >= c.length) {
            p.t = c.length;
            p.on = false;
        }
        sampleClip(c, p.t, gameObject());
        fireClipEvents(c, from, p.t, gameObject(), this);
    }
}

}
