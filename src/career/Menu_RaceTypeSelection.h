#pragma once
// The race type, lap count and number of opponents chosen on the track list; read by the menu
// when it launches a race.
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/TypeRegistry.h"
#include "platform/ui/InputField.h"

namespace paddock {

class MenuScript;

class Menu_RaceTypeSelection : public Component {
  public:
    static void Reflect(TypeBuilder<Menu_RaceTypeSelection>& t);

    Ref<MenuScript> ms;  ///< found on the same object at start
    int raceType = 1;    ///< the race type as stored: its value plus one (1 Circuit)
    int laps = 5;        ///< at least 1
    int opponents = 18;  ///< 0..maxOpponents
    int maxOpponents = 18;
    // Used as displays of the three values.
    Ref<InputField> raceTypeField;
    Ref<InputField> lapField;
    Ref<InputField> opponentField;

    void Start() override;
    void Update() override;

    void NextRaceType();
    void PrevRaceType();
    void AddLap();
    void MinusLap();
    void AddOpponent();
    void MinusOpponent();

  private:
    void Click();
};

}  // namespace paddock
