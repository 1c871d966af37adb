#include "career/Standings.h"

namespace paddock {

PADDOCK_REGISTER_COMPONENT(Standings)

void Standings::Awake() { instance = this; }

}  // namespace paddock
