#pragma once
// The player's money. It lives in memory across scene changes and is stored under "Currency"
// after every change.
#include <string>

namespace paddock {

class PlayerData {
  public:
    static int currency;  ///< ($) may be negative

    /// Reads "Currency"; without it the money is reset and stored.
    static void LoadCurrency();
    static void SaveCurrency();
    /// `amount` may be negative (a race that cost more than it paid).
    static void AddCurrency(int amount);
    /// Only while the player has money; callers check the price first. Always stores.
    static void DeductCurrency(int amount);
    static void ClearData();
    /// Writes the flag 1 under `name`.
    static void Unlock(const std::string& name);

  private:
    static int startingCurrency;
};

}  // namespace paddock
