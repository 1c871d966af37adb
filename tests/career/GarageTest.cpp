// The garage: part sets bought in order with their bonuses, the money they take, the stat bars
// and the price and money labels, car purchases and browsing the display cars.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "career/PlayerData.h"
#include "platform/Debug.h"
#include "platform/PlayerPrefs.h"
#include "platform/Transform.h"
#include "platform/ui/Image.h"

namespace paddock::test {
namespace {

class GarageTest : public MenuTest {
  protected:
    // The stored values are written before Open, because the menu reads them as it loads: the
    // stored Currency becomes PlayerData::currency. Nothing is wiped here, so a test that calls
    // this twice must delete the earlier purchases itself.
    void OpenWith(int money) {
        PlayerPrefs::SetInt("PROFILECREATED", 1);
        PlayerPrefs::SetInt("ISSPONSORCHOOSEN", 1);
        PlayerPrefs::SetInt("Currency", money);
        Open();
        menu().ToCarSelection();
    }
};

// The price itself is enough: 8000 - 8000 leaves 0, and the sale goes through. The money and the
// bonuses are checked straight after the call, the buttons after one more frame.
TEST_F(GarageTest, APartSetWithExactlyItsPriceIsBoughtAndUnlocksTheNext) {
    OpenWith(8000);
    EXPECT_TRUE(Shown("TireSet1BuyButton"));
    EXPECT_FALSE(Shown("TireSet2BuyButton"));
    EXPECT_TRUE(Shown("TireSet2Locked"));
    menu().BuyTireSet1();
    EXPECT_EQ(PlayerData::currency, 0);
    // The running amount and the stored one are separate copies, and a purchase has to bring both
    // down.
    EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("TIRESET1BUYED"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("BREAKINGMENU"), 5);
    EXPECT_EQ(PlayerPrefs::GetInt("HANDLINGMENU"), 5);
    EXPECT_FALSE(Shown("notEnoughMoneyDialogPanel"));
    // The frame lets the menu refresh its buttons from the purchase before they are looked at.
    Frames(1);
    EXPECT_FALSE(Shown("TireSet1BuyButton"));
    EXPECT_TRUE(Shown("TireSet1Buyed"));
    EXPECT_FALSE(Shown("TireSet2Locked"));
    EXPECT_TRUE(Shown("TireSet2BuyButton"));
    EXPECT_TRUE(Shown("TireSet3Locked")) << "set 3 waits for set 2";
    EXPECT_FALSE(Shown("TireSet3BuyButton"));
    EXPECT_EQ(TextOf("currencyTiresPanel"), "$ 0");
}

// A refused purchase must leave no trace: the money, the set's flag and the bonus keys stay as
// they were. The three rows cover one part kind each, with money just below the price, at zero and
// below zero.
TEST_F(GarageTest, ShortMoneyOpensTheDialogAndChangesNothing) {
    struct Case {
        const char* name;
        int money;
        std::function<void(MenuScript&)> buy;
        // The key a successful purchase would set to 1.
        const char* flag;
    };
    const Case cases[] = {
        {"tire set 1, a dollar short", 7999, [](MenuScript& m) { m.BuyTireSet1(); },
         "TIRESET1BUYED"},
        {"engine set 1, no money", 0, [](MenuScript& m) { m.BuyEngineSet1(); }, "ENGINESET1BUYED"},
        {"wing set 1, in debt", -500, [](MenuScript& m) { m.BuyWingSet1(); }, "WINGSET1BUYED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole test, not once per row, so the store is emptied here.
        // OpenWith then builds a new engine, which also closes the dialog the row before had
        // opened.
        PlayerPrefs::DeleteAll();
        OpenWith(c.money);
        c.buy(menu());
        EXPECT_TRUE(Shown("notEnoughMoneyDialogPanel"));
        // A debt stays as it is: -500 is neither raised to 0 nor lowered by the price.
        EXPECT_EQ(PlayerData::currency, c.money);
        // HasKey is stricter than reading the value, since a stored 0 would read the same as a
        // missing key.
        EXPECT_FALSE(PlayerPrefs::HasKey(c.flag));
        EXPECT_FALSE(PlayerPrefs::HasKey("BREAKINGMENU"));
        EXPECT_FALSE(PlayerPrefs::HasKey("TOPSPEED"));
    }
}

TEST_F(GarageTest, EverySetBoughtInOrderGivesTheFullBonusesAndHidesItsBuyButton) {
    OpenWith(1000000);
    MenuScript& m = menu();
    // No frame runs between these three purchases, so a set has to count as bought at once for the
    // next one to be sold.
    m.BuyTireSet1();
    m.BuyTireSet2();
    m.BuyTireSet3();
    m.BuyEngineSet1();
    Frames(1);
    EXPECT_TRUE(Shown("EngineSet2BuyButton"));
    m.BuyEngineSet2();
    m.BuyWingSet1();
    m.BuyWingSet2();
    m.BuyWingSet3();
    Frames(1);
    // These are sums over the eight purchases. The first tire set alone gives 5 to braking and 5
    // to handling, as the first test shows.
    EXPECT_EQ(PlayerPrefs::GetInt("BREAKINGMENU"), 30);
    EXPECT_EQ(PlayerPrefs::GetInt("HANDLINGMENU"), 30);
    EXPECT_EQ(PlayerPrefs::GetInt("TOPSPEEDMENU"), 15);
    EXPECT_EQ(PlayerPrefs::GetInt("ACCELERATIONMENU"), 15);
    // TOPSPEED is a float kept apart from the whole number in TOPSPEEDMENU. The bar below follows
    // the latter: 55 + 15 gives 0.70, not 1.
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("TOPSPEED"), 100.0f);
    // Tires 48,000, engines 55,000 and wings 38,000 make 141,000, so 859,000 must be left.
    const int spent = 8000 + 15000 + 25000 + 20000 + 35000 + 6000 + 12000 + 20000;
    EXPECT_EQ(PlayerData::currency, 1000000 - spent);
    for (const char* f : {"TIRESET1BUYED", "TIRESET2BUYED", "TIRESET3BUYED", "ENGINESET1BUYED",
                          "ENGINESET2BUYED", "WINGSET1BUYED", "WINGSET2BUYED", "WINGSET3BUYED"}) {
        EXPECT_EQ(PlayerPrefs::GetInt(f), 1) << f;
    }
    EXPECT_FALSE(PlayerPrefs::HasKey("ENGINESET3BUYED")) << "engine set 3 is not on sale";
    for (const char* b : {"TireSet3BuyButton", "EngineSet2BuyButton", "WingSet3BuyButton"}) {
        EXPECT_FALSE(Shown(b)) << b;
    }
    EXPECT_TRUE(Shown("EngineSet3BuyButton")) << "shown after set 2, with nothing bound";
    EXPECT_FALSE(Shown("EngineSet3Buyed"));

    // Bars: the start value plus the bonus, over 100.
    auto fill = [&](const char* bar) { return Object(bar).GetComponent<Image>()->fillAmount(); };
    EXPECT_FLOAT_EQ(fill("topSpeed_StatBar"), (55 + 15) / 100.0f);
    EXPECT_FLOAT_EQ(fill("acceleration_StatBar"), (50 + 15) / 100.0f);
    EXPECT_FLOAT_EQ(fill("handling_StatBar"), (45 + 30) / 100.0f);
    EXPECT_FLOAT_EQ(fill("braking_StatBar"), (45 + 30) / 100.0f);
    EXPECT_EQ(Object("handling_StatBar").GetComponent<Image>()->type, Image::Type::Filled);
    // The car's own figure stays on the scale of 100, so 45 + 30 is 75 here and 0.75 on the bar.
    EXPECT_FLOAT_EQ(m.menuCars[0].handling, 75.0f);
}

// Prices are written with no space after the dollar sign, the player's money with one.
TEST_F(GarageTest, PriceAndMoneyLabelsUseThousandsSeparators) {
    OpenWith(1234567);
    EXPECT_EQ(TextOf("TireSet1Cost_Text"), "$8,000");
    EXPECT_EQ(TextOf("EngineSet3Cost_Text"), "$60,000");
    EXPECT_EQ(TextOf("currencyCarSelectionPanel"), "$ 1,234,567");
    EXPECT_EQ(TextOf("currencyWingsPanel"), "$ 1,234,567");
    // 1,234,567 - 1,235,567 is -1,000. AddCurrency lets the amount fall below zero, and the label
    // puts the minus after the dollar sign and the space.
    PlayerData::AddCurrency(-1235567);
    Frames(1);
    EXPECT_EQ(TextOf("currencyEnginesPanel"), "$ -1,000");
}

TEST_F(GarageTest, BuyingACarTakesItsPriceOnceAndStoresItsName) {
    OpenWith(30000);
    {
        LogCapture log;
        menu().BuyVehicle();  // the free Sprint is the player's already
        EXPECT_TRUE(log.Contains("You already own this vehicle!"));
        // A free car is owned through its price of 0, so no key is written for it.
        EXPECT_FALSE(PlayerPrefs::HasKey("Sprint"));
    }
    menu().Next();  // Falcon, 30,000
    Frames(1);
    menu().BuyVehicle();
    EXPECT_EQ(PlayerData::currency, 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Falcon"), 1);
    // With the money back at the full price, a refusal can come only from the car being owned
    // already, not from a lack of money.
    PlayerData::AddCurrency(30000);  // enough for a second one
    {
        LogCapture log;
        menu().BuyVehicle();
        EXPECT_TRUE(log.Contains("You already own this vehicle!"));
        EXPECT_EQ(PlayerData::currency, 30000) << "a car is paid for once";
        EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 30000);
    }
    // Back to 0, so that the Apex is out of reach.
    PlayerData::AddCurrency(-30000);

    menu().Next();  // Apex, 60,000
    Frames(1);
    LogCapture log;
    menu().BuyVehicle();
    EXPECT_TRUE(log.Contains("You don't have enough currency to buy this vehicle!"));
    // Unlike a part set, a car that costs too much is reported in the log alone and opens no
    // dialog.
    EXPECT_FALSE(Shown("notEnoughMoneyDialogPanel"));
    EXPECT_FALSE(PlayerPrefs::HasKey("Apex"));
    EXPECT_EQ(PlayerData::currency, 0);
}

TEST_F(GarageTest, BrowsingStopsAtBothEndsAndSelectingStoresTheCar) {
    OpenWith(0);
    for (int i = 0; i < 5; ++i) menu().Prev();
    Frames(1);
    EXPECT_EQ(menu().playerVehicleIndex(), 0);
    // With three cars the index reaches 2 on the second step, and the other three steps must leave
    // it there.
    for (int i = 0; i < 5; ++i) {
        menu().Next();
        Frames(1);
    }
    EXPECT_EQ(menu().playerVehicleIndex(), 2);
    EXPECT_TRUE(Shown("Car2"));
    EXPECT_FALSE(Shown("Car0"));
    // Hidden cars go back to the common orientation; the shown one turns slowly.
    EXPECT_NEAR(Object("Car0").transform()->eulerAngles().y, 200, 0.01);
    // The Apex has been on show since the second step, so it has had several frames in which to
    // turn away from 200 degrees.
    EXPECT_GT(std::abs(Object("Car2").transform()->eulerAngles().y - 200), 0.01);
    EXPECT_FALSE(PlayerPrefs::HasKey("PlayerVehicleIndex")) << "browsing stores nothing";
    {
        LogCapture log;
        menu().SelectVehicle();
        EXPECT_TRUE(log.Contains("Buy this vehicle before you race with it!"));
        EXPECT_FALSE(PlayerPrefs::HasKey("PlayerVehicleIndex")) << "the Apex was never bought";
        EXPECT_EQ(menu().menuState, MenuScript::MenuState::CarSelection);
    }
    // Writing the car's name as a key is what a purchase does. The next call succeeds without a
    // reload, so ownership is read from the store at that moment.
    PlayerPrefs::SetInt("Apex", 1);
    menu().SelectVehicle();
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerVehicleIndex"), 2);
    EXPECT_EQ(menu().menuState, MenuScript::MenuState::TrackSelection);
}

// LoadTrack settles which car races. An index past the list is first brought to its last car, so 9
// becomes 2, the Apex; if that car is not owned, the first owned one takes its place. At a price
// of 5000 the Sprint is no longer free, so with the Falcon bought the choice falls on index 1, and
// with nothing bought there is no car.
TEST_F(GarageTest, AStoredChoiceOfACarNeverBoughtFallsBackToTheFirstOwnedCar) {
    struct Case {
        const char* name;
        int storedIndex;
        std::vector<const char*> bought;
        int sprintPrice;  // 0 in the scene: the free car
        int expectIndex;  // -1: no car goes to the race
        const char* expectCar;
        const char* expectMessage;
    };
    const Case cases[] = {
        {"bought: kept", 2, {"Apex"}, 0, 2, "Apex", nullptr},
        {"not bought: the free car",
         2,
         {},
         0,
         0,
         "Sprint",
         "The chosen car Apex was never bought; racing the Sprint instead."},
        {"not bought: the first car bought",
         2,
         {"Falcon"},
         5000,
         1,
         "Falcon",
         "The chosen car Apex was never bought; racing the Falcon instead."},
        {"past the end of the list: its last car",
         9,
         {},
         0,
         0,
         "Sprint",
         "The chosen car Apex was never bought; racing the Sprint instead."},
        {"no car owned at all",
         1,
         {},
         5000,
         -1,
         nullptr,
         "No car of the garage is yours yet: buy one to race."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("PROFILECREATED", 1);
        PlayerPrefs::SetInt("CONTINUECHAMPIONSHIP", 1);  // opens on the track list
        PlayerPrefs::SetInt("Currency", 0);
        PlayerPrefs::SetInt("PlayerVehicleIndex", c.storedIndex);
        for (const char* car : c.bought) PlayerPrefs::SetInt(car, 1);
        // The capture starts before the load, so messages from the menu's start are caught as
        // well.
        LogCapture log;
        // Load is used instead of Open because the Sprint's price has to be changed before the
        // first frame runs Start.
        Load();
        menu().menuCars[0].price = c.sprintPrice;
        Frames(1);
        menu().LoadTrack();
        if (c.expectMessage) {
            EXPECT_TRUE(log.Contains(c.expectMessage));
        } else {
            EXPECT_FALSE(log.ContainsSubstring("never bought"));
        }
        if (c.expectIndex < 0) {
            EXPECT_FALSE(PlayerPrefs::HasKey("PlayerCar"));
            EXPECT_FALSE(Shown("ProgressPanel")) << "no race is launched";
            continue;
        }
        // The menu's index, the stored index and the stored car name must agree, or the race could
        // start with another car than the menu shows.
        EXPECT_EQ(menu().playerVehicleIndex(), c.expectIndex);
        EXPECT_EQ(PlayerPrefs::GetInt("PlayerVehicleIndex"), c.expectIndex) << "stored";
        EXPECT_EQ(PlayerPrefs::GetString("PlayerCar"), c.expectCar);
        EXPECT_TRUE(Shown("ProgressPanel")) << "the race is launched";
    }
}

}  // namespace
}  // namespace paddock::test
