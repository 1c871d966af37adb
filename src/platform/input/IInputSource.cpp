/*
 * Supplies the defaults of an input source, including an empty device report.
 */
#include "platform/input/IInputSource.h"

namespace paddock {

IInputSource::~IInputSource() = default;

void IInputSource::AddDevices(InputDevices&) const {}

}  // namespace paddock
