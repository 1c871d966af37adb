#pragma once
// Parent of the checkpoints: names each after its type, "Checkpoint(SpeedTrap)" or
// "Checkpoint(TimeCheckpoint)", the names racer statistics pick their checkpoints by.
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Transform.h"
#include "platform/TypeRegistry.h"

namespace paddock {

class CheckpointContainer : public Component {
  public:
    static void Reflect(TypeBuilder<CheckpointContainer>& t) {
        t.Field("checkpoints", &CheckpointContainer::checkpoints);
    }

    /// The container, then its active descendants in hierarchy order; rebuilt every frame.
    std::vector<Ref<Transform>> checkpoints;

    void Update() override;

  private:
    bool warnedMissingCheckpoint_ = false;
};

}  // namespace paddock
