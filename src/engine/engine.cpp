#include "engine/engine.h"
#include <algorithm>
#include <chrono>
#include <cmath>
#include "engine/animator.h"
#include "engine/log.h"
#include "engine/scene_loader.h"
#include "engine/ui.h"

namespace kiru {

namespace {
Engine* gCurrent = nullptr;
}

// ---------------------------------------------------------------- Component

Component::~Component() = default;

Engine& Component::engine() const { return object_->engine(); }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (object_ && awoken_) object_->engine().componentEnableChanged(this, on);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && object_ && !object_->destroyed() && object_->activeInHierarchy();
}

void Component::startRoutine(const std::string& name, Routine r) {
    Engine& e = engine();
    e.routines().start(this, name, std::move(r), e.time(), e.frameCount());
}
void Component::stopRoutine(const std::string& name) { engine().routines().stop(this, name); }
void Component::stopAllRoutines() { engine().routines().stopAll(this); }
size_t Component::routineCount(const std::string& name) const { return engine().routines().count(this, name); }

// ---------------------------------------------------------------- GameObject

GameObject::GameObject(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}
GameObject::~GameObject() = default;

void GameObject::attach(std::unique_ptr<Component> c, const std::string& typeName) {
    c->object_ = this;
    c->typeName_ = typeName;
    components_.push_back(std::move(c));
    found_.clear();
}

Component* GameObject::getByType(const std::string& typeName) const {
    for (auto& c : components_)
        if (c->typeName() == typeName) return c.get();
    return nullptr;
}

void GameObject::setParent(GameObject* p) {
    if (p == parent_) return;
    bool wasActive = activeInHierarchy();
    auto& list = parent_ ? parent_->children_ : engine_->roots_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    parent_ = p;
    (p ? p->children_ : engine_->roots_).push_back(this);
    propagateActive(wasActive);
}

GameObject* GameObject::child(const std::string& path) const {
    const GameObject* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part == "..") cur = cur->parent_;
        else if (!part.empty() && part != ".") {
            const GameObject* next = nullptr;
            for (auto* ch : cur->children_)
                if (!ch->destroyed_ && ch->name_ == part) { next = ch; break; }
            cur = next;
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<GameObject*>(cur);
}

std::string GameObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

void GameObject::propagateActive(bool wasActive) {
    bool now = activeInHierarchy();
    if (now == wasActive) return;
    // Collect the subtree first: callbacks may re-arrange it.
    std::vector<GameObject*> subtree;
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        subtree.push_back(o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
            if ((*it)->active_) stack.push_back(*it);
    }
    for (auto* o : subtree)
        if (!o->destroyed_ && o->activeInHierarchy() == now) engine_->onActiveChanged(o, now);
}

void GameObject::setActive(bool on) {
    if (active_ == on) return;
    bool wasActive = activeInHierarchy();
    active_ = on;
    propagateActive(wasActive);
}

Vec2 GameObject::ownScale() const {
    if (fit != Fit::Cover && fit != Fit::Width) return scale;
    const Vec2 c = engine_->canvasSize();
    const float f = fit == Fit::Width ? c.x / kCanvasWidth : std::fmax(c.x / kCanvasWidth, c.y / kCanvasHeight);
    return {scale.x * f, scale.y * f};
}

Vec2 GameObject::stretch() const {
    if (fit != Fit::Stretch) return {1, 1};
    const Vec2 c = engine_->canvasSize();
    return {c.x / kCanvasWidth, c.y / kCanvasHeight};
}

Vec2 GameObject::worldScale() const {
    Vec2 s = ownScale();
    for (const GameObject* p = parent_; p; p = p->parent_) {
        Vec2 ps = p->ownScale();
        s.x *= ps.x;
        s.y *= ps.y;
    }
    return s;
}

float GameObject::worldRotation() const {
    float r = rotation;
    for (const GameObject* p = parent_; p; p = p->parent_) r += p->rotation;
    return r;
}

float GameObject::worldAlpha() const {
    float a = alpha;
    for (const GameObject* p = parent_; p; p = p->parent_) a *= p->alpha;
    return a;
}

Vec2 GameObject::worldPos() const {
    // An anchored object keeps its place from its edge as the canvas grows.
    Vec2 at = pos;
    if (anchor.x != 0 || anchor.y != 0) {
        const Vec2 c = engine_->canvasSize();
        at = at + Vec2{anchor.x * (c.x - kCanvasWidth) / 2, anchor.y * (c.y - kCanvasHeight) / 2};
    }
    if (!parent_) return at;
    Vec2 ps = parent_->worldScale();
    float r = parent_->worldRotation() * float(M_PI) / 180.f;
    Vec2 local{at.x * ps.x, at.y * ps.y};
    Vec2 rotated{local.x * std::cos(r) - local.y * std::sin(r), local.x * std::sin(r) + local.y * std::cos(r)};
    return parent_->worldPos() + rotated;
}

// ---------------------------------------------------------------- Engine

Engine::Engine(VideoBackend& video, AudioBackend& audio, EngineOptions opts)
    : video_(video), audio_(audio), opts_(opts) {
    registerBuiltinComponents();
    previous_ = gCurrent;
    gCurrent = this;
    prefs_.openInMemory();
    startClock_ = DateTime::systemLocalNow();
    canvas_ = video_.canvasSize();
}

Engine::~Engine() {
    routines_.clear();
    // Destroy everything, kept objects included, with their callbacks.
    std::vector<GameObject*> all(roots_.begin(), roots_.end());
    for (auto* o : all) destroyNow(o);
    owned_.clear();
    graveyard_.clear();
    if (gCurrent == this) gCurrent = previous_;
}

Engine* Engine::current() { return gCurrent; }

void Engine::registerObject(std::unique_ptr<GameObject> o, GameObject* parent) {
    GameObject* raw = o.get();
    raw->parent_ = parent;
    (parent ? parent->children_ : roots_).push_back(raw);
    owned_.push_back(std::move(o));
}

GameObject* Engine::createObject(const std::string& name, GameObject* parent) {
    auto o = std::make_unique<GameObject>(*this, name);
    GameObject* raw = o.get();
    registerObject(std::move(o), parent);
    return raw;
}

void Engine::activate(GameObject* obj) {
    std::vector<GameObject*> objs;
    std::vector<GameObject*> stack{obj};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        objs.push_back(o);
        for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(*it);
    }
    runCreation(objs);
}

void Engine::componentFailed(Component* c, const char* hook, const char* what) {
    // Whatever a component's hook lets escape costs that component, not the game: it is
    // switched off, the failure logged, and the progress saved in case more follows.
    const GameObject* o = c->gameObject();
    Log::write("component failed", c->typeName() + " on " + (o ? o->path() : std::string("?")) + " in " + hook + " : " + what);
    c->setEnabled(false);
    prefs_.save();
}

void Engine::runCreation(const std::vector<GameObject*>& objs) {
    for (auto* o : objs)
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (!c->awoken_ && !o->destroyed_) { c->awoken_ = true; guarded(c, "awake", [c] { c->awake(); }); }
        }
    for (auto* o : objs)
        if (!o->destroyed_ && o->activeInHierarchy()) onActiveChanged(o, true);
}

void Engine::onActiveChanged(GameObject* obj, bool nowActive) {
    for (size_t i = 0; i < obj->components_.size(); ++i) {
        Component* c = obj->components_[i].get();
        if (!c->awoken_) continue;
        if (nowActive) {
            if (c->enabled_ && !c->live_) {
                c->live_ = true;
                c->onEnable();
                if (!c->started_) pendingStart_.push_back(c);
            }
        } else {
            // Hiding an object stops its routines; its components get no more updates.
            routines_.stopAll(c);
            if (c->live_) { c->live_ = false; c->onDisable(); }
        }
    }
}

void Engine::componentEnableChanged(Component* c, bool on) {
    if (!c->object_->activeInHierarchy() || c->object_->destroyed_) return;
    if (on && !c->live_) {
        c->live_ = true;
        c->onEnable();
        if (!c->started_) pendingStart_.push_back(c);
    } else if (!on && c->live_) {
        c->live_ = false;
        c->onDisable();
    }
}

void Engine::runStarts() {
    while (!pendingStart_.empty()) {
        auto batch = std::move(pendingStart_);
        pendingStart_.clear();
        for (auto* c : batch) {
            if (c->started_ || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            guarded(c, "start", [c] { c->start(); });
        }
    }
}

void Engine::collectObjects(std::vector<GameObject*>& out, bool activeOnly) const {
    std::vector<GameObject*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (o->destroyed_) continue;
        if (activeOnly && !o->active_) continue;
        out.push_back(o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
    }
}

GameObject* Engine::find(const std::string& name) const {
    std::vector<GameObject*> all;
    collectObjects(all, true);
    for (auto* o : all)
        if (o->name() == name) return o;
    return nullptr;
}

std::vector<GameObject*> Engine::findAllByName(const std::string& name) const {
    std::vector<GameObject*> all, out;
    collectObjects(all, false);
    for (auto* o : all)
        if (o->name() == name) out.push_back(o);
    return out;
}

std::vector<GameObject*> Engine::findWithTag(const std::string& tag) const {
    std::vector<GameObject*> all, out;
    collectObjects(all, true);
    for (auto* o : all)
        if (o->tag == tag) out.push_back(o);
    return out;
}

Component* Engine::findComponent(const std::string& typeName) const {
    std::vector<GameObject*> all;
    collectObjects(all, false);
    for (auto* o : all)
        if (Component* c = o->getByType(typeName)) return c;
    return nullptr;
}

GameObject* Engine::findPath(const std::string& path) const {
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (auto* r : roots_) {
        if (r->destroyed_ || r->name() != first) continue;
        if (slash == std::string::npos) return r;
        if (auto* o = r->child(path.substr(slash + 1))) return o;
    }
    return nullptr;
}

GameObject* Engine::instantiate(const GameObject* original, GameObject* parent) {
    if (!original) return nullptr;
    if (!original->definition) {
        Log::write("instantiate", "object " + original->path() + " has no description to copy");
        return nullptr;
    }
    std::string err;
    GameObject* copy = SceneLoader::instantiate(*this, original->definition, parent, original->sourceFile, err);
    if (!copy) Log::write("instantiate " + original->name(), err);
    return copy;
}

void Engine::destroy(GameObject* obj) {
    if (!obj || obj->destroyed_) return;
    if (std::find(toDestroy_.begin(), toDestroy_.end(), obj) == toDestroy_.end()) toDestroy_.push_back(obj);
}

void Engine::keepAcrossLoads(GameObject* obj) {
    if (!obj) return;
    while (obj->parent_) obj = obj->parent_;
    obj->kept_ = true;
}

void Engine::bringToFront(GameObject* root) {
    if (!root || root->parent_ || root->destroyed_) return;
    auto it = std::find(roots_.begin(), roots_.end(), root);
    if (it == roots_.end() || it + 1 == roots_.end()) return;
    roots_.erase(it);
    roots_.push_back(root);
}

void Engine::destroyNow(GameObject* obj) {
    if (obj->destroyed_) return;
    std::vector<GameObject*> kids(obj->children_.begin(), obj->children_.end());
    for (auto* k : kids) destroyNow(k);
    for (auto& c : obj->components_) {
        routines_.stopAll(c.get());
        if (c->live_) { c->live_ = false; c->onDisable(); }
        if (c->awoken_) c->onDestroy();
        for (auto& clear : c->clearers_) clear();
        pendingStart_.erase(std::remove(pendingStart_.begin(), pendingStart_.end(), c.get()), pendingStart_.end());
        if (pressed_ == c.get()) pressed_ = nullptr;
    }
    obj->destroyed_ = true;
    focus_.forget(obj);
    if (selected_ == obj) selected_ = nullptr;
    if (pressedObject_ == obj) pressedObject_ = nullptr;
    auto& list = obj->parent_ ? obj->parent_->children_ : roots_;
    list.erase(std::remove(list.begin(), list.end(), obj), list.end());
    toDestroy_.erase(std::remove(toDestroy_.begin(), toDestroy_.end(), obj), toDestroy_.end());
    auto it = std::find_if(owned_.begin(), owned_.end(), [&](auto& p) { return p.get() == obj; });
    if (it != owned_.end()) {
        // Kept until a later scene load: fields elsewhere may still point here and ask destroyed().
        graveyard_.push_back(std::move(*it));
        owned_.erase(it);
    }
}

bool Engine::loadScene(const std::string& name) {
    if (!resources_.sceneExists(name)) {
        Log::write("scene not found", name);
        return false;
    }
    pendingScene_ = name;
    return true;
}

std::shared_ptr<SceneLoad> Engine::loadSceneAsync(const std::string& name) {
    auto load = std::make_shared<SceneLoad>();
    load->scene = name;
    if (!resources_.sceneExists(name)) {
        Log::write("scene not found", name);
        load->done = true;
        return load;
    }
    pendingAsync_ = load;
    asyncFrames_ = 0;
    return load;
}

SceneLoadResult Engine::loadSceneNow(const std::string& name) {
    auto text = resources_.sceneExists(name) ? resources_.read(resources_.scenePath(name)) : std::nullopt;
    if (!text) {
        Log::write("scene not found", name);
        return {"no scene file " + resources_.scenePath(name)};
    }
    return replaceScene(name, *text);
}

void Engine::prepareScene(const std::string& name) {
    if (!video_.preparesPictures()) return;  // nothing to make ahead (no window, no workers)
    auto text = resources_.sceneExists(name) ? resources_.read(resources_.scenePath(name)) : std::nullopt;
    if (!text) return;
    std::string err;
    SceneLoader loader(*this);
    auto doc = loader.parse(resources_.scenePath(name), *text, err);
    if (!doc || !doc->is_object() || !doc->contains("objects") || !(*doc)["objects"].is_array()) return;
    // Each shown object's picture at the size it is drawn: its size, stretched to the canvas
    // or scaled with it as its fit says, times its own and its parents' scales. A guess
    // where a component moves or resizes it: the backend makes the size it rests at anyway.
    std::vector<std::pair<std::string, Vec2>> out;
    auto pair = [](const nlohmann::json& o, const char* key, Vec2 fallback) {
        auto it = o.find(key);
        if (it == o.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) return fallback;
        const float x = (*it)[0].get<float>(), y = (*it)[1].get<float>();
        return std::isfinite(x) && std::isfinite(y) && std::fabs(x) < 16384 && std::fabs(y) < 16384 ? Vec2{x, y} : fallback;
    };
    const Vec2 c = canvasSize();
    auto walk = [&](auto& self, const nlohmann::json& list, Vec2 scale, int depth) -> void {
        if (!list.is_array() || depth > 64) return;
        for (const auto& o : list) {
            if (!o.is_object()) continue;
            if (auto a = o.find("active"); a != o.end() && a->is_boolean() && !a->get<bool>()) continue;
            const std::string fit = o.contains("fit") && o["fit"].is_string() ? o["fit"].get<std::string>() : "";
            Vec2 s = pair(o, "scale", {1, 1});
            if (fit == "cover" || fit == "width") {
                const float f = fit == "width" ? c.x / kCanvasWidth : std::fmax(c.x / kCanvasWidth, c.y / kCanvasHeight);
                s = {s.x * f, s.y * f};
            }
            s = {s.x * scale.x, s.y * scale.y};
            if (auto img = o.find("image"); img != o.end() && img->is_object() && img->contains("sprite") && (*img)["sprite"].is_string()) {
                Vec2 size = pair(o, "size", {0, 0});
                if (fit == "stretch") size = {size.x * c.x / kCanvasWidth, size.y * c.y / kCanvasHeight};
                out.push_back({(*img)["sprite"].get<std::string>(), {size.x * s.x, size.y * s.y}});
            }
            if (auto ch = o.find("children"); ch != o.end()) self(self, *ch, s, depth + 1);
        }
    };
    walk(walk, (*doc)["objects"], {1, 1}, 0);
    video_.preparePictures(out);
}

SceneLoadResult Engine::replaceScene(const std::string& name, const std::string& text) {
    std::string err;
    SceneLoader loader(*this);
    auto doc = loader.parse(resources_.scenePath(name), text, err);
    // The new scene is built while the old one steps aside (out of every lookup), so that a
    // scene that fails to build leaves the previous one whole: a broken scene file is our own
    // mistake, and --check-data finds it before a player does.
    std::vector<GameObject*> before = roots_;
    std::vector<GameObject*> old;
    if (doc) {
        roots_.clear();
        for (auto* r : before) (r->kept_ ? roots_ : old).push_back(r);
        try {
            if (!loader.build(*doc, err)) roots_ = before;  // the loader has removed what it made
        } catch (const std::exception& e) {
            // A value the loader did not expect: the scene is refused like any broken file.
            err = resources_.scenePath(name) + ": " + e.what();
            roots_ = before;
        }
    }
    if (!err.empty()) {
        Log::write("scene " + name + " failed to load", err);
        return {err};
    }
    std::vector<GameObject*> fresh;  // the new roots, kept ones ("keep": true) included
    for (auto* r : roots_)
        if (std::find(before.begin(), before.end(), r) == before.end()) fresh.push_back(r);
    // The old scene goes with its callbacks before the new one wakes: neither sees the other.
    roots_ = before;
    graveyard_.clear();
    for (auto* o : old) destroyNow(o);
    roots_.insert(roots_.end(), fresh.begin(), fresh.end());
    selected_ = nullptr;
    pressed_ = nullptr;
    pressedObject_ = nullptr;
    focus_.reset();
    std::vector<GameObject*> made = loader.created();
    runCreation(made);
    activeScene_ = name;
    // However it came (a transition, a load in the background, a scene started by hand), a
    // new scene's first frame owes nothing to what the window showed before.
    video_.redrawNextWhole();
    applyDisplaySettings();
    Log::write("scene loaded", name);
    if (onSceneChanged) onSceneChanged(name);
    return {};
}

void Engine::applyPendingLoad() {
    if (pendingAsync_) {
        // Report progress for a frame, then switch: the loading bar has something to show.
        if (++asyncFrames_ >= 2) {
            auto load = pendingAsync_;
            pendingAsync_.reset();
            load->progress = 0.9f;
            load->error = loadSceneNow(load->scene).error;
            load->progress = 1;
            load->done = true;
        } else {
            pendingAsync_->progress = 0.5f;
        }
    }
    if (!pendingScene_.empty()) {
        std::string name = std::move(pendingScene_);
        pendingScene_.clear();
        loadSceneNow(name);
    }
}

bool Engine::takesInput(const GameObject* o) const {
    auto* img = o->get<Image>();
    auto* btn = o->get<Button>();
    return (img && img->enabled() && img->raycast) || (btn && btn->enabled());
}

Engine::HitShape Engine::hitShape(const GameObject* o) const {
    auto* img = o->get<Image>();
    Vec2 size = o->size;
    if ((size.x == 0 || size.y == 0) && img && !img->sprite.empty()) size = video_.spriteSize(img->sprite.name);
    const Vec2 st = o->stretch();
    const Vec2 ws = o->worldScale();
    const float r = -o->worldRotation() * float(M_PI) / 180.f;
    return {o->worldPos(), {std::fabs(size.x * st.x * ws.x) / 2, std::fabs(size.y * st.y * ws.y) / 2}, std::cos(r), std::sin(r)};
}

bool Engine::inside(const HitShape& s, Vec2 p) {
    const Vec2 d = p - s.centre;
    const Vec2 local{d.x * s.cs - d.y * s.sn, d.x * s.sn + d.y * s.cs};
    return std::fabs(local.x) <= s.half.x && std::fabs(local.y) <= s.half.y;
}

bool Engine::covers(const GameObject* o, Vec2 p) const { return inside(hitShape(o), p); }

GameObject* Engine::hitTest(Vec2 p) const {
    std::vector<GameObject*> all;
    collectObjects(all, true);
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (takesInput(*it) && covers(*it, p)) return *it;
    return nullptr;
}

std::vector<GameObject*> Engine::buttonsOnTop(const std::function<bool(const Button&)>& wanted) const {
    std::vector<GameObject*> all;
    collectObjects(all, true);
    std::vector<GameObject*> takers;
    for (auto* o : all)
        if (takesInput(o)) takers.push_back(o);
    // Each one placed once: every button's centre is tested against all of them.
    std::vector<HitShape> shapes;
    shapes.reserve(takers.size());
    for (auto* o : takers) shapes.push_back(hitShape(o));
    std::vector<GameObject*> out;
    for (size_t i = 0; i < takers.size(); ++i) {
        GameObject* o = takers[i];
        auto* b = o->get<Button>();
        if (!b || !b->enabled() || !o->activeInHierarchy() || !wanted(*b)) continue;
        const Vec2 centre = shapes[i].centre;
        GameObject* top = nullptr;
        for (size_t j = takers.size(); j-- > 0 && !top;)
            if (inside(shapes[j], centre)) top = takers[j];
        // The element on top may be a part of the button (its label, its icon).
        for (GameObject* g = top; g; g = g->parent())
            if (g->get<Button>()) {
                if (g == o) out.push_back(o);
                break;
            }
    }
    return out;
}

std::vector<GameObject*> Engine::focusCandidates() const {
    return buttonsOnTop([](const Button& b) { return b.interactable && b.focusable; });
}

bool Engine::routeKeys() {
    // A service's screen over the game takes every key, as it takes every press.
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) {
        GameObject* r = *it;
        if (r->destroyed_ || !r->active_) continue;
        for (auto& c : r->components_)
            if (auto* taker = dynamic_cast<KeyTaker*>(c.get()); taker && c->enabled() && taker->takesKeys()) {
                const auto keys = input_.keysDownOrdered();
                for (const auto& k : keys) {
                    input_.consumeKey(k);
                    taker->takeKey(k);
                }
                const std::string text = input_.typedText();
                input_.consumeText();
                if (!text.empty()) taker->takeText(text);
                return !keys.empty();
            }
    }
    if (!input_.backKey()) return false;
    // The way back of what lies on top: the last back button in drawing order that is the
    // topmost element at its own centre. One that is greyed (a spin running) does nothing,
    // and so does the key while every way back lies under something that has none.
    bool any = false;
    GameObject* top = nullptr;
    std::vector<GameObject*> all;
    collectObjects(all, true);
    for (auto* o : all)
        if (auto* b = o->get<Button>(); b && b->back && b->enabled() && o->activeInHierarchy()) any = true;
    if (!any) return false;
    auto onTop = buttonsOnTop([](const Button& b) { return b.back; });
    if (!onTop.empty()) top = onTop.back();
    input_.consumeKey("Escape");
    if (top) {
        auto* b = top->get<Button>();
        Log::write("back", top->path());
        if (b->interactable) b->click();
    }
    return true;
}

bool Engine::pointerOverUI() const { return hitTest(input_.pointerPos()) != nullptr; }

void Engine::processPointer() {
    auto buttonAt = [&](Vec2 p) -> Button* {
        for (GameObject* o = hitTest(p); o; o = o->parent()) {
            auto* b = o->get<Button>();
            if (b && b->isActiveAndEnabled()) return b;
            if (b) return nullptr;
        }
        return nullptr;
    };
    if (input_.pointerDown()) {
        Button* b = buttonAt(input_.pointerPos());
        selected_ = b ? b->gameObject() : nullptr;
        pressed_ = b;
        pressedObject_ = b ? b->gameObject() : nullptr;
        if (b && b->interactable)
            for (auto& bind : b->onDown) bind.invoke();
    }
    if (input_.pointerUp()) {
        Button* b = pressed_;
        pressed_ = nullptr;
        if (b && pressedObject_ && !pressedObject_->destroyed() && b->isActiveAndEnabled()) {
            for (auto& bind : b->onUp) bind.invoke();
            if (buttonAt(input_.pointerPos()) == b && b->interactable && b->isActiveAndEnabled()) b->click();
        }
        pressedObject_ = nullptr;
    }
}

// One frame, in the order the game's components rely on. Game time moves first, by the
// frame time capped at maxFrameTime, so a stall never makes a timer jump. Components that
// became live since the last frame start (a scene loaded at the end of the previous frame
// starts here, before any input reaches it); then this frame's input is read and the
// pointer's press, release and click bindings run. Physics steps follow at the fixed step,
// as many as game time requires (capped), then frame updates, routines, animators and their
// events. Destroys and scene loads wait until all of that is done; drawing comes after them,
// and end-of-frame routines (screenshots) last, over the drawn frame.
void Engine::frame(double dt) {
    if (!(dt >= 0) || background_) dt = 0;
    dt = std::min(dt, opts_.maxFrameTime);
    dt_ = dt;
    ++frame_;
    time_ += dt;

    for (auto& poll : pollers_) poll();
    canvas_ = video_.canvasSize();
    input_.beginFrame();
    runStarts();
    processPointer();
    focus_.handleInput(*this);
    routeKeys();

    auto live = [](Component* c) { return c->started_ && c->isActiveAndEnabled(); };
    auto snapshot = [&] {
        std::vector<GameObject*> objs;
        collectObjects(objs, true);
        std::vector<Component*> comps;
        for (auto* o : objs)
            for (auto& c : o->components_) comps.push_back(c.get());
        return comps;
    };

    runStarts();
    accumulator_ += dt;
    int steps = 0;
    while (accumulator_ + 1e-9 >= opts_.fixedStep && steps < opts_.maxStepsPerFrame) {
        for (auto* c : snapshot())
            if (live(c)) guarded(c, "fixedUpdate", [c] { c->fixedUpdate(); });
        accumulator_ -= opts_.fixedStep;
        ++steps;
        runStarts();
    }
    if (steps == opts_.maxStepsPerFrame) accumulator_ = std::min(accumulator_, opts_.fixedStep);

    runStarts();
    for (auto* c : snapshot())
        if (live(c)) guarded(c, "update", [c] { c->update(); });

    routines_.resumeFrame(time_, frame_);

    for (auto* c : snapshot()) {
        if (!c->isActiveAndEnabled()) continue;
        if (auto* a = dynamic_cast<Animator*>(c)) guarded(c, "animator", [a, dt] { a->advance(float(dt)); });
        else if (auto* an = dynamic_cast<Animation*>(c)) guarded(c, "animation", [an, dt] { an->advance(float(dt)); });
    }

    while (!toDestroy_.empty()) destroyNow(toDestroy_.front());
    applyPendingLoad();

    focus_.refresh(*this);
    // In the background nothing is drawn (a phone's app must not touch its GPU there).
    if (drawEnabled && !background_) video_.draw(buildDrawList(), clearColor);
    routines_.resumeEndOfFrame(time_, frame_);
}

void Engine::drawObject(const GameObject* o, std::vector<DrawCommand>& out) const {
    float alpha = o->worldAlpha();
    if (alpha <= 0.001f) return;
    Vec2 ws = o->worldScale();
    Vec2 c = o->worldPos();
    float rot = o->worldRotation();
    if (auto* img = o->get<Image>(); img && img->enabled() && !img->sprite.empty()) {
        Vec2 size = o->size;
        if (size.x == 0 || size.y == 0) size = video_.spriteSize(img->sprite.name);
        const Vec2 st = o->stretch();
        size = {size.x * st.x, size.y * st.y};
        DrawCommand d;
        d.kind = DrawCommand::Image;
        d.sprite = pictureFor(img->sprite.name);
        d.center = c;
        d.size = {size.x * ws.x, size.y * ws.y};
        d.rotation = rot;
        d.color = img->color;
        d.color.a *= alpha;
        d.fill = img->fill();
        d.fillAmount = img->fillAmount;
        d.fillClockwise = img->fillClockwise;
        out.push_back(std::move(d));
    }
    if (auto* t = o->get<Text>(); t && t->enabled() && !t->text.empty()) {
        DrawCommand d;
        d.kind = DrawCommand::Text;
        d.text = t->text;
        d.font = t->font;
        d.fontSize = t->fontSize * std::fabs(ws.y);
        d.center = c;
        d.size = {o->size.x * ws.x, o->size.y * ws.y};
        d.rotation = rot;
        d.color = t->color;
        d.color.a *= alpha;
        d.align = t->align == "left" ? -1 : (t->align == "right" ? 1 : 0);
        d.wrapWidth = std::fabs(d.size.x);
        out.push_back(std::move(d));
    }
}

std::vector<DrawCommand> Engine::buildDrawList() const {
    std::vector<GameObject*> all;
    collectObjects(all, true);
    std::vector<DrawCommand> out;
    out.reserve(all.size());
    for (auto* o : all) {
        size_t first = out.size();
        drawObject(o, out);
        // The nearest cached ancestor (or the object itself) names the layer group.
        for (const GameObject* g = o; g; g = g->parent())
            if (g->cacheLayer) {
                uintptr_t id = reinterpret_cast<uintptr_t>(g);
                if (!g->cacheName.empty())
                    id = std::hash<std::string>{}(g->cacheName) ^ (reinterpret_cast<uintptr_t>(g->parent()) * 31 + 7);
                for (size_t i = first; i < out.size(); ++i) {
                    out[i].cacheGroup = id;
                    out[i].cacheOpaque = g->cacheLayer == 2;
                }
                break;
            }
    }
    // The focus ring goes over everything: its button is the topmost element at its centre.
    DrawCommand ring;
    if (focus_.ringCommand(*this, ring)) out.push_back(std::move(ring));
    return out;
}

const std::string& Engine::pictureFor(const std::string& name) const {
    const bool english = pictureLanguage_ == "en";
    if (!colourBlindSafe_ && !english) return name;
    auto it = pictureVariants_.find(name);
    if (it != pictureVariants_.end()) return it->second;
    std::string base = english && video_.hasSprite(name + "_en") ? name + "_en" : name;
    if (colourBlindSafe_ && video_.hasSprite(base + "_cb")) base += "_cb";
    else if (colourBlindSafe_ && base != name && video_.hasSprite(name + "_cb")) base = name + "_cb";
    return pictureVariants_.emplace(name, std::move(base)).first->second;
}

void Engine::appEvent(AppEvent e) {
    switch (e) {
        case AppEvent::Background:
            if (background_) return;
            background_ = true;
            prefs_.save();
            audio_.pauseAll(true);
            Log::write("app", "background: the store is saved, the game holds");
            break;
        case AppEvent::Foreground:
            if (!background_) return;
            background_ = false;
            Log::write("app", "foreground: the game goes on");
            break;
        case AppEvent::LowMemory:
            video_.dropCaches();
            Log::write("app", "low memory: the pictures, texts and layers are let go");
            break;
        case AppEvent::RenderReset:
            video_.remakeTextures();
            Log::write("app", "render reset: every texture is made again");
            break;
        case AppEvent::Terminating:
            prefs_.save();
            Log::write("app", "terminating: the store is saved");
            break;
    }
    resources_.port().lifeEvent(e);
}

void Engine::useWallClock(std::function<double()> wallSeconds) {
    DateTime at = now();
    // The system clock, as the device's own clock reads: it runs on while the process is
    // stopped and while the machine sleeps.
    if (!wallSeconds)
        wallSeconds = [] { return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count(); };
    wallSeconds_ = std::move(wallSeconds);
    wallStart_ = wallSeconds_();
    setClock(at);
}

void Engine::applyDisplaySettings() {
    pictureVariants_.clear();
    pictureLanguage_ = strings_.language();
    colourBlindSafe_ = prefs_.getInt(kKeyColourBlindSafe, 0) == 1;
    Animator::reducedMotion() = prefs_.getInt(kKeyReducedMotion, 0) == 1;
}

void Engine::refreshTexts() {
    // Pictures with drawn words follow the language too.
    pictureVariants_.clear();
    pictureLanguage_ = strings_.language();
    std::vector<GameObject*> all;
    collectObjects(all, false);
    for (auto* o : all)
        for (auto& c : o->components_)
            if (auto* t = dynamic_cast<Text*>(c.get()); t && !t->key.empty()) t->text = strings_.get(t->key);
}

bool Engine::screenshot(const std::string& path) { return video_.screenshot(path); }

void Engine::applicationQuit() {
    std::vector<GameObject*> all;
    collectObjects(all, false);
    for (auto* o : all)
        for (auto& c : o->components_)
            if (c->awoken_) c->onApplicationQuit();
}

}
