#pragma once
// GPAchievementController: unlocks the game's achievements on the games service.
// Each operation tests its own condition in the preference store, so callers call
// them unconditionally; an unlocked achievement is simply reported again.
#include "engine/object.h"

class GPAchievementController : public kiru::Component {
public:
    // The run's controller, set when its object is created.
    static inline GPAchievementController* instance = nullptr;

    void awake() override;

    void _achievement_new_player();                  // always
    void _achievement_answer_question_in_10_sec();   // "lastTimer" >= 80
    void _achievement_answer_question_in_30_sec();   // "lastTimer" >= 60
    // The three world achievements: the last stage (index 9) of worlds 0, 3 and 6 has stars.
    void _achievement_clear_world_1();
    void _achievement_clear_world_2();
    void _achievement_clear_world_3();
    void _achievement_first_use_power_up();          // "UsingPowerUp" == 1
    void _achievement_collect_30_star();             // "starCurrency" >= 30
    void _achievement_collect_60_star();             // "starCurrency" >= 60
};
