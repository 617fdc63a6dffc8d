#pragma once
// AppsFlyerController: the game's one analytics hook. Scenes call _trackRichEvent at
// fixed points with fixed values; the hook sends and stores nothing.
#include <string>
#include "engine/object.h"

class AppsFlyerController : public kiru::Component {
public:
    // The run's controller, set when its object is created.
    static inline AppsFlyerController* instance = nullptr;

    void awake() override;
    void _trackRichEvent(const std::string& keyEvent, const std::string& valueEvent, const std::string& eventName);
};
