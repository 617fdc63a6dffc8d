#include "stage/level_data.h"
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <tuple>
#include <nlohmann/json.hpp>
#include "engine/engine.h"
#include "stage/answer_layout.h"
#include "state/game_data.h"

using nlohmann::json;

namespace {

// Characters (code points) of UTF-8 text: every byte that does not continue a sequence.
long charCount(const std::string& s) {
    long n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

std::string stageLabel(const std::string& worldKey, long stageNumber) {
    return worldKey + " stage " + std::to_string(stageNumber);
}

std::string worldKeyOf(long worldNumber) { return GameData::Tag_World + std::to_string(worldNumber); }

// A value quoted for a message; a long one is cut (a broken file may hold anything).
std::string quoted(const std::string& s) {
    constexpr size_t shown = 40;
    if (s.size() <= shown) return "\"" + s + "\"";
    size_t cut = shown;
    while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
    return "\"" + s.substr(0, cut) + "...\" (" + std::to_string(charCount(s)) + " characters)";
}

std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

// nlohmann's parse error without its "[json.exception.parse_error.101] " prefix,
// with the byte where reading stopped.
std::string describeParseError(const json::parse_error& e) {
    std::string msg = e.what();
    if (auto cut = msg.find("] "); msg.rfind("[json.exception", 0) == 0 && cut != std::string::npos) msg.erase(0, cut + 2);
    return msg + " (byte " + std::to_string(e.byte) + ")";
}

// Parses without throwing; on failure `error` says where the syntax broke.
std::optional<json> parseLevelText(const std::string& text, std::string& error) {
    try {
        return json::parse(text);
    } catch (const json::parse_error& e) {
        error = "not valid JSON: " + describeParseError(e);
    } catch (const json::exception& e) {
        error = std::string("not valid JSON: ") + e.what();
    }
    return std::nullopt;
}

// Parses a list file: an object whose `member` is an array (of `items`, as the error names
// them). On failure `error` says what is wrong.
std::optional<json> parseListText(const std::string& text, const char* member, const std::string& items, std::string& error) {
    auto doc = parseLevelText(text, error);
    if (!doc) return std::nullopt;
    auto list = doc->is_object() ? doc->find(member) : doc->end();
    if (!doc->is_object() || list == doc->end() || !list->is_array()) {
        error = std::string("must be an object whose \"") + member + "\" member is an array of " + items;
        return std::nullopt;
    }
    return doc;
}

std::optional<std::string> stringMember(const json& stage, const char* name) {
    auto it = stage.find(name);
    if (it == stage.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

LevelProblem problemAt(std::string file, std::string world, int stage, std::string what,
                       LevelRule rule = LevelRule::Structure, std::string word = "") {
    LevelProblem p;
    p.file = std::move(file);
    p.world = std::move(world);
    p.stage = stage;
    p.what = std::move(what);
    p.rule = rule;
    p.word = std::move(word);
    return p;
}

using AddProblem = std::function<void(LevelRule, const std::string& what, const std::string& word)>;

// ---------------------------------------------------------------- rules of structure

// Whether an answer is capital words with single spaces: what the board and the keyboard know.
bool answerIsWords(const std::string& a) {
    if (a.empty() || a.front() == ' ' || a.back() == ' ' || a.find("  ") != std::string::npos) return false;
    return std::all_of(a.begin(), a.end(), [](char c) { return c == ' ' || (c >= 'A' && c <= 'Z'); });
}

void checkAnswerStructure(const std::string& a, const AddProblem& add) {
    const auto broken = [&](const std::string& what) { add(LevelRule::Structure, what, ""); };
    const std::string qa = "answer " + quoted(a);
    if (a.empty()) return broken("answer is empty");
    if (a.front() == ' ' || a.back() == ' ') broken(qa + " starts or ends with a space");
    if (a.find("  ") != std::string::npos) broken(qa + " has two spaces in a row");
    if (!std::all_of(a.begin(), a.end(), [](char c) { return c == ' ' || (c >= 'A' && c <= 'Z'); }))
        broken(qa + " may hold only the capital letters A to Z and spaces");
    // The longest word, and how many are longer than a row.
    size_t longest = 0, tooLong = 0, run = 0, at = 0, longestAt = 0;
    for (size_t i = 0; i <= a.size(); ++i) {
        if (i == a.size() || a[i] == ' ') {
            if (run > size_t(AnswerBoardRow)) ++tooLong;
            if (run > longest) longest = run, longestAt = at;
            run = 0;
            at = i + 1;
        } else {
            ++run;
        }
    }
    if (tooLong > 0) {
        broken("answer word " + quoted(a.substr(longestAt, longest)) + " has " + std::to_string(longest) + " letters (at most " +
               std::to_string(AnswerBoardRow) + ", one board row)" +
               (tooLong > 1 ? " (" + std::to_string(tooLong) + " words are longer than a row)" : std::string()));
        return;
    }
    // The re-flow costs a pass over the text for every row: lay out only what could fit.
    constexpr size_t layoutLimit = 4 * size_t(LevelRules::AnswerMaxSlots);
    if (a.size() > layoutLimit) {
        broken(qa + " is longer than the " + std::to_string(LevelRules::AnswerMaxSlots) + " slots of the answer board (two rows)");
        return;
    }
    const long slots = long(layoutAnswerText(a).text.size());
    if (slots > LevelRules::AnswerMaxSlots)
        broken(qa + " needs " + std::to_string(slots) + " slots on the answer board (at most " +
               std::to_string(LevelRules::AnswerMaxSlots) + ", two rows)");
}

// The rules a stage must meet to be laid out: its members, the answer's letters, spaces and
// length, the lengths of the question and the fact. Runs in time in proportion to the stage.
void checkStageStructure(const json& stage, const AddProblem& add) {
    const auto broken = [&](const std::string& what) { add(LevelRule::Structure, what, ""); };
    if (!stage.is_object()) return broken("must be an object with \"question\" and \"answer\"");
    for (const char* name : {"question", "answer"}) {
        auto it = stage.find(name);
        if (it == stage.end()) broken(quoted(name) + " is missing");
        else if (!it->is_string()) broken(quoted(name) + " must be a string");
    }
    if (auto answer = stringMember(stage, "answer")) checkAnswerStructure(*answer, add);
    if (auto question = stringMember(stage, "question")) {
        if (question->empty()) broken("question is empty");
        else if (long n = charCount(*question); n > LevelRules::QuestionMaxChars)
            broken("question is " + std::to_string(n) + " characters (at most " + std::to_string(LevelRules::QuestionMaxChars) + ")");
    }
    if (auto it = stage.find("fact"); it != stage.end()) {
        if (!it->is_string()) broken("\"fact\" must be a string");
        else if (long n = charCount(it->get<std::string>()); n > LevelRules::FactMaxChars)
            broken("\"fact\" is " + std::to_string(n) + " characters (at most " + std::to_string(LevelRules::FactMaxChars) + ")");
    }
}

// How a question is written: the game breaks its lines itself, words stand one space apart.
void checkQuestionFormat(const std::string& q, const AddProblem& add) {
    const auto untidy = [&](const std::string& what) { add(LevelRule::Format, what, ""); };
    if (q.find_first_of("\r\n") != std::string::npos) untidy("question holds a line break (the game breaks lines itself)");
    else if (std::any_of(q.begin(), q.end(), [](char ch) {
                 const auto c = static_cast<unsigned char>(ch);
                 return c < 0x20 || c == 0x7F;
             }))
        untidy("question holds a control character");
    if (!q.empty() && (q.front() == ' ' || q.back() == ' ')) untidy("question starts or ends with a space");
    if (q.find("  ") != std::string::npos) untidy("question has two spaces in a row");
}

// ---------------------------------------------------------------- the checker

// One stage as the rules across stages see it.
struct Entry {
    int file = 0;
    int world = 0, stage = 0;  // 1-based
    std::optional<std::string> question, answer, fact;
    std::vector<std::string> questionWords, factWords;
    std::vector<std::string> answerWords;  // lower case; empty unless the answer is capital words
};

class Checker {
public:
    Checker(const std::vector<LevelFile>& files, const LevelAllowList* allow, const LevelScope& scope, const LevelComics* comics)
        : files_(files), allow_(allow), scope_(scope), comics_(comics) {}

    std::vector<LevelProblem> run() {
        for (size_t f = 0; f < files_.size(); ++f) readFile(int(f));
        checkAnswers();
        checkClues();
        checkSpoilers();
        checkComics();
        applyAllowList();
        std::stable_sort(found_.begin(), found_.end(), [](const Found& a, const Found& b) { return a.key < b.key; });
        std::vector<LevelProblem> out;
        for (auto& f : found_)
            if (f.keep) out.push_back(std::move(f.problem));
        return out;
    }

private:
    struct Found {
        std::tuple<int, int, int> key;  // file, world, stage: the order problems are listed in
        LevelProblem problem;
        int file = 0, world = 0, stage = 0;  // where the problem is
        int otherFileIndex = -1, otherWorldNumber = 0;
        bool keep = true;
    };

    bool inScope(int file, int world) const {
        if (file < 0) return false;
        if (scope_.file >= 0 && file != scope_.file) return false;
        return world == 0 || (world >= scope_.firstWorld && world <= scope_.lastWorld);
    }

    void addFileProblem(int file, int world, const std::string& what) {
        LevelProblem p = problemAt(files_[size_t(file)].path, world > 0 ? worldKeyOf(world) : "", 0, what);
        push(p, file, world, 0);
    }

    void push(LevelProblem p, int file, int world, int stage, const Entry* other = nullptr) {
        Found f;
        f.file = file, f.world = world, f.stage = stage;
        if (other) {
            p.otherFile = files_[size_t(other->file)].path;
            p.otherWorld = worldKeyOf(other->world);
            p.otherStage = other->stage;
            f.otherFileIndex = other->file;
            f.otherWorldNumber = other->world;
        }
        f.key = {file, world, stage};
        f.problem = std::move(p);
        f.keep = inScope(file, world) || inScope(f.otherFileIndex, f.otherWorldNumber);
        found_.push_back(std::move(f));
    }

    void add(const Entry& e, LevelRule rule, const std::string& what, const std::string& word = "", const Entry* other = nullptr) {
        std::string text = what;
        if (levelRuleAllowable(rule)) text += std::string(" [") + levelRuleName(rule) + "]";
        LevelProblem p = problemAt(files_[size_t(e.file)].path, worldKeyOf(e.world), e.stage, text, rule, word);
        push(std::move(p), e.file, e.world, e.stage, other);
    }

    // "world3 stage 5", with the file's name when it is not `from`'s file.
    std::string placeOf(const Entry& e, const Entry& from) const {
        std::string s = stageLabel(worldKeyOf(e.world), e.stage);
        return e.file == from.file ? s : files_[size_t(e.file)].name + " " + s;
    }

    void readFile(int f) {
        const LevelFile& file = files_[size_t(f)];
        if (!file.text) return addFileProblem(f, 0, "missing");
        std::string error;
        auto doc = parseLevelText(*file.text, error);
        if (!doc) return addFileProblem(f, 0, error);
        if (!doc->is_object())
            return addFileProblem(
                f, 0, "the top level must be an object holding \"world1\" to \"world" + std::to_string(LevelRules::Worlds) + "\"");
        for (int w = 1; w <= LevelRules::Worlds; ++w) {
            const std::string key = worldKeyOf(w);
            auto world = doc->find(key);
            if (world == doc->end()) {
                addFileProblem(f, w, "is missing");
                continue;
            }
            if (!world->is_array()) {
                addFileProblem(f, w, "must be an array of " + std::to_string(LevelRules::StagesPerWorld) + " stages");
                continue;
            }
            if (world->size() != size_t(LevelRules::StagesPerWorld))
                addFileProblem(f, w, "has " + std::to_string(world->size()) + " stages, needs " +
                                         std::to_string(LevelRules::StagesPerWorld));
            for (size_t k = 0; k < world->size(); ++k) readStage(f, w, int(k) + 1, (*world)[k]);
        }
    }

    void readStage(int f, int w, int k, const json& stage) {
        Entry e;
        e.file = f, e.world = w, e.stage = k;
        bool broken = false;
        const AddProblem add = [&](LevelRule rule, const std::string& what, const std::string& word) {
            broken = broken || rule == LevelRule::Structure;
            this->add(e, rule, what, word);
        };
        checkStageStructure(stage, add);
        if (!stage.is_object()) return;
        e.question = stringMember(stage, "question");
        e.answer = stringMember(stage, "answer");
        e.fact = stringMember(stage, "fact");
        if (e.question) checkQuestionFormat(*e.question, add);
        // The rules across stages look at the stages that are played, once they can be laid out:
        // a broken stage has its own problem, and the work stays in proportion to the game.
        if (broken || k > LevelRules::StagesPerWorld) return;
        if (e.question) e.questionWords = levelTextWords(*e.question);
        if (e.fact) e.factWords = levelTextWords(*e.fact);
        if (e.answer && answerIsWords(*e.answer)) e.answerWords = levelTextWords(*e.answer);
        entries_.push_back(std::move(e));
    }

    // Answers on their own and against every answer before them.
    void checkAnswers() {
        std::map<std::string, size_t> firstUse;  // answer -> entry
        for (size_t i = 0; i < entries_.size(); ++i) {
            const Entry& e = entries_[i];
            if (!e.answer || e.answer->empty()) continue;
            const std::string qa = "answer " + quoted(*e.answer);
            if (auto [it, fresh] = firstUse.emplace(*e.answer, i); !fresh) {
                const Entry& first = entries_[it->second];
                add(e, LevelRule::Repeat, qa + " is already the answer of " + placeOf(first, e), *e.answer, &first);
            }
            if (e.answerWords.empty()) continue;
            const long letters = long(std::count_if(e.answer->begin(), e.answer->end(), [](char c) { return c != ' '; }));
            if (letters < LevelRules::AnswerMinLetters)
                add(e, LevelRule::ShortAnswer,
                    qa + " has " + std::to_string(letters) + " letters (at least " + std::to_string(LevelRules::AnswerMinLetters) + ")",
                    *e.answer);
            if (auto year = levelYearInWords(*e.answer))
                add(e, LevelRule::YearInWords, qa + " spells the year " + std::to_string(*year) + " in words", *e.answer);
        }
    }

    // A clue holding a word of its own answer, as it stands or through its affixes.
    void checkClues() {
        for (const Entry& e : entries_) {
            if (e.answerWords.empty() || e.questionWords.empty()) continue;
            std::set<std::string> reported;
            for (const std::string& aw : e.answerWords) {
                if (reported.count(aw)) continue;
                for (const std::string& qw : e.questionWords) {
                    if (!levelWordGivesAway(qw, aw)) continue;
                    reported.insert(aw);
                    std::string what = "question gives away the answer word " + quoted(upper(aw));
                    if (qw != aw) what += " (as " + quoted(qw) + ")";
                    add(e, LevelRule::AnswerInClue, what, upper(aw));
                    break;
                }
            }
        }
    }

    // The answer words the spoiler rule does not take for distinctive: those in the clue or
    // fact of many stages of the files, those many answers share, and those the allow-list names.
    std::set<std::string> commonWords() const {
        std::map<std::string, int> inStages, inAnswers;
        for (const Entry& e : entries_) {
            std::set<std::string> texts(e.questionWords.begin(), e.questionWords.end());
            texts.insert(e.factWords.begin(), e.factWords.end());
            for (const auto& w : texts) ++inStages[w];
            for (const auto& w : std::set<std::string>(e.answerWords.begin(), e.answerWords.end())) ++inAnswers[w];
        }
        std::set<std::string> common;
        for (const auto& [w, n] : inStages)
            if (n >= LevelRules::CommonWordStages) common.insert(w);
        for (const auto& [w, n] : inAnswers)
            if (n >= LevelRules::CommonWordAnswers) common.insert(w);
        if (allow_)
            for (const LevelCommonWord& c : allow_->common) common.insert(lower(c.word));
        return common;
    }

    // The words of an answer that give it away in an earlier text: four letters or more, not common, once each.
    static std::vector<std::string> distinctiveWords(const Entry& e, const std::set<std::string>& common) {
        std::vector<std::string> out;
        for (const auto& w : e.answerWords)
            if (long(w.size()) >= LevelRules::SpoilerWordMinLetters && !common.count(w) &&
                std::find(out.begin(), out.end(), w) == out.end())
                out.push_back(w);
        return out;
    }

    // Whether `words` hold the answer word `w`, as it stands or with an English "-s".
    static bool holdsWord(const std::vector<std::string>& words, const std::string& w) {
        return std::any_of(words.begin(), words.end(),
                           [&](const std::string& x) { return x == w || (x.size() == w.size() + 1 && x.back() == 's' && x.compare(0, w.size(), w) == 0); });
    }

    // Whether `words` hold the answer `aw` as a phrase of whole words.
    static bool holdsPhrase(const std::vector<std::string>& words, const std::vector<std::string>& aw) {
        return !aw.empty() && std::search(words.begin(), words.end(), aw.begin(), aw.end()) != words.end();
    }

    static long letterCount(const std::string& answer) {
        return long(std::count_if(answer.begin(), answer.end(), [](char c) { return c != ' '; }));
    }

    // Two rules: an answer of five letters or more, as a phrase of whole words, in the clue or
    // the fact of a stage played before it, in any mode; and a distinctive word of an answer in
    // the clue or fact of an earlier stage of the same mode.
    void checkSpoilers() {
        // Where each word stands: entry, text (0 question, 1 fact), position.
        struct At {
            size_t entry;
            int text;
            size_t pos;
        };
        std::map<std::string, std::vector<At>, std::less<>> where;
        for (size_t i = 0; i < entries_.size(); ++i) {
            for (size_t p = 0; p < entries_[i].questionWords.size(); ++p) where[entries_[i].questionWords[p]].push_back({i, 0, p});
            for (size_t p = 0; p < entries_[i].factWords.size(); ++p) where[entries_[i].factWords[p]].push_back({i, 1, p});
        }
        const std::set<std::string> common = commonWords();
        const auto named = [](int texts) { return texts == 3 ? "question and fact name " : texts == 1 ? "question names " : "fact names "; };
        // A repeated answer is named against its first use only: the repeat is a problem of its own.
        std::set<std::string> seen;
        for (size_t later = 0; later < entries_.size(); ++later) {
            const Entry& b = entries_[later];
            const auto& aw = b.answerWords;
            if (aw.empty() || !seen.insert(*b.answer).second) continue;
            std::map<size_t, int> naming;  // earlier entry -> texts that name the answer (bit 0 question, bit 1 fact)
            if (letterCount(*b.answer) >= LevelRules::SpoilerMinLetters) {
                if (auto it = where.find(aw.front()); it != where.end()) {
                    for (const At& at : it->second) {
                        if (at.entry >= later) break;  // positions are listed in play order
                        const Entry& a = entries_[at.entry];
                        const auto& words = at.text == 0 ? a.questionWords : a.factWords;
                        if (at.pos + aw.size() > words.size()) continue;
                        if (std::equal(aw.begin(), aw.end(), words.begin() + long(at.pos))) naming[at.entry] |= 1 << at.text;
                    }
                }
            }
            for (auto [earlier, texts] : naming) {
                const Entry& a = entries_[earlier];
                add(a, LevelRule::Spoiler, named(texts) + quoted(*b.answer) + ", the answer of " + placeOf(b, a) + ", played later",
                    *b.answer, &b);
            }
            // A stage that names the whole answer is not named again for its words.
            for (const std::string& w : distinctiveWords(b, common)) {
                std::map<size_t, int> byWord;
                for (const std::string& form : {w, w + "s"}) {
                    auto it = where.find(form);
                    if (it == where.end()) continue;
                    for (const At& at : it->second) {
                        if (at.entry >= later) break;
                        if (entries_[at.entry].file == b.file && !naming.count(at.entry)) byWord[at.entry] |= 1 << at.text;
                    }
                }
                for (auto [earlier, texts] : byWord) {
                    const Entry& a = entries_[earlier];
                    add(a, LevelRule::Spoiler,
                        named(texts) + quoted(upper(w)) + ", a word of " + quoted(*b.answer) + ", the answer of " + placeOf(b, a) +
                            ", played later",
                        upper(w), &b);
                }
            }
        }
    }

    // A comic page read before a world names the answer of one of its stages or of a later
    // world's, in any mode, or a distinctive word of it.
    void checkComics() {
        if (!comics_) return;
        const int comicsIndex = int(files_.size());
        for (const LevelProblem& p : comics_->problems) {
            Found f;
            f.key = {comicsIndex, 0, 0};
            f.file = -1;
            f.problem = p;
            found_.push_back(f);
        }
        const std::set<std::string> common = commonWords();
        for (size_t pi = 0; pi < comics_->pages.size(); ++pi) {
            const LevelComicPage& page = comics_->pages[pi];
            std::vector<std::vector<std::string>> texts;
            for (const auto& t : page.texts) texts.push_back(levelTextWords(t));
            std::set<std::string> seen;
            for (const Entry& b : entries_) {
                if (b.answerWords.empty() || b.world < page.firstWorld || !seen.insert(*b.answer).second) continue;
                const std::string stageName = files_[size_t(b.file)].name + " " + stageLabel(worldKeyOf(b.world), b.stage);
                const auto report = [&](size_t text, const std::string& what, const std::string& word) {
                    LevelProblem p = problemAt(comics_->path, "", 0,
                                               "page " + page.page + ": " + quoted(page.texts[text]) + " names " + what + ", the answer of " +
                                                   stageName + ", read before it [" + levelRuleName(LevelRule::Spoiler) + "]",
                                               LevelRule::Spoiler, word);
                    p.otherFile = files_[size_t(b.file)].path;
                    p.otherWorld = worldKeyOf(b.world);
                    p.otherStage = b.stage;
                    Found f;
                    f.key = {comicsIndex, 0, int(pi) + 1};
                    f.file = -1;
                    f.otherFileIndex = b.file;
                    f.otherWorldNumber = b.world;
                    f.problem = std::move(p);
                    f.keep = inScope(b.file, b.world);
                    found_.push_back(std::move(f));
                };
                bool whole = false;
                if (letterCount(*b.answer) >= LevelRules::SpoilerMinLetters)
                    for (size_t t = 0; t < texts.size() && !whole; ++t)
                        if (holdsPhrase(texts[t], b.answerWords)) report(t, quoted(*b.answer), *b.answer), whole = true;
                if (whole) continue;
                for (const std::string& w : distinctiveWords(b, common))
                    for (size_t t = 0; t < texts.size(); ++t)
                        if (holdsWord(texts[t], w)) {
                            report(t, quoted(upper(w)) + ", a word of " + quoted(*b.answer), upper(w));
                            break;
                        }
            }
        }
    }

    void applyAllowList() {
        if (!allow_) return;
        const int listIndex = int(files_.size()) + 1;
        std::vector<bool> used(allow_->entries.size(), false);
        for (Found& f : found_) {
            if (!levelRuleAllowable(f.problem.rule) || f.file < 0) continue;
            for (size_t i = 0; i < allow_->entries.size(); ++i) {
                const LevelAllowEntry& a = allow_->entries[i];
                if (a.rule == f.problem.rule && a.file == files_[size_t(f.file)].name && a.world == f.world && a.stage == f.stage &&
                    upper(a.word) == upper(f.problem.word)) {
                    used[i] = true;
                    f.keep = false;
                }
            }
        }
        for (const LevelProblem& p : allow_->problems) {
            Found f;
            f.key = {listIndex, 0, 0};
            f.problem = p;
            found_.push_back(f);
        }
        for (size_t i = 0; i < allow_->entries.size(); ++i) {
            const LevelAllowEntry& a = allow_->entries[i];
            const auto file = std::find_if(files_.begin(), files_.end(), [&](const LevelFile& lf) { return lf.name == a.file; });
            // An entry is judged only where its stage was checked.
            if (used[i] || file == files_.end() || !file->text || !inScope(int(file - files_.begin()), a.world)) continue;
            Found f;
            f.key = {listIndex, 0, int(i) + 1};
            f.problem = problemAt(allow_->path, "", 0,
                         "entry " + std::to_string(i + 1) + " (" + a.file + " " + stageLabel(worldKeyOf(a.world), a.stage) + ", " +
                             levelRuleName(a.rule) + ", " + quoted(a.word) + ") matches no problem: take it out");
            found_.push_back(f);
        }
        // A common word is judged where every file was read whole: it must still be a word of an answer.
        const bool whole = !scope_.part() && std::all_of(files_.begin(), files_.end(), [](const LevelFile& lf) { return lf.text.has_value(); });
        if (!whole) return;
        std::set<std::string> answerWords;
        for (const Entry& e : entries_) answerWords.insert(e.answerWords.begin(), e.answerWords.end());
        for (size_t i = 0; i < allow_->common.size(); ++i) {
            const LevelCommonWord& c = allow_->common[i];
            if (answerWords.count(lower(c.word))) continue;
            Found f;
            f.key = {listIndex, 1, int(i) + 1};
            f.problem = problemAt(allow_->path, "", 0,
                                  "common word " + std::to_string(i + 1) + " (" + quoted(c.word) + ") is no word of any answer: take it out");
            found_.push_back(f);
        }
    }

    const std::vector<LevelFile>& files_;
    const LevelAllowList* allow_;
    LevelScope scope_;
    const LevelComics* comics_;
    std::vector<Entry> entries_;  // in play order
    std::vector<Found> found_;
};

}  // namespace

// ---------------------------------------------------------------- reading one stage

const std::vector<std::string>& levelDataResources() {
    static const std::vector<std::string> names = {GameData::levelDataResource(PlayMode::Normal),
                                                   GameData::levelDataResource(PlayMode::Random),
                                                   GameData::levelDataResource(PlayMode::English)};
    return names;
}

std::string LevelStage::missing(const std::string& member) const {
    if (!problem.empty()) return problem;
    return "no " + quoted(member) + " string in " + where;
}

std::string levelWorldKey(int worldIndex) { return worldKeyOf(long(worldIndex) + 1); }

LevelStage readLevelStage(const std::string& levelText, int worldIndex, int stageIndex) {
    LevelStage out;
    const std::string key = levelWorldKey(worldIndex);
    out.where = stageLabel(key, long(stageIndex) + 1);
    if (worldIndex < 0 || worldIndex >= LevelRules::Worlds || stageIndex < 0 || stageIndex >= LevelRules::StagesPerWorld) {
        out.problem = out.where + " is outside the " + std::to_string(LevelRules::Worlds) + " worlds of " +
                      std::to_string(LevelRules::StagesPerWorld) + " stages";
        return out;
    }
    std::string error;
    auto doc = parseLevelText(levelText, error);
    if (!doc) {
        out.problem = error;
        return out;
    }
    if (!doc->is_object()) {
        out.problem = "the level data is not a JSON object";
        return out;
    }
    auto world = doc->find(key);
    if (world == doc->end()) {
        out.problem = key + " is missing";
        return out;
    }
    if (!world->is_array()) {
        out.problem = key + " is not an array of stages";
        return out;
    }
    if (size_t(stageIndex) >= world->size()) {
        out.problem = key + " has no stage " + std::to_string(stageIndex + 1) + " (it holds " + std::to_string(world->size()) + ")";
        return out;
    }
    const json& stage = (*world)[size_t(stageIndex)];
    std::vector<std::string> broken;
    checkStageStructure(stage, [&broken](LevelRule, const std::string& what, const std::string&) { broken.push_back(what); });
    if (!broken.empty()) {
        out.problem = out.where + ": " + broken.front();
        if (broken.size() > 1) out.problem += " (and " + std::to_string(broken.size() - 1) + " more)";
        return out;
    }
    out.question = stringMember(stage, "question");
    out.answer = stringMember(stage, "answer");
    out.fact = stringMember(stage, "fact");
    return out;
}

LevelStage loadSelectedStage(TextAsset& asset) {
    kiru::Engine& engine = *kiru::Engine::current();
    const int world = engine.prefs().getInt(GameData::Key_World);
    const int stage = engine.prefs().getInt(GameData::Key_Stage);

    asset = TextAsset{};
    asset.name = GameData::levelDataResource(GameData::activeMode());
    if (auto text = engine.resources().text(asset.name)) {
        asset.text = std::move(*text);
        asset.loaded = true;
    }
    if (!GameData::isWorldIndex(world, GameData::Key_World) || !GameData::isStageIndex(stage, GameData::Key_Stage)) {
        LevelStage out;
        out.where = asset.name;
        out.problem = "the chosen stage (world index " + std::to_string(world) + ", stage index " + std::to_string(stage) +
                      ") is out of range";
        return out;
    }
    LevelStage out = readLevelStage(asset.text, world, stage);
    out.where = asset.name + " " + out.where;
    if (!asset.loaded) out.problem = asset.name + " is missing (" + engine.resources().textPath(asset.name) + ")";
    else if (!out.problem.empty()) out.problem = asset.name + ": " + out.problem;
    return out;
}

// ---------------------------------------------------------------- checking files

const char* levelRuleName(LevelRule rule) {
    switch (rule) {
        case LevelRule::Structure: return "structure";
        case LevelRule::Format: return "format";
        case LevelRule::ShortAnswer: return "short-answer";
        case LevelRule::Repeat: return "repeat";
        case LevelRule::AnswerInClue: return "answer-in-clue";
        case LevelRule::Spoiler: return "spoiler";
        case LevelRule::YearInWords: return "year-in-words";
    }
    return "?";
}

bool levelRuleAllowable(LevelRule rule) {
    return rule == LevelRule::AnswerInClue || rule == LevelRule::Spoiler || rule == LevelRule::YearInWords;
}

std::string LevelProblem::text() const {
    std::string s = file + ": ";
    if (!world.empty()) s += (stage > 0 ? stageLabel(world, stage) : world) + ": ";
    return s + what;
}

LevelAllowList readLevelAllowList(const std::string& path, const std::optional<std::string>& text) {
    LevelAllowList list;
    list.path = path;
    if (!text) return list;
    const auto wrong = [&](const std::string& what) { list.problems.push_back(problemAt(path, "", 0, what)); };
    std::string error;
    auto doc = parseListText(*text, "allow", "entries", error);
    if (!doc) {
        wrong(error);
        return list;
    }
    const json* entries = &doc->at("allow");
    const std::vector<std::string>& names = levelDataResources();
    for (size_t i = 0; i < entries->size(); ++i) {
        const json& e = (*entries)[i];
        const std::string label = "entry " + std::to_string(i + 1);
        if (!e.is_object()) {
            wrong(label + " must be an object");
            continue;
        }
        LevelAllowEntry a;
        std::vector<std::string> bad;
        const auto text = [&](const char* member, std::string& out) {
            if (auto v = stringMember(e, member); v && !v->empty()) out = *v;
            else bad.push_back(std::string("\"") + member + "\" must be a text");
        };
        const auto number = [&](const char* member, int& out, int last) {
            auto it = e.find(member);
            if (it != e.end() && it->is_number_integer() && it->get<long long>() >= 1 && it->get<long long>() <= last)
                out = int(it->get<long long>());
            else
                bad.push_back(std::string("\"") + member + "\" must be a whole number from 1 to " + std::to_string(last));
        };
        text("file", a.file);
        number("world", a.world, LevelRules::Worlds);
        number("stage", a.stage, LevelRules::StagesPerWorld);
        std::string rule;
        text("rule", rule);
        text("word", a.word);
        text("reason", a.reason);
        if (!a.file.empty() && std::none_of(names.begin(), names.end(), [&](const std::string& n) { return n + ".json" == a.file; }))
            bad.push_back("\"file\" must name a level data file (" + names[0] + ".json, " + names[1] + ".json or " + names[2] + ".json)");
        if (!rule.empty()) {
            bool known = false;
            for (LevelRule r : {LevelRule::AnswerInClue, LevelRule::Spoiler, LevelRule::YearInWords})
                if (rule == levelRuleName(r)) a.rule = r, known = true;
            if (!known) bad.push_back("\"rule\" must be answer-in-clue, spoiler or year-in-words (the rules that match words)");
        }
        if (!bad.empty()) {
            for (const auto& b : bad) wrong(label + ": " + b);
            continue;
        }
        list.entries.push_back(a);
    }
    auto common = doc->find("common");
    if (common == doc->end()) return list;
    if (!common->is_array()) {
        wrong("\"common\" must be an array of {\"word\", \"reason\"}");
        return list;
    }
    for (size_t i = 0; i < common->size(); ++i) {
        const json& e = (*common)[i];
        const std::string label = "common word " + std::to_string(i + 1);
        auto word = e.is_object() ? stringMember(e, "word") : std::nullopt;
        auto reason = e.is_object() ? stringMember(e, "reason") : std::nullopt;
        const bool oneWord = word && long(word->size()) >= LevelRules::SpoilerWordMinLetters &&
                             std::all_of(word->begin(), word->end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
        if (!oneWord) wrong(label + ": \"word\" must be one word of at least " + std::to_string(LevelRules::SpoilerWordMinLetters) +
                            " letters A to Z");
        if (!reason || reason->empty()) wrong(label + ": \"reason\" must be a text");
        if (oneWord && reason && !reason->empty()) list.common.push_back({*word, *reason});
    }
    return list;
}

LevelComics readLevelComics(const std::string& path, const std::optional<std::string>& text) {
    LevelComics comics;
    comics.path = path;
    const auto wrong = [&](const std::string& what) { comics.problems.push_back(problemAt(path, "", 0, what)); };
    if (!text) {
        wrong("missing (assets/art/comics/gen/make_comics.py writes it with the pages)");
        return comics;
    }
    std::string error;
    auto doc = parseListText(*text, "pages", "{\"page\", \"texts\"}", error);
    if (!doc) {
        wrong(error);
        return comics;
    }
    const json* pages = &doc->at("pages");
    const auto& scenes = GameData::comicPages();
    std::vector<bool> found(scenes.size(), false);
    for (size_t i = 0; i < pages->size(); ++i) {
        const json& e = (*pages)[i];
        const std::string label = "page " + std::to_string(i + 1);
        const auto name = e.is_object() ? stringMember(e, "page") : std::nullopt;
        const json* texts = e.is_object() && e.contains("texts") ? &e.at("texts") : nullptr;
        if (!name || !texts || !texts->is_array() ||
            !std::all_of(texts->begin(), texts->end(), [](const json& t) { return t.is_string(); })) {
            wrong(label + " must be an object with a \"page\" name and its \"texts\", an array of texts");
            continue;
        }
        const auto scene = std::find_if(scenes.begin(), scenes.end(), [&](const GameData::ComicPage& c) {
            return lower(*name) == "comic_" + lower(c.name);
        });
        if (scene == scenes.end()) {
            wrong(label + " (" + quoted(*name) + ") is no comic scene's page");
            continue;
        }
        const size_t at = size_t(scene - scenes.begin());
        if (found[at]) {
            wrong(label + " (" + quoted(*name) + ") is listed twice");
            continue;
        }
        found[at] = true;
        LevelComicPage page;
        page.page = *name;
        page.firstWorld = scene->cityFirstWorld + 1;
        for (const json& t : *texts) page.texts.push_back(t.get<std::string>());
        comics.pages.push_back(std::move(page));
    }
    for (size_t k = 0; k < scenes.size(); ++k)
        if (!found[k]) wrong("the comic scene " + std::string(scenes[k].name) + " has no page here");
    return comics;
}

std::vector<LevelProblem> checkLevelFiles(const std::vector<LevelFile>& files, const LevelAllowList* allow, const LevelScope& scope,
                                          const LevelComics* comics) {
    return Checker(files, allow, scope, comics).run();
}

std::vector<LevelProblem> validateLevelData(const std::string& file, const std::string& text) {
    const size_t slash = file.find_last_of('/');
    return checkLevelFiles({{slash == std::string::npos ? file : file.substr(slash + 1), file, text}});
}
