#pragma once
// The answer board's re-flow. The board shows 17 slots a row; a word that would
// straddle a row end is pushed to the start of the next row by widening the
// space before it, and a space that would open a row is dropped, so no word is
// ever split across two rows.
#include <string>
#include <vector>

// Slots in one row of the answer board.
inline constexpr int AnswerBoardRow = 17;

// What one re-flow did.
struct AnswerLayout {
    std::string text;               // the laid-out answer: one character per board slot
    std::vector<std::string> log;   // the lines the board writes: "c : N" per inserted space, "it's okay" on an early stop
    bool stoppedEarly = false;      // it ran past the end of the text, or found no space before a straddling word
};

// Re-flows `answer` from row `startIndex` on, writing nothing to the log (the level data check uses this).
AnswerLayout layoutAnswerText(const std::string& answer, int startIndex = 0, int rowWidth = AnswerBoardRow);

// Re-flows `answer` as the answer board does when it is built (with startIndex 0), writes the
// re-flow's log lines to the engine's log and returns the laid-out text.
std::string sortAnswerText(const std::string& answer, int startIndex = 0, int rowWidth = AnswerBoardRow);
