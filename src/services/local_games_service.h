#pragma once
// The games service of a desktop build: there is no account to sign in to, so the
// player counts as signed in, and every achievement report is kept in memory and
// logged "achievement : <id>".
#include <map>
#include <string>
#include <vector>
#include "engine/clock.h"
#include "platform/games_service.h"

namespace kiru {

class LocalGamesService : public GamesService {
public:
    struct Report {
        std::string id;
        double progress = 0;
        DateTime time;
    };
    // The identifiers of the nine achievements (build settings).
    static const std::map<Achievement, std::string>& achievementIds();

    void authenticate(std::function<void(bool)> done) override;
    bool isSignedIn() const override { return signedIn_; }
    std::string achievementId(Achievement a) const override;
    void reportProgress(const std::string& id, double progress, std::function<void(bool)> done) override;
    void showAchievementsUI() override;

    // Signs out (tests): later reports are dropped.
    void setSignedIn(bool on) { signedIn_ = on; }
    // Every report accepted so far, oldest first.
    const std::vector<Report>& reports() const { return reports_; }
    // How many reports `id` has received.
    int count(const std::string& id) const;

private:
    bool signedIn_ = true;
    std::vector<Report> reports_;
};

}
