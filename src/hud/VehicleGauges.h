#pragma once
// The car's gauges on the HUD: the speed and gear readouts, the rev ring, the speed shown in
// the 3D world, and the rev counter group, which the cockpit view hides.
namespace paddock {

class GameObject;
class RaceUI;

class VehicleGauges {
  public:
    explicit VehicleGauges(RaceUI& ui) : ui_(ui) {}

    /// The rev ring fills radially, all the way round, from the bottom.
    void SetUpRing();
    /// Shows the rev counter group unless the camera switcher says the view has changed.
    void ShowTacometer();
    /// Writes the gauges from `car`'s controller; a car without one leaves them as they are.
    void Write(const GameObject* car);

  private:
    RaceUI& ui_;
};

}  // namespace paddock
