#pragma once
// The results panel's telemetry page: the chart of the race's best and last lap over the
// results, and back. The page is not one of the screen's panel states: the results stay the
// state behind it, and any change of panel closes it.
#include <memory>

namespace paddock {

class RaceUI;
class Texture2D;

class TelemetryPage {
  public:
    explicit TelemetryPage(RaceUI& ui) : ui_(ui) {}

    /// Draws the chart of the telemetry recorded so far and shows it in place of the results.
    void Open();
    /// Back to the panel of the screen's state.
    void Close();

  private:
    RaceUI& ui_;
    std::shared_ptr<Texture2D> chart_;
};

}  // namespace paddock
