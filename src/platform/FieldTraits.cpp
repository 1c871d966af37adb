/*
 * Reads a JSON array of exactly `n` numbers into floats, stopping at the first misfit.
 */
#include "platform/FieldTraits.h"

namespace paddock::detail {

bool ReadFloats(const nlohmann::json& j, float* out, size_t n) {
    if (!j.is_array() || j.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (!NumberAs(j[i], out[i])) return false;
    }
    return true;
}

}  // namespace paddock::detail
