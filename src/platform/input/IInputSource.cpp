/*
 * Gives the virtual destructor its single, default definition out of line.
 */
#include "platform/input/IInputSource.h"

namespace paddock {

IInputSource::~IInputSource() = default;

}  // namespace paddock
