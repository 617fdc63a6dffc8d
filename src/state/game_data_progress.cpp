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
int GameData::GilaMode::GetStarValue(int World, int Level) {
    return prefs().getInt(modeStarKey(KEY_STAR, World, Level), 0);
}
void GameData::GilaMode::SetStarValue(int World, int Level, int Value) {
    prefs().setInt(modeStarKey(KEY_STAR, World, Level), Value);
}

// ---------------------------------------------------------------- English mode

int GameData::EnglishMode::iEnglishMode() { return prefs().getInt(KEY_STAR, 0); }
void GameData::EnglishMode::iEnglishMode(int v) { prefs().setInt(KEY_STAR, v); }
int GameData::EnglishMode::iEnglishModeUnlockValue() { return prefs().getInt(KEY_ENGLISHMODEUNLOCKED, 0); }
void GameData::EnglishMode::iEnglishModeUnlockValue(int v) { prefs().setInt(KEY_ENGLISHMODEUNLOCKED, v); }
int GameData::EnglishMode::GetStarValue(int World, int Level) {
    return prefs().getInt(modeStarKey(KEY_STAR, World, Level), 0);
}
void GameData::EnglishMode::SetStarValue(int World, int Level, int Value) {
    prefs().setInt(modeStarKey(KEY_STAR, World, Level), Value);
}

// ---------------------------------------------------------------- counting and the cache

int GameData::totalStarWorld(int world) {
    if (world < 0 || world >= TotalWorld) return 0;
    // Random is tested before English, so it wins when both flags are set.
    const bool gila = GilaMode::iGilaMode() == 1;
    const bool english = !gila && EnglishMode::iEnglishMode() == 1;
    int cleared = 0;
    for (int k = 0; k < TotalStagePerWorld; ++k) {
        if (gila) {
            if (GilaMode::GetStarValue(world, k) > 0) {
                ++cleared;
                kiru::Log::write("gilamode clearedvalue:" + std::to_string(cleared));
            }
        } else if (english) {
            if (EnglishMode::GetStarValue(world, k) > 0) {
                ++cleared;
                kiru::Log::write("englishmode clearedvalue:" + std::to_string(cleared));
            }
        } else {
            const std::string key = starWorldKey(world, k);
            if (prefs().hasKey(key) && prefs().getInt(key, 0) > 0) {
                ++cleared;
                if (world == 0) kiru::Log::write("normalmode clearedvalue:" + std::to_string(cleared));
            }
        }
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
        for (int p = 0; p < TotalStagePerWorld; ++p) stars[p] = prefs().getInt(starWorldKey(q, p), 0);
    }
}

int GameData::loadWorldComicUnlocked() { return prefs().getInt(Key_World_Comic, 0); }
