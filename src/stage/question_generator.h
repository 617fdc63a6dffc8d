#pragma once
// The game scene's question: loads the clue of the stage the player chose from the
// level data of the active mode, shows it in the question text area and breaks it
// into lines of about 22 characters.
#include <string>
#include "engine/object.h"
#include "stage/level_data.h"

namespace kiru {
class Text;
}

class QuestionGenerator : public kiru::Component {
public:
    // The scene's QuestionGenerator, set when its object is created.
    static inline QuestionGenerator* instance = nullptr;

    std::string QUESTION;                     // the question as read from the level data
    std::u32string questionTemp;              // the shown text while lines are broken, one entry per character
    static constexpr int charLimitRow = 22;   // line width for breaking
    kiru::Text* Text_Question = nullptr;      // the question text area (set in the scene)
    TextAsset asset;                          // the level data file last loaded

    void awake() override { registerInstance(instance); }

    // Loads the current stage's question and shows it. A missing world, stage or question
    // is logged and leaves the question empty.
    void GenerateQuestion();
    // Breaks the shown question into lines: the first space at or after every 22nd
    // character becomes a line break; a row whose scan runs off the end logs "it's okay".
    void validatingNextRow();
};
