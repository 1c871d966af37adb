#pragma once
// A checkpoint of the track (its object also carries a trigger volume): a speed trap for
// speed-trap races or a time checkpoint that adds to the clock in checkpoint races.
#include "platform/Component.h"
#include "platform/TypeRegistry.h"

namespace paddock {

class Checkpoint : public Component {
  public:
    enum class CheckpointType : int { Speedtrap = 0, TimeCheckpoint = 1 };

    static void Reflect(TypeBuilder<Checkpoint>& t) {
        t.Field("checkpointType", &Checkpoint::checkpointType)
            .Field("timeToAdd", &Checkpoint::timeToAdd);
    }

    CheckpointType checkpointType = CheckpointType::Speedtrap;
    float timeToAdd = 10;  ///< (s) added to the racer's clock by a time checkpoint
};

}  // namespace paddock
