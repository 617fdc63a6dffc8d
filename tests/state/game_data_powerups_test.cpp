// The power-up inventory: names, amounts, the fresh-installation check and the use counter.
#include "engine/ui.h"
#include "game_data_fixture.h"

namespace kiru::test {
namespace {

using PowerUpTest = GameDataTest;

TEST_F(PowerUpTest, NamesFollowTheCodesMinusOne) {
    const char* expected[] = {"Extended Time 5s", "Extended Time 10s", "Show One Word", "Show Two Words",
                              "Freeze Time 5s",   "Freeze Time 10s",   "Reset Star"};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(GameData::getPowerUpName(i), expected[i]) << i;
}

TEST_F(PowerUpTest, NameOutsideTheTableIsEmptyAndLogged) {
    for (int i : {-1, 7}) {
        EXPECT_EQ(GameData::getPowerUpName(i), "") << i;
    }
    EXPECT_EQ(countLine("it's okay"), 2);
}

TEST_F(PowerUpTest, FreshInstallationGetsAllSevenAmountsAtZero) {
    GameData::checkPowerUpInventory();
    Text text;
    for (int code = 1; code <= 7; ++code) {
        const std::string key = "powerUp" + std::to_string(code);
        ASSERT_TRUE(prefs().hasKey(key)) << key;
        EXPECT_EQ(prefs().getInt(key, -1), 0) << key;
        text.text = "?";
        EXPECT_EQ(GameData::_getPowerUpAmount(&text, code), "0");
        EXPECT_EQ(text.text, "0") << key;
    }
    EXPECT_FALSE(prefs().hasKey("powerUp0"));
    EXPECT_FALSE(prefs().hasKey("powerUp8"));
}

TEST_F(PowerUpTest, OneExistingAmountKeepsTheOthersAbsent) {
    prefs().setInt("powerUp7", 2);
    GameData::checkPowerUpInventory();
    EXPECT_EQ(GameData::ownPowerUp, 1);
    EXPECT_EQ(prefs().values().size(), 1u) << "no other amount key is created";
    EXPECT_EQ(prefs().getInt("powerUp7"), 2);
    Text text;
    EXPECT_EQ(GameData::_getPowerUpAmount(&text, 3), "0") << "a missing amount shows 0";
    EXPECT_EQ(text.text, "0");
    EXPECT_EQ(GameData::_getPowerUpAmount(&text, 7), "2");
}

TEST_F(PowerUpTest, AmountsAreKeptOnceTheInventoryWasFound) {
    // The check counts across the run; later checks never clear what the player owns.
    GameData::checkPowerUpInventory();
    GameData::gotOnePowerUp(2, 3);
    GameData::checkPowerUpInventory();
    EXPECT_EQ(GameData::ownPowerUp, 7);
    EXPECT_EQ(prefs().getInt("powerUp2"), 3);
}

TEST_F(PowerUpTest, AmountWithoutATextIsStillReturned) {
    prefs().setInt("powerUp4", 11);
    EXPECT_EQ(GameData::_getPowerUpAmount(nullptr, 4), "11");
    EXPECT_EQ(countLine("it's okay"), 1);
}

TEST_F(PowerUpTest, GotOnePowerUpAddsToTheStoredAmount) {
    GameData::gotOnePowerUp(5, 4);
    EXPECT_EQ(prefs().getInt("powerUp5", -1), 4) << "a missing key counts as 0";
    GameData::gotOnePowerUp(5, 1);
    EXPECT_EQ(prefs().getInt("powerUp5"), 5);
    EXPECT_EQ(countLine("GOT ONE POWER UP"), 2);
    EXPECT_EQ(prefs().values().size(), 1u);
}

TEST_F(PowerUpTest, GotTwoPowerUpAddsToBothKinds) {
    prefs().setInt("powerUp1", 2);
    GameData::gotTwoPowerUp(1, 5, 6, 3);
    EXPECT_EQ(prefs().getInt("powerUp1"), 7);
    EXPECT_EQ(prefs().getInt("powerUp6"), 3);
    EXPECT_EQ(countLine("GOT TWO POWER UP"), 1);
    EXPECT_EQ(countLine("GOT ONE POWER UP"), 0);

    // The same kind twice: the second addition sees the first.
    GameData::gotTwoPowerUp(6, 1, 6, 2);
    EXPECT_EQ(prefs().getInt("powerUp6"), 6);
}

TEST_F(PowerUpTest, UseCounterIsStoredAfterEveryUse) {
    GameData::loadUsingPowerUp();
    GameData::updateUsingPowerUp();
    EXPECT_EQ(prefs().getInt("UsingPowerUp"), 1) << "the first use ever";
    GameData::updateUsingPowerUp();
    EXPECT_EQ(prefs().getInt("UsingPowerUp"), 2);
}

TEST_F(PowerUpTest, UseCounterContinuesFromTheStoreWhenAGameSceneStarts) {
    prefs().setInt("UsingPowerUp", 7);
    GameData::loadUsingPowerUp();
    GameData::updateUsingPowerUp();
    EXPECT_EQ(prefs().getInt("UsingPowerUp"), 8);
}

}
}
