/*
 * Holds the one journal the probes write to and registers both fixture components.
 */
#include "ProbeComponents.h"

namespace paddock::test {

std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

PADDOCK_REGISTER_COMPONENT(Probe)
PADDOCK_REGISTER_COMPONENT(ServiceProbe)

}  // namespace paddock::test
