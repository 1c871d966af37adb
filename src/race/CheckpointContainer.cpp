/*
 * Rebuilds the list of checkpoint transforms on each Update and renames the listed objects after
 * their Checkpoint type. A type changed at run time therefore shows in the name after the next
 * Update.
 */
#include "race/CheckpointContainer.h"

#include "platform/Debug.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "race/Checkpoint.h"

namespace paddock {

PADDOCK_REGISTER_COMPONENT(CheckpointContainer)

void CheckpointContainer::Update() {
    checkpoints.clear();
    checkpoints.emplace_back(transform());
    for (Transform* t : Scene::ActiveDescendants(transform())) checkpoints.emplace_back(t);
    // Starts at 1 because entry 0 is the container itself, which must keep its name.
    for (size_t k = 1; k < checkpoints.size(); ++k) {
        GameObject* go = checkpoints[k]->gameObject();
        auto* cp = go->GetComponent<Checkpoint>();
        if (!cp) {
            // Its name is left alone, so no race picks it up; say so once, not every frame.
            if (!warnedMissingCheckpoint_) {
                std::string message = "'";
                message += go->path();
                message += "' is under the checkpoint container but has no Checkpoint";
                Debug::LogWarning(message);
                // One flag serves the whole container, so only the first such object is named in
                // the log.
                warnedMissingCheckpoint_ = true;
            }
            continue;
        }
        go->name = cp->checkpointType == Checkpoint::CheckpointType::Speedtrap
                       ? "Checkpoint(SpeedTrap)"
                       : "Checkpoint(TimeCheckpoint)";
    }
}

}  // namespace paddock
