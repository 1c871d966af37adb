#pragma once
// A local point's world position, worked out again only when the transform has moved or the
// point itself changed (compared by bits: a -0 and a 0 are equal floats but need not give the
// same point). For points asked about many times a step: a body's centre of mass, a wheel's
// suspension top.
#include <cstdint>
#include <cstring>

#include "platform/Transform.h"
#include "platform/Vector3.h"

namespace paddock {

class KeptWorldPoint {
  public:
    Vector3 Of(const Transform& t, const Vector3& local) {
        if (!known_ || std::memcmp(&from_, &local, sizeof local) != 0 ||
            version_ != t.worldVersion()) {
            world_ = t.TransformPoint(local);
            from_ = local;
            version_ = t.worldVersion();
            known_ = true;
        }
        return world_;
    }

  private:
    Vector3 world_;
    Vector3 from_;  // the local point world_ was worked out from
    uint32_t version_ = 0;
    bool known_ = false;
};

}  // namespace paddock
