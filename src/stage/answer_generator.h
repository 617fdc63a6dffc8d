#pragma once
// The answer board: reads the stage's answer from the level data, re-flows it so
// that no word is split across two rows of 17 slots, and creates one slot per
// character under the board area. Space slots show empty text; letter slots "_".
#include <string>
#include <vector>
#include "engine/object.h"
#include "stage/level_data.h"

class AnswerGenerator : public kiru::Component {
public:
    // The scene's AnswerGenerator, set when its object is created.
    static inline AnswerGenerator* instance = nullptr;

    // Board layout, in board units: slot 0 sits at (baseX, baseY); slots are multX apart, rows multY.
    static constexpr float baseX = -300.0f;
    static constexpr float baseY = 20.0f;
    static constexpr float multX = 42.0f;
    static constexpr float multY = -80.0f;

    kiru::GameObject* ContentObject = nullptr;  // the board area, parent of every slot (set in the scene)
    kiru::GameObject* CharObject = nullptr;     // the template of one slot; its text shows "_" (set in the scene)
    std::string real_ANSWER;                    // the answer as read from the level data
    std::string ANSWER;                         // the answer after re-flowing: one character per slot
    std::string addSpace;                       // working value: the run of spaces one re-flow step inserted
    int letterExist = 0;                        // working value: the length of that run
    std::vector<char> answerTemp, trimmedChar, replaceChar;  // working copies while re-flowing
    std::vector<kiru::GameObject*> AnswerChars; // the slots; index = character index in ANSWER
    TextAsset asset;                            // the level data file last loaded
    float tempX = 0, tempY = 0;                 // position of the slot being placed
    int charLimitRow = 17;                      // slots per row

    void awake() override { registerInstance(instance); }

    // Builds the board for the current stage and hands slots and answer to AnswerContainer.
    void GenerateAnswer();
    // Re-flows ANSWER from row startIndex on (GenerateAnswer calls it with 0); logs "c : N"
    // per inserted space and "it's okay" when it stops early.
    void sortingAnswerText(int startIndex);
    // Adds the number of slots that show "_" to GameData.totalLetters.
    void checkTotalLetters();
    // Anchored Y of slot index: floor(index / charLimitRow) * multY + baseY.
    float GenerateY(int index) const;
    // Anchored X of slot index: (index mod charLimitRow) * multX + baseX.
    float GenerateX(int index) const;
};
