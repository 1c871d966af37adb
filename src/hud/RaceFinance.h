#pragma once
// The money of a finished race: the prize for the place, a repair bill drawn from the track's
// table, the staff and sponsor amounts the menu stored, and the track's fixed amounts, written
// as the finance panel's lines and added to the player's money.
namespace paddock {

class RaceUI;

class RaceFinance {
  public:
    explicit RaceFinance(RaceUI& ui) : ui_(ui) {}

    /// Settles the race once, at the player's finish, from the player's place.
    void Settle();

  private:
    RaceUI& ui_;
};

}  // namespace paddock
