#include "stage/question_generator.h"
#include "engine/log.h"
#include "engine/registry.h"
#include "engine/ui.h"

static const bool registered = kiru::ComponentType<QuestionGenerator>("QuestionGenerator")
                                   .field("Text_Question", &QuestionGenerator::Text_Question)
                                   .op("GenerateQuestion", &QuestionGenerator::GenerateQuestion)
                                   .op("validatingNextRow", &QuestionGenerator::validatingNextRow)
                                   .done();

namespace {

// Line breaking counts characters, not bytes, so a question with "é" breaks where the
// player sees 22 characters. Bytes that are not valid UTF-8 are carried through
// unchanged (as U+DC80..U+DCFF), so the text always comes back as it went in.
std::u32string decodeUtf8(const std::string& s) {
    std::u32string out;
    out.reserve(s.size());
    const auto cont = [&s](size_t i) { return i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80; };
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp = 0;
        size_t len = 0;
        if (c < 0x80) {
            cp = c;
            len = 1;
        } else if (c >= 0xC2 && c <= 0xDF && cont(i + 1)) {
            cp = char32_t(c & 0x1F) << 6 | (s[i + 1] & 0x3F);
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF && cont(i + 1) && cont(i + 2)) {
            cp = char32_t(c & 0x0F) << 12 | char32_t(s[i + 1] & 0x3F) << 6 | (s[i + 2] & 0x3F);
            len = 3;
            if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) len = 0;
        } else if (c >= 0xF0 && c <= 0xF4 && cont(i + 1) && cont(i + 2) && cont(i + 3)) {
            cp = char32_t(c & 0x07) << 18 | char32_t(s[i + 1] & 0x3F) << 12 | char32_t(s[i + 2] & 0x3F) << 6 | (s[i + 3] & 0x3F);
            len = 4;
            if (cp < 0x10000 || cp > 0x10FFFF) len = 0;
        }
        if (len == 0) {
            cp = 0xDC00 + c;
            len = 1;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

std::string encodeUtf8(const std::u32string& s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t cp : s) {
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp >= 0xDC80 && cp <= 0xDCFF) {
            out += char(cp - 0xDC00);
        } else if (cp < 0x800) {
            out += char(0xC0 | (cp >> 6));
            out += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += char(0xE0 | (cp >> 12));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xF0 | (cp >> 18));
            out += char(0x80 | ((cp >> 12) & 0x3F));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

}  // namespace

void QuestionGenerator::GenerateQuestion() {
    // The file is read and parsed afresh for every stage.
    LevelStage stage = loadSelectedStage(asset);
    if (stage.question) {
        QUESTION = *stage.question;
    } else {
        kiru::Log::write("GenerateQuestion", "no question, " + stage.missing("question"));
        QUESTION.clear();
    }
    if (Text_Question) Text_Question->text = QUESTION;
    else kiru::Log::write("GenerateQuestion", "no Text_Question to show the question in");
}

void QuestionGenerator::validatingNextRow() {
    if (!Text_Question) return;
    questionTemp = decodeUtf8(Text_Question->text);
    const size_t rows = decodeUtf8(QUESTION).size() / charLimitRow;
    for (size_t r = 1; r <= rows; ++r) {
        // Every row starts at its multiple of 22: a break replaces a space, so the length never changes.
        for (size_t j = charLimitRow * r;; ++j) {
            if (j >= questionTemp.size()) {
                kiru::Log::write("it's okay");
                break;
            }
            if (questionTemp[j] == U' ') {
                questionTemp[j] = U'\n';
                break;
            }
            if (questionTemp[j] == U'\n') break;
        }
    }
    Text_Question->text = encodeUtf8(questionTemp);
}
