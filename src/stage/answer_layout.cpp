#include "stage/answer_layout.h"
#include "engine/log.h"

AnswerLayout layoutAnswerText(const std::string& answer, int startIndex, int rowWidth) {
    AnswerLayout out;
    out.text = answer;
    if (rowWidth <= 0) return out;

    // The number of full rows is taken once, from the text as it comes in; the
    // row ends 1..(rows + 1) are examined even as padding makes the text longer.
    const long rows = long(answer.size()) / rowWidth;
    if (rows < startIndex) return out;

    std::string work = answer;
    const auto stop = [&out] {
        out.stoppedEarly = true;
        out.log.push_back("it's okay");
    };
    const auto inText = [&work](long i) { return i >= 0 && i < long(work.size()); };
    long row = startIndex;
    do {
        ++row;
        const long p = long(rowWidth) * row;  // the first slot of the next row
        if (!inText(p) || !inText(p - 1)) { stop(); return out; }
        const bool spaceOpensRow = work[size_t(p)] == ' ';
        if (!spaceOpensRow && work[size_t(p - 1)] != ' ') {
            // A word straddles the row end: widen the space before it so it starts the next row.
            long q = p - 2;
            while (inText(q) && work[size_t(q)] != ' ') --q;
            if (!inText(q)) { stop(); return out; }  // the first word is longer than a row
            const long m = p - q;
            for (long c = 0; c < m; ++c) out.log.push_back("c : " + std::to_string(c));
            work.replace(size_t(q), 1, size_t(m), ' ');
            out.text = work;
        }
        if (spaceOpensRow) {
            // The row end already falls between words; the space would only open the next row.
            work.erase(size_t(p), 1);
            out.text = work;
        }
    } while (row <= rows);
    return out;
}

std::string sortAnswerText(const std::string& answer, int startIndex, int rowWidth) {
    AnswerLayout layout = layoutAnswerText(answer, startIndex, rowWidth);
    for (const auto& line : layout.log) kiru::Log::write(line);
    return layout.text;
}
