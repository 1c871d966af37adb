/*
 * Registers the Checkpoint component; its fields and defaults are in the header.
 */
#include "race/Checkpoint.h"

namespace paddock {

PADDOCK_REGISTER_COMPONENT(Checkpoint)

}  // namespace paddock
