#include "stage/answer_container.h"
#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/strings.h"
#include "engine/ui.h"
#include "online/gp_achievement_controller.h"
#include "stage/answer_feedback.h"
#include "stage/cursor_controller.h"
#include "stage/game_scene_controller.h"
#include "stage/star_controller.h"
#include "state/scene_support.h"

static const bool registered = kiru::ComponentType<AnswerContainer>("AnswerContainer")
                                   .field("timer", &AnswerContainer::timer)
                                   .field("transition", &AnswerContainer::transition)
                                   .field("CorrectAnswer", &AnswerContainer::CorrectAnswer)
                                   .field("UserAnswer", &AnswerContainer::UserAnswer)
                                   .field("CursorIndex", &AnswerContainer::CursorIndex)
                                   .field("currentStage", &AnswerContainer::currentStage)
                                   .field("currentWorld", &AnswerContainer::currentWorld)
                                   .field("StarDataPrefKey", &AnswerContainer::StarDataPrefKey)
                                   .field("ANIM_BubbleResult", &AnswerContainer::ANIM_BubbleResult)
                                   .field("ANSWER_CHARS", &AnswerContainer::ANSWER_CHARS)
                                   .field("sfxGame", &AnswerContainer::sfxGame)
                                   .field("sfxGame2", &AnswerContainer::sfxGame2)
                                   .field("charTalkBad", &AnswerContainer::charTalkBad)
                                   .field("charTalkGood", &AnswerContainer::charTalkGood)
                                   .field("hooray", &AnswerContainer::hooray)
                                   .op("CheckAnswer", &AnswerContainer::CheckAnswer)
                                   .op("countLetters", &AnswerContainer::countLetters)
                                   .op("wrongResult", &AnswerContainer::wrongResult)
                                   .op("almostResult", &AnswerContainer::almostResult)
                                   .op("correctResult", &AnswerContainer::correctResult)
                                   .done();

namespace {

// The board's own answer to the player: colours, badge, shake.
void feedback(ResultType r) {
    if (auto* f = scene::present(AnswerFeedback::instance)) f->answered(r);
}

void showBubble(const std::string& text) {
    if (GameSceneController::instance) GameSceneController::instance->showBubbleResult(text);
    else scene::okay();
}
}

// ------------------------------------------------------------------ entry

void AnswerContainer::SetAnswerChars(const std::vector<kiru::GameObject*>& slots) {
    ANSWER_CHARS.assign(slots.size(), nullptr);
    for (size_t i = 0; i < slots.size(); ++i)
        ANSWER_CHARS[i] = slots[i] ? slots[i]->getInChildren<kiru::Text>() : nullptr;
}

void AnswerContainer::UpdateAnswer(std::string Value, CursorMoveType type) {
    CursorController* cursor = CursorController::instance;
    CursorIndex = cursor ? cursor->CursorPositionIndex : 0;
    const int c = CursorIndex;
    kiru::Text* slot = c >= 0 && c < int(ANSWER_CHARS.size()) ? ANSWER_CHARS[size_t(c)] : nullptr;

    if (!slot || !cursor) {
        scene::okay();
    } else if (type == CursorMoveType::FORWARD && Value != "_") {
        slot->text = Value;
        countLetters();
        cursor->UpdateCursorPosition(CursorMoveType::FORWARD);
        cursor->ShowHideSubmitButton();
    } else if (type == CursorMoveType::BACKWARD && Value == "_") {
        if (slot->text != "_") {
            // The first erase clears the letter under the cursor; the cursor stays.
            slot->text = "_";
        } else {
            // On an empty slot: step back one letter slot and clear it.
            cursor->UpdateCursorPosition(CursorMoveType::BACKWARD);
            const int now = cursor->CursorPositionIndex;
            if (now >= 0 && now < int(ANSWER_CHARS.size()) && ANSWER_CHARS[size_t(now)])
                ANSWER_CHARS[size_t(now)]->text = "_";
            else
                scene::okay();
        }
        countLetters();
        cursor->ShowHideSubmitButton();
    }
    kiru::Log::write("letterChecked : " + std::to_string(GameData::letterChecked) +
                     " | totalLetters : " + std::to_string(GameData::totalLetters));
}

void AnswerContainer::countLetters() {
    // The count is what the board holds, so a full board always reads as full, whatever
    // order the slots were typed, erased or revealed in.
    int filled = 0;
    for (kiru::Text* t : ANSWER_CHARS)
        if (t && !t->text.empty() && t->text != "_" && t->text != " ") ++filled;
    GameData::letterChecked = filled;
    GameData::maxCountLetter();
}

// ------------------------------------------------------------------ checking

float AnswerContainer::matchRatio(const std::string& user, const std::string& correct) {
    if (correct.empty()) return 0.0f;  // no answer on the board: never right
    int matches = 0;
    for (size_t i = 0; i < correct.size(); ++i)
        if (i < user.size() && user[i] == correct[i]) ++matches;
    return float(matches) / float(correct.size());
}

void AnswerContainer::CheckAnswer() {
    UserAnswer.clear();
    for (kiru::Text* t : ANSWER_CHARS) {
        if (!t || t->text.empty()) UserAnswer += ' ';
        else UserAnswer += t->text;
    }
    const float ratio = matchRatio(UserAnswer, CorrectAnswer);
    if (ratio < 0.8f) wrongResult();
    else if (ratio < 1.0f) almostResult();
    else correctResult();
    UserAnswer.clear();
}

void AnswerContainer::wrongResult() { missedResult(ResultType::WRONG, GameData::isWrong, "bubble.wrong"); }

void AnswerContainer::almostResult() { missedResult(ResultType::ALMOST, GameData::isAlmost, "bubble.almost"); }

void AnswerContainer::missedResult(ResultType type, const char* animTrigger, const char* bubbleKey) {
    result = type;
    if (StarController* stars = timer ? timer : StarController::instance) stars->RemoveStar();
    GameData::animTrigger = animTrigger;
    showBubble(kiru::tr(bubbleKey));
    feedback(result);
    GameData::soundSourceAnotherGO(GameData::SFX_SOUNDSOURCE, sfxGame, charTalkBad);
}

void AnswerContainer::correctResult() {
    kiru::Preferences& p = GameData::prefs();
    currentWorld = p.getInt(GameData::Key_World);
    currentStage = p.getInt(GameData::Key_StageText);
    kiru::Log::write("world", std::to_string(currentWorld));
    kiru::Log::write("stage", std::to_string(currentStage));
    // A stage the store cannot name opens nothing.
    const bool known = GameData::isWorldIndex(currentWorld, "correctResult: world") &&
                       GameData::isStageIndex(GameData::addSaturating(currentStage, -1), "correctResult: stage");

    // Normal mode opens the next stage; the stage number is 1-based, so this is its key.
    if (known && GameData::activeMode() == PlayMode::Normal) {
        StarDataPrefKey = GameData::starWorldKey(currentWorld, currentStage);
        kiru::Log::write("prefkey 1", StarDataPrefKey);
        if (!p.hasKey(StarDataPrefKey) && p.getInt(GameData::Key_Stage) <= 9) {
            p.setInt(StarDataPrefKey, 0);
            kiru::Log::write("prefkey 2", StarDataPrefKey);
        }
    }

    // The last stage of a world opens the next world, in every mode.
    if (known && p.getInt(GameData::Key_StageText) == 10) {
        const int w = p.getInt(GameData::Key_World);
        p.setInt(GameData::Key_UnlockedWorld + std::to_string(w + 1), w + 1);
        currentWorld = w + 1;
        kiru::Log::write("StageText:" + std::to_string(p.getInt(GameData::Key_StageText)));
        kiru::Log::write("currentWorld:" + std::to_string(currentWorld));
    }

    StarController* stars = timer ? timer : StarController::instance;
    if (stars) {
        stars->endStage();
        stars->saveLastTime();
    } else {
        scene::okay();
    }
    result = ResultType::CORRECT;
    if (stars) stars->SetStar();

    GPAchievementController* gp = GPAchievementController::instance;
    if (gp) {
        gp->_achievement_collect_30_star();
        gp->_achievement_collect_60_star();
    }

    p.setString(GameData::Key_SceneToGo, GameData::Scene_Result);
    p.setString(GameData::Key_Result, resultTypeName(ResultType::CORRECT));
    GameData::animTrigger = GameData::isCorrect;
    showBubble(kiru::tr("bubble.correct"));
    feedback(result);
    GameData::soundSourceAnotherGO(GameData::SFX_SOUNDSOURCE, sfxGame, charTalkGood);
    GameData::soundSourceAnotherGO(GameData::SFX2_SOUNDSOURCE, sfxGame2, hooray);
    GameData::soundVolume(GameData::SFX2_SOUNDSOURCE, sfxGame2, 0.3f);

    if (gp) {
        gp->_achievement_answer_question_in_10_sec();
        gp->_achievement_answer_question_in_30_sec();
        gp->_achievement_clear_world_1();
        gp->_achievement_clear_world_2();
        gp->_achievement_clear_world_3();
    }
}
