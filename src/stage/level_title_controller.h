#pragma once
// Shows the stage number ("StageText") on the game screen.
#include "engine/engine.h"

namespace kiru {
class Text;
}

class LevelTitleController : public kiru::Component {
public:
    // The scene's stage title, set when its object is created.
    static inline LevelTitleController* instance = nullptr;
    kiru::Text* Text_Level = nullptr;  // the stage number display

    // Registers and shows the value of "StageText".
    void awake() override;
};
