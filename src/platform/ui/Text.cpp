#include "platform/ui/Text.h"

namespace paddock {

PADDOCK_REGISTER_COMPONENT(Text)

}  // namespace paddock
