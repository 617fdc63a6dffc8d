#include "services/local_games_service.h"
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/kept_file.h"
#include "engine/log.h"
#include "engine/overlay.h"
#include "engine/strings.h"
#include "engine/toast.h"
#include "engine/ui.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace kiru {

namespace {
constexpr const char* kFormat = "kiru-achievements-1";

// What the screen shows of each achievement: its medal and its name in the string table.
struct Look {
    Achievement achievement;
    const char* medal;
    const char* name;
};
constexpr Look kLooks[] = {
    {Achievement::NewPlayer, "ach_new_player", "achievements.new_player"},
    {Achievement::AnswerQuestionIn10Sec, "ach_answer_10s", "achievements.answer_10_sec"},
    {Achievement::AnswerQuestionIn30Sec, "ach_answer_30s", "achievements.answer_30_sec"},
    {Achievement::ClearWorld1, "ach_clear_world1", "achievements.clear_world_1"},
    {Achievement::ClearWorld2, "ach_clear_world2", "achievements.clear_world_2"},
    {Achievement::ClearWorld3, "ach_clear_world3", "achievements.clear_world_3"},
    {Achievement::FirstUsePowerUp, "ach_first_powerup", "achievements.first_power_up"},
    {Achievement::Collect30Star, "ach_collect_30", "achievements.collect_30_star"},
    {Achievement::Collect60Star, "ach_collect_60", "achievements.collect_60_star"},
};

bool knownId(const std::string& id) {
    for (auto& [a, known] : LocalGamesService::achievementIds())
        if (known == id) return true;
    return false;
}

double engineTime() {
    Engine* e = Engine::current();
    return e ? e->time() : 0;
}

const Color kInk{0.17f, 0.2f, 0.35f, 1};
const Color kWhite{1, 1, 1, 1};
const Color kMuted{0.42f, 0.38f, 0.36f, 1};
}  // namespace

const std::map<Achievement, std::string>& LocalGamesService::achievementIds() {
    // Identifiers in the service's own 18-character form, issued for this build.
    static const std::map<Achievement, std::string> ids = {
        {Achievement::NewPlayer, "CgkIkiruAch0000001"},
        {Achievement::AnswerQuestionIn10Sec, "CgkIkiruAch0000002"},
        {Achievement::AnswerQuestionIn30Sec, "CgkIkiruAch0000003"},
        {Achievement::ClearWorld1, "CgkIkiruAch0000004"},
        {Achievement::ClearWorld2, "CgkIkiruAch0000005"},
        {Achievement::ClearWorld3, "CgkIkiruAch0000006"},
        {Achievement::FirstUsePowerUp, "CgkIkiruAch0000007"},
        {Achievement::Collect30Star, "CgkIkiruAch0000008"},
        {Achievement::Collect60Star, "CgkIkiruAch0000009"},
    };
    return ids;
}

LocalGamesService::LocalGamesService() = default;
LocalGamesService::~LocalGamesService() = default;
LocalGamesService::LocalGamesService(LocalGamesService&&) noexcept = default;
LocalGamesService& LocalGamesService::operator=(LocalGamesService&&) noexcept = default;

// ---------------------------------------------------------------- sign-in

void LocalGamesService::authenticate(std::function<void(bool)> done) {
    if (signInDelay_ <= 0) {
        signedIn_ = signInWorks_;
        Log::write("games service", signedIn_ ? "signed in" : "sign-in failed");
        if (done) done(signedIn_);
        return;
    }
    pending_.push_back({engineTime() + signInDelay_, std::move(done)});
}

void LocalGamesService::poll() {
    if (pending_.empty()) return;
    const double now = engineTime();
    std::vector<std::function<void(bool)>> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->due <= now) {
            due.push_back(std::move(it->done));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& done : due) {
        signedIn_ = signInWorks_;
        Log::write("games service", signedIn_ ? "signed in" : "sign-in failed");
        if (done) done(signedIn_);
    }
}

// ---------------------------------------------------------------- reports

std::string LocalGamesService::achievementId(Achievement a) const {
    auto it = achievementIds().find(a);
    return it == achievementIds().end() ? std::string() : it->second;
}

void LocalGamesService::reportProgress(const std::string& id, double progress, std::function<void(bool)> done) {
    if (!signedIn_ || !knownId(id) || !std::isfinite(progress)) {
        if (done) done(false);
        return;
    }
    progress = std::clamp(progress, 0.0, 100.0);
    Engine* e = Engine::current();
    const DateTime now = e ? e->now() : DateTime::systemLocalNow();
    reports_.push_back({id, progress, now});
    if (reports_.size() > kRecentReports) reports_.erase(reports_.begin());
    ++counts_[id];

    // An achievement is reported again and again (one of them every frame of a stage):
    // only a report that moves it on is logged and written.
    Kept& k = kept_[id];
    if (progress > k.progress) {
        k.progress = progress;
        if (progress >= 100 && k.unlocked.empty()) {
            k.unlocked = now.format();
            // As a phone's service does: a short notice with the achievement's name, once.
            for (auto& [a, known] : achievementIds())
                if (known == id)
                    for (const Look& l : kLooks)
                        if (l.achievement == a) Toast::post(tr("toast.achievement"), tr(l.name), "achievement unlocked");
        }
        Log::write("achievement", id);
        save();
    }
    if (done) done(true);
}

int LocalGamesService::count(const std::string& id) const {
    auto it = counts_.find(id);
    return it == counts_.end() ? 0 : it->second;
}

bool LocalGamesService::isUnlocked(Achievement a) const {
    auto it = kept_.find(achievementId(a));
    return it != kept_.end() && it->second.progress >= 100;
}

// ---------------------------------------------------------------- the kept file

void LocalGamesService::open(const std::string& dir) {
    path_ = dir.empty() ? std::string() : (fs::path(dir) / kFileName).string();
    saving_ = !path_.empty();
    kept_.clear();
    if (!path_.empty()) load();
}

void LocalGamesService::load() {
    json achievements;
    const KeptFileRead got = readKeptFile(
        path_, {"achievements", kFormat, "achievements", json::value_t::object, kMaxFileBytes, "not kept this run"},
        achievements);
    // Unreadable, or damaged and not moved aside: this run's are kept in memory only.
    if (got == KeptFileRead::NotUsed) saving_ = false;
    if (got != KeptFileRead::Read) return;
    const json* list = &achievements;
    int dropped = 0;
    for (auto& [id, entry] : list->items()) {
        auto p = entry.is_object() ? entry.find("progress") : entry.end();
        if (!knownId(id) || p == entry.end() || !p->is_number()) { ++dropped; continue; }
        const double progress = p->get<double>();
        if (!std::isfinite(progress) || progress < 0 || progress > 100) { ++dropped; continue; }
        Kept k;
        k.progress = progress;
        if (progress >= 100) {
            auto u = entry.find("unlocked");
            // A time that does not read back is simply not known.
            if (u != entry.end() && u->is_string()) {
                if (auto t = DateTime::parse(u->get<std::string>())) k.unlocked = t->format();
            }
        }
        kept_[id] = k;
    }
    if (dropped) Log::write("achievements : entries not understood, left out", std::to_string(dropped));
}

bool LocalGamesService::save() {
    if (!saving_) return true;
    json doc;
    doc["format"] = kFormat;
    doc["achievements"] = json::object();
    for (auto& [id, k] : kept_) {
        json entry = {{"progress", k.progress}};
        if (!k.unlocked.empty()) entry["unlocked"] = k.unlocked;
        doc["achievements"][id] = entry;
    }
    std::string error;
    std::error_code ec;
    fs::create_directories(fs::path(path_).parent_path(), ec);
    if (!writeFileAtomic(path_, doc.dump(1) + "\n", error)) {
        Log::write("achievements : cannot write", error);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- the achievement screen

void LocalGamesService::showAchievementsUI() {
    Engine* e = Engine::current();
    if (!e) return;
    if (!screen_ || !screen_->alive() || &screen_->engine() != e) {
        screen_ = std::make_unique<Overlay>(*e, "AchievementsScreen");
        screen_->onKey([this](const std::string& key) {
            if (key == "Escape" || key == "Return") closeAchievementsUI();
        });
    }
    buildScreen();
    screen_->show();
    int unlocked = 0;
    for (const Look& l : kLooks) unlocked += isUnlocked(l.achievement);
    Log::write("games service", "achievements shown (" + std::to_string(unlocked) + " of 9 unlocked)");
}

void LocalGamesService::closeAchievementsUI() {
    if (!screen_ || !screen_->shown()) return;
    screen_->hide();
    Log::write("games service", "achievements closed");
}

bool LocalGamesService::achievementsUIShown() const { return screen_ && screen_->shown(); }

void LocalGamesService::buildScreen() {
    Overlay& o = *screen_;
    o.clear();
    GameObject* panel = o.image("Panel", nullptr, {0, -10}, {880, 640}, "achievements_panel");
    o.text("Title", panel, {0, 274}, {380, 50}, "achievements.title", 34, kWhite);
    const float xs[] = {-256, 0, 256};
    const float ys[] = {153, -15, -183};
    for (int i = 0; i < 9; ++i) {
        const Look& l = kLooks[i];
        const bool on = isUnlocked(l.achievement);
        GameObject* cell = o.image(std::string("Achievement") + std::to_string(i + 1), panel, {xs[i % 3], ys[i / 3]},
                                   {248, 156}, "");
        o.image("Medal", cell, {-60, 0}, {112, 112}, std::string(l.medal) + (on ? "" : "_locked"));
        o.text("Name", cell, {64, 18}, {120, 90}, l.name, 21, on ? kInk : kMuted);
        o.text("State", cell, {64, -50}, {120, 30}, on ? "achievements.unlocked" : "achievements.locked", 18,
               on ? Color{0.1f, 0.5f, 0.33f, 1} : kMuted);
    }
    // Below the panel, on the dim: the panel's border has no room for a line.
    if (!signedIn_) o.text("SignedOut", panel, {0, -333}, {860, 28}, "achievements.signed_out", 21, kWhite);
    GameObject* close = o.button("CloseButton", panel, {412, 262}, {96, 96}, "btn_round", [this] { closeAchievementsUI(); });
    o.image("Icon", close, {0, 4}, {56, 56}, "icon_close");
}

}
