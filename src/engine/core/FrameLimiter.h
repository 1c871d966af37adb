#pragma once
// Paces the real-time frame loop. A window frame never follows the last one sooner than the
// frame interval: the player's cap, or with the cap off kCeiling frames a second (a display
// that refreshes faster keeps its own rate), so a loop whose buffer swap does not wait (vsync
// off, a driver that ignores it, a virtual screen) still does not spin. The limiter only computes
// the wait; the caller sleeps, so the arithmetic can be checked without a clock.
namespace paddock {

class FrameLimiter {
  public:
    static constexpr int kCeiling = 240;

    /// Seconds from one frame's start to the next's for a cap (frames per second, 0: off)
    /// and the display's refresh rate (Hz, 0: unknown).
    static double Interval(int cap, int refreshRate);

    /// Called once a frame has been shown, at `now` (seconds on a steady clock): how long to
    /// wait before the next frame starts. A frame that overran its interval starts the count
    /// afresh, so a slow frame is never followed by a burst of quick ones.
    double WaitBeforeNextFrame(double now, double interval);

  private:
    double frameStart_ = -1;  // when the frame just shown was due to start
};

}  // namespace paddock
