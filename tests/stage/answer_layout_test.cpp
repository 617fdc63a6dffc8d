// The answer board's re-flow: words never straddle the end of a 17-slot row.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "engine/log.h"
#include "stage/answer_layout.h"

namespace {

using Lines = std::vector<std::string>;

struct ReflowCase {
    const char* name;
    std::string answer;
    std::string laidOut;
    Lines log;
};

const Lines kOkay{"it's okay"};

// Row ends are examined at 17, 34, ... up to one past the rows the answer fills, so the
// last one nearly always falls past the end of the text and the board logs "it's okay".
const ReflowCase kCases[] = {
    {"StraddlingWordStartsTheSecondRow", "SELAMAT PAGI INDONESIA RAYA", "SELAMAT PAGI     INDONESIA RAYA",
     {"c : 0", "c : 1", "c : 2", "c : 3", "c : 4", "it's okay"}},
    {"SpaceOpeningTheSecondRowIsDropped", "ABCDEFGHIJKLMNOPQ XYZ", "ABCDEFGHIJKLMNOPQXYZ", kOkay},
    {"SpaceJustBeforeTheRowEndChangesNothing", "ABCDEFGHIJKLMNOP QRS", "ABCDEFGHIJKLMNOP QRS", kOkay},
    {"WordLongerThanARowIsLeftToWrap", "ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST", kOkay},
    {"OneRowIsUnchanged", "KERAK TELOR", "KERAK TELOR", kOkay},
    // Padding the second word moves the third past row end 34, which is then padded too.
    {"EachRowEndIsExaminedInTurn", "ABCDEFGHIJKLMNO ABCDEFGHIJKLMNO AB", "ABCDEFGHIJKLMNO  ABCDEFGHIJKLMNO  AB",
     {"c : 0", "c : 1", "c : 0", "c : 1", "it's okay"}},
};

class AnswerReflow : public ::testing::TestWithParam<ReflowCase> {};

TEST_P(AnswerReflow, LaysOutTheAnswerAndLogsEachStep) {
    const ReflowCase& c = GetParam();
    AnswerLayout layout = layoutAnswerText(c.answer);
    EXPECT_EQ(layout.text, c.laidOut);
    EXPECT_EQ(layout.log, c.log);
    EXPECT_EQ(layout.stoppedEarly, !c.log.empty() && c.log.back() == "it's okay");
}

INSTANTIATE_TEST_SUITE_P(Board, AnswerReflow, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AnswerReflowLog, SortingWritesTheLinesToTheEngineLog) {
    kiru::Log::clear();
    EXPECT_EQ(sortAnswerText("SELAMAT PAGI INDONESIA RAYA").size(), 31u);
    EXPECT_EQ(kiru::Log::lines(), (Lines{"c : 0", "c : 1", "c : 2", "c : 3", "c : 4", "it's okay"}));
}

TEST(AnswerReflowLog, LayingOutQuietlyWritesNothing) {
    kiru::Log::clear();
    layoutAnswerText("SELAMAT PAGI INDONESIA RAYA");
    EXPECT_TRUE(kiru::Log::lines().empty());
}

TEST(AnswerReflowStart, AStartPastTheRowsTheAnswerFillsChangesNothing) {
    AnswerLayout layout = layoutAnswerText("SELAMAT PAGI INDONESIA RAYA", 2);
    EXPECT_EQ(layout.text, "SELAMAT PAGI INDONESIA RAYA");
    EXPECT_TRUE(layout.log.empty());
    EXPECT_FALSE(layout.stoppedEarly);
}

}  // namespace
