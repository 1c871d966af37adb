#pragma once
// The garage's tire, engine and wing sets: each family sold in three steps that unlock one
// after the other, the bonuses a set gives, the price and money labels, and the
// not-enough-money dialog a purchase opens when the money is short.
#include <array>

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/ui/Text.h"

namespace paddock {

class PartsShop {
  public:
    /// The menu's authored prices and widgets of one family, in set order.
    struct PartSets {
        std::array<const int*, 3> costs;  ///< ($)
        std::array<const Ref<Text>*, 3> costLabels;
        std::array<const Ref<GameObject>*, 3> buyButtons;
        std::array<const Ref<GameObject>*, 3> boughtMarks;
        std::array<const Ref<GameObject>*, 3> lockMarks;  ///< none for the first set
    };
    /// The menu's authored widgets of the shop; the menu owns them.
    struct Widgets {
        PartSets tires;
        PartSets engines;
        PartSets wings;
        const Ref<GameObject>& notEnoughMoneyDialogPanel;
        /// The money on the car selection, engine, tire and wing screens.
        std::array<const Ref<Text>*, 4> moneyLabels;
    };

    explicit PartsShop(const Widgets& widgets) : w_(widgets) {}

    // Each purchase clicks, then pays and stores the set with its bonuses, or opens the
    // not-enough-money dialog and changes nothing. Engine set 3 is not on sale.
    void BuyTireSet1();
    void BuyTireSet2();
    void BuyTireSet3();
    void BuyEngineSet1();
    void BuyEngineSet2();
    void BuyWingSet1();
    void BuyWingSet2();
    void BuyWingSet3();
    void CloseNotEnoughMoneyDialog();

    /// Every frame: a bought set shows its mark and opens the next set of its family.
    void CheckTires();
    void CheckEngines();
    void CheckWings();
    /// Every frame: the nine prices and the money, with thousands separators.
    void RefreshPriceLabels();
    void RefreshMoneyLabels();

    static void AddTopSpeedMenu(int amount);
    static void AddAccelerationMenu(int amount);
    static void AddHandlingMenu(int amount);
    static void AddBreakingMenu(int amount);
    /// The only garage bonus that reaches the race: the player car's top speed.
    static void AddTopSpeed(float amount);

  private:
    /// Click, then pay `price` for a part set; false (with the not-enough-money dialog open)
    /// when the money is short.
    bool Afford(int price);
    /// Pays for set `set` of a family and stores its flag; false when the money is short.
    bool Buy(const PartSets& family, const char* const (&flags)[3], int set);
    void CheckFamily(const PartSets& family, const char* const (&flags)[3]);

    Widgets w_;
};

}  // namespace paddock
