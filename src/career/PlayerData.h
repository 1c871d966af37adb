#pragma once
// The player's money. It lives in memory across scene changes and is stored under "Currency"
// after every change. The profile is the truth: every change starts from the stored amount, so
// a scene that never loaded the money (a race started without the menu) adds to what the
// player holds instead of replacing it.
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
    /// `currency` = the stored amount, when the profile holds one; otherwise the amount in memory
    /// stands.
    static void ReadStored();

    static int startingCurrency;
};

}  // namespace paddock
