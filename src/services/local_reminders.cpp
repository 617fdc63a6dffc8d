#include "services/local_reminders.h"
#include <cmath>
#include <nlohmann/json.hpp>
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/kept_file.h"
#include "engine/log.h"
#include "engine/toast.h"

namespace kiru {

namespace {
constexpr const char* kFormat = "kiru-reminders-1";
constexpr double kMaxSeconds = 366.0 * 24 * 3600;  // no reminder lies further ahead than a year

std::string capped(const std::string& s, size_t n = 200) { return s.size() > n ? s.substr(0, n) : s; }
double seconds(double s) { return std::isfinite(s) ? std::clamp(s, 0.0, kMaxSeconds) : 0.0; }
}

LocalReminders::LocalReminders(Engine& engine, const std::string& dir) : engine_(engine) {
    if (!dir.empty()) path_ = dir + "/" + kFileName;
    load();
}

void LocalReminders::load() {
    if (path_.empty()) return;
    nlohmann::json reminders;
    const KeptFileRead got =
        readKeptFile(path_, {"reminders", kFormat, "reminders", nlohmann::json::value_t::object}, reminders);
    if (got == KeptFileRead::NotUsed) path_.clear();
    if (got != KeptFileRead::Read) return;
    const nlohmann::json* list = &reminders;
    for (auto& item : list->items()) {
        // Named, not a structured binding: the lambdas below capture it (clang 14 cannot).
        const std::string& kind = item.key();
        const auto& e = item.value();
        if (kept_.size() >= kMaxKinds || !e.is_object()) continue;
        auto str = [&](const char* k) {
            auto it = e.find(k);
            return it != e.end() && it->is_string() ? capped(it->get<std::string>()) : std::string();
        };
        auto num = [&](const char* k) {
            auto it = e.find(k);
            return it != e.end() && it->is_number() ? it->get<double>() : 0.0;
        };
        auto due = DateTime::parse(str("due"));
        if (!due) continue;
        Kept k;
        k.due = *due;
        k.reminder.kind = capped(kind, 40);
        k.reminder.id = int(std::clamp(num("id"), -1e9, 1e9));
        k.reminder.repeatSeconds = seconds(num("repeat"));
        k.reminder.title = str("title");
        k.reminder.text = str("text");
        k.reminder.bigIcon = str("bigIcon");
        k.reminder.smallIcon = str("smallIcon");
        kept_[k.reminder.kind] = k;
    }
    written_ = serialise();
}

std::string LocalReminders::serialise() const {
    nlohmann::json list = nlohmann::json::object();
    for (const auto& [kind, k] : kept_) {
        const Reminder& r = k.reminder;
        list[kind] = {{"id", r.id},           {"due", k.due.format()},   {"repeat", r.repeatSeconds},
                      {"title", r.title},     {"text", r.text},          {"bigIcon", r.bigIcon},
                      {"smallIcon", r.smallIcon}};
    }
    return nlohmann::json({{"format", kFormat}, {"reminders", list}}).dump(1) + "\n";
}

void LocalReminders::save() {
    const std::string text = serialise();
    if (text == written_) return;
    written_ = text;
    if (path_.empty()) return;
    std::string error;
    if (!writeFileAtomic(path_, text, error)) Log::write("reminders : cannot write", error);
}

void LocalReminders::schedule(const Reminder& r) {
    if (r.kind.empty()) return;
    if (!kept_.count(r.kind) && kept_.size() >= kMaxKinds) return;
    Kept k;
    k.reminder = r;
    k.reminder.title = capped(r.title);
    k.reminder.text = capped(r.text);
    k.reminder.delaySeconds = seconds(r.delaySeconds);
    k.reminder.repeatSeconds = seconds(r.repeatSeconds);
    // Whole seconds, as the stored time holds them.
    k.due = engine_.now().plusSeconds(std::floor(k.reminder.delaySeconds));
    k.due.second = std::floor(k.due.second);
    kept_[r.kind] = k;
    save();
}

void LocalReminders::cancel(int id) {
    for (auto it = kept_.begin(); it != kept_.end();)
        it = it->second.reminder.id == id ? kept_.erase(it) : std::next(it);
    save();
}

void LocalReminders::poll() {
    const DateTime now = engine_.now();
    bool changed = false;
    for (auto it = kept_.begin(); it != kept_.end();) {
        Kept& k = it->second;
        if (now < k.due) {
            ++it;
            continue;
        }
        Toast::post(k.reminder.title, k.reminder.text, "reminder");
        changed = true;
        if (k.reminder.repeatSeconds >= 1) {
            // The next time after now: reminders missed while the game was away come once.
            const double behind = now.toSeconds() - k.due.toSeconds();
            k.due = k.due.plusSeconds((std::floor(behind / k.reminder.repeatSeconds) + 1) * k.reminder.repeatSeconds);
            ++it;
        } else {
            it = kept_.erase(it);
        }
    }
    if (changed) save();
}

}
