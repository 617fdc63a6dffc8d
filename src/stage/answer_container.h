#pragma once
// The answer on the board: applies key presses to the slots and keeps the letter
// counter, then checks a submitted answer position by position and judges it
// right, almost right (at least 80 % of the positions) or wrong.
#include <string>
#include <vector>
#include "engine/object.h"
#include "engine/registry.h"
#include "state/game_data.h"

namespace kiru {
class Animator;
class AudioSource;
class Text;
}
class StarController;

class AnswerContainer : public kiru::Component {
public:
    // The scene's AnswerContainer, set when its object is created.
    static inline AnswerContainer* instance = nullptr;

    StarController* timer = nullptr;            // the stage timer (set in the scene)
    kiru::GameObject* transition = nullptr;     // the scene transition (set in the scene)
    std::string CorrectAnswer;                  // the re-flowed answer; one character per slot
    std::string UserAnswer;                     // the player's answer read from the slots; empty between checks
    int CursorIndex = 0;                        // the cursor's slot taken at the start of each key press
    int currentStage = 0;                       // the stage number ("StageText") when the answer was right
    int currentWorld = 0;                       // the world index when the answer was right
    std::string StarDataPrefKey;                // the stars key built for the next stage
    kiru::Animator* ANIM_BubbleResult = nullptr;// the result bubble's animation (set in the scene)
    std::vector<kiru::Text*> ANSWER_CHARS;      // the slots' texts, index = slot index
    kiru::AudioSource* sfxGame = nullptr;       // references only: sounds play on the named channels
    kiru::AudioSource* sfxGame2 = nullptr;
    kiru::AudioClip charTalkBad;                // the character's voice after a wrong or almost-right attempt
    kiru::AudioClip charTalkGood;               // ... after a right answer
    kiru::AudioClip hooray;                     // the cheer after a right answer
    ResultType result = ResultType::TIMESUP;    // outcome of the last check

    void awake() override { registerInstance(instance); }

    // Stores the text display of every slot, in slot order.
    void SetAnswerChars(const std::vector<kiru::GameObject*>& slots);
    // One key press: a letter with FORWARD, or "_" with BACKWARD (erase).
    void UpdateAnswer(std::string Value, CursorMoveType type);
    // letterChecked = the letter slots that hold a letter (capped at totalLetters).
    void countLetters();

    // Reads the slots, compares them with CorrectAnswer and runs one of the three outcomes.
    void CheckAnswer();
    // The ratio of matching positions of `user` against `correct` (single precision).
    static float matchRatio(const std::string& user, const std::string& correct);
    void wrongResult();
    void almostResult();
    void correctResult();

private:
    // A wrong or almost-right answer: a star lost, the character's reaction, the bubble's text.
    void missedResult(ResultType type, const char* animTrigger, const char* bubbleKey);
};
