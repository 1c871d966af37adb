#pragma once
// The championship in a track scene: the racers' names, which also name the race's computer
// cars ("opponent" + N is named entry N - 1).
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/TypeRegistry.h"

namespace paddock {

class Standings : public Component {
public:
    /// The scene's standings; empty once its object is gone.
    static inline Ref<Standings> instance;

    static void Reflect(TypeBuilder<Standings>& t) {
        t.Field("RacerNames", &Standings::RacerNames);
    }

    /// Names of racers 1 to 18 (entry N - 1 for racer N; entry 17 is the player).
    std::vector<std::string> RacerNames;

    void Awake() override;
};

}  // namespace paddock
