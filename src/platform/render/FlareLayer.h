#pragma once
// Marks a camera that shows lens flares. The renderer draws no flares; the marker keeps
// camera set-ups that ask for one complete.
#include "platform/Component.h"

namespace paddock {

class FlareLayer : public Component {};

}  // namespace paddock
