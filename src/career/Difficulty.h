#pragma once
// How hard the computer drivers race, chosen in the menu and kept in the profile. The race scales
// each opponent as it joins the grid by its level's pace: its straight-line speed (top speed and
// the torque that reaches it) and how far it slows for a bend (its speed at full caution). The
// player's own car, and its autopilot, keep their figures at every level.
namespace paddock {

class Difficulty {
  public:
    enum class Level { Easy = 0, Medium = 1, Hard = 2 };

    /// What a level does to an opponent.
    struct Pace {
        float speed;    ///< multiplies the car's top speed and engine torque
        float caution;  ///< multiplies the driver's speed at full caution
    };

    /// The stored level; absent or unknown reads as medium.
    static Level Stored();
    static void Store(Level level);
    /// "EASY", "MEDIUM", "HARD": what the menu shows.
    static const char* Name(Level level);
    static Pace PaceOf(Level level);
};

}  // namespace paddock
