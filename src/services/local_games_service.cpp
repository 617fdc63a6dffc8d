#include "services/local_games_service.h"
#include <algorithm>
#include "engine/engine.h"
#include "engine/log.h"

namespace kiru {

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

void LocalGamesService::authenticate(std::function<void(bool)> done) {
    signedIn_ = true;
    Log::write("games service", "signed in");
    if (done) done(true);
}

std::string LocalGamesService::achievementId(Achievement a) const {
    auto it = achievementIds().find(a);
    return it == achievementIds().end() ? std::string() : it->second;
}

void LocalGamesService::reportProgress(const std::string& id, double progress, std::function<void(bool)> done) {
    if (!signedIn_ || id.empty()) {
        if (done) done(false);
        return;
    }
    Engine* e = Engine::current();
    reports_.push_back({id, progress, e ? e->now() : DateTime::systemLocalNow()});
    Log::write("achievement", id);
    if (done) done(true);
}

void LocalGamesService::showAchievementsUI() {
    Log::write("games service", "achievements shown (" + std::to_string(reports_.size()) + " reports)");
}

int LocalGamesService::count(const std::string& id) const {
    return int(std::count_if(reports_.begin(), reports_.end(), [&](const Report& r) { return r.id == id; }));
}

}
