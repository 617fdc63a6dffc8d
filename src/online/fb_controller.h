#pragma once
// Facebook login and sharing (stand-in until it is built): a share only logs.
#include <string>
#include "engine/object.h"

class FBController : public kiru::Component {
public:
    // The run's Facebook client, set when its object is created.
    static inline FBController* instance = nullptr;

    void awake() override { registerInstance(instance); }
    // Shares a result: stars 0 to 3, the world's name, the 0-based stage (the stand-in only logs).
    void ShareScore(int star, const std::string& world, int stage);
};
