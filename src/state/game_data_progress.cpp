// Stored star progress and the play modes.
#include "engine/engine.h"
#include "engine/log.h"
#include "state/game_data.h"

namespace {

// "<mode>/Star/W" World "L" Level
std::string modeStarKey(const char* modeKeyStar, int world, int level) {
    return std::string(modeKeyStar) + "/W" + std::to_string(world) + "L" + std::to_string(level);
}

}  // namespace

// ---------------------------------------------------------------- Random mode

int GameData::GilaMode::iGilaMode() { return prefs().getInt(KEY_STAR, 0); }
void GameData::GilaMode::iGilaMode(int v) { prefs().setInt(KEY_STAR, v); }
int GameData::GilaMode::iGilaModeUnlockValue() { return prefs().getInt(KEY_GILAMODEUNLOCKED, 0); }
void GameData::GilaMode::iGilaModeUnlockValue(int v) { prefs().setInt(KEY_GILAMODEUNLOCKED, v); }
int GameData::GilaMode::GetStarValue(int World, int Level) { return GetStageStar(PlayMode::Random, World, Level); }
void GameData::GilaMode::SetStarValue(int World, int Level, int Value) {
    SetStageStar(PlayMode::Random, World, Level, Value);
}

// ---------------------------------------------------------------- English mode

int GameData::EnglishMode::iEnglishMode() { return prefs().getInt(KEY_STAR, 0); }
void GameData::EnglishMode::iEnglishMode(int v) { prefs().setInt(KEY_STAR, v); }
int GameData::EnglishMode::iEnglishModeUnlockValue() { return prefs().getInt(KEY_ENGLISHMODEUNLOCKED, 0); }
void GameData::EnglishMode::iEnglishModeUnlockValue(int v) { prefs().setInt(KEY_ENGLISHMODEUNLOCKED, v); }
int GameData::EnglishMode::GetStarValue(int World, int Level) { return GetStageStar(PlayMode::English, World, Level); }
void GameData::EnglishMode::SetStarValue(int World, int Level, int Value) {
    SetStageStar(PlayMode::English, World, Level, Value);
}

// ---------------------------------------------------------------- counting and the cache

PlayMode GameData::activeMode() {
    if (GilaMode::iGilaMode() == 1) return PlayMode::Random;
    if (EnglishMode::iEnglishMode() == 1) return PlayMode::English;
    return PlayMode::Normal;
}

void GameData::setActiveMode(PlayMode mode) {
    GilaMode::iGilaMode(mode == PlayMode::Random ? 1 : 0);
    EnglishMode::iEnglishMode(mode == PlayMode::English ? 1 : 0);
}

const char* GameData::levelDataResource(PlayMode mode) {
    switch (mode) {
        case PlayMode::Random: return LevelDataResource_GilaMode;
        case PlayMode::English: return LevelDataResource_EnglishMode;
        case PlayMode::Normal: break;
    }
    return LevelDataResource;
}

int GameData::GetStageStar(PlayMode mode, int world, int stage) {
    if (!isWorldIndex(world, "stars: world") || !isStageIndex(stage, "stars: stage")) return 0;
    return clampStars(prefs().getInt(stageStarKey(mode, world, stage), 0));
}

std::string GameData::stageStarKey(PlayMode mode, int world, int stage) {
    switch (mode) {
        case PlayMode::Random: return modeStarKey(GilaMode::KEY_STAR, world, stage);
        case PlayMode::English: return modeStarKey(EnglishMode::KEY_STAR, world, stage);
        case PlayMode::Normal: break;
    }
    return starWorldKey(world, stage);
}

void GameData::SetStageStar(PlayMode mode, int world, int stage, int stars) {
    if (!isWorldIndex(world, "stars: world") || !isStageIndex(stage, "stars: stage")) return;
    prefs().setInt(stageStarKey(mode, world, stage), clampStars(stars));
}

int GameData::totalStarWorld(int world) {
    if (world < 0 || world >= TotalWorld) return 0;
    static const char* const label[] = {"normalmode", "gilamode", "englishmode"};
    const PlayMode mode = activeMode();
    int cleared = 0;
    for (int k = 0; k < TotalStagePerWorld; ++k) {
        if (GetStageStar(mode, world, k) <= 0) continue;
        ++cleared;
        // Normal mode reports only its first world.
        if (mode != PlayMode::Normal || world == 0)
            kiru::Log::write(std::string(label[int(mode)]) + " clearedvalue:" + std::to_string(cleared));
    }
    return cleared;
}

GameData::StageStars* GameData::starWorldCache(int number) {
    static StageStars* const caches[] = {&Star_World1, &Star_World2, &Star_World3,  &Star_World4,
                                         &Star_World5, &Star_World6, &Star_World7,  &Star_World8,
                                         &Star_World9, &Star_World10, &Star_World11, &Star_World12};
    if (number < 1 || number > 12) return nullptr;
    return caches[number - 1];
}

void GameData::Load() {
    // Only worlds 0..11 have a cache array; 12..14 are left alone.
    for (int q = 0; q < 12; ++q) {
        StageStars& stars = *starWorldCache(q + 1);
        for (int p = 0; p < TotalStagePerWorld; ++p) stars[p] = GetStageStar(PlayMode::Normal, q, p);
    }
}

int GameData::loadWorldComicUnlocked() { return prefs().getInt(Key_World_Comic, 0); }
