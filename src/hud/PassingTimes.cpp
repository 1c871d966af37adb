/*
 * Times each racer at evenly spaced route boundaries and compares two racers at a boundary both
 * have passed. Record fills one list of clock times per racer id, in boundary order, and the gap
 * queries read the same index from two lists. A negative time marks a boundary whose passing was
 * not seen.
 */
#include "hud/PassingTimes.h"

#include <cstddef>

namespace paddock {

void PassingTimes::SetSpacing(float spacing) {
    if (spacing == spacing_) return;
    spacing_ = spacing > 0 ? spacing : 0;
    // Stored entries count boundaries of the old spacing, so they mean nothing under the new one.
    racers_.clear();
}

void PassingTimes::Record(const void* id, float distance, float clock) {
    if (spacing_ <= 0) return;
    Racer& r = racers_[id];
    if (!r.sampled) {
        // Boundaries already behind a racer first seen are not its to claim.
        r.sampled = true;
        r.lastDistance = distance;
        r.lastClock = clock;
        // First seen at 250 m with a spacing of 100, a racer gets two entries of -1, which keeps
        // later indices aligned with the other racers'.
        const int passed = distance > 0 ? static_cast<int>(distance / spacing_) : 0;
        r.times.assign(passed, -1.0f);
        return;
    }
    // lastDistance stays at the furthest point reached, so a boundary crossed again after
    // reversing is not timed twice.
    if (distance <= r.lastDistance) return;
    for (;;) {
        // One sample may cross several boundaries, hence the loop. With spacing 100, going from 80
        // m at 10 s to 120 m at 12 s gives f = 0.5 and a time of 11 s.
        const float boundary = spacing_ * static_cast<float>(r.times.size() + 1);
        if (distance < boundary) break;
        const float f = boundary <= r.lastDistance
                            ? 1.0f
                            : (boundary - r.lastDistance) / (distance - r.lastDistance);
        r.times.push_back(r.lastClock + (clock - r.lastClock) * f);
    }
    r.lastDistance = distance;
    r.lastClock = clock;
}

const PassingTimes::Racer* PassingTimes::Find(const void* id) const {
    auto it = racers_.find(id);
    return it == racers_.end() ? nullptr : &it->second;
}

namespace {
// The gap at the last boundary `late` passed, which `early` passed too.
bool GapAt(const std::vector<float>& early, const std::vector<float>& late, float& gap) {
    // An `early` list shorter than `late` means the supposed leader has not reached that boundary,
    // so there is no gap to give.
    if (late.empty() || early.size() < late.size()) return false;
    const size_t k = late.size() - 1;
    if (early[k] < 0 || late[k] < 0) return false;
    gap = late[k] - early[k];
    return true;
}
}  // namespace

bool PassingTimes::GapAhead(const void* me, const void* ahead, float& gap) const {
    const Racer* m = Find(me);
    const Racer* a = Find(ahead);
    return m && a && GapAt(a->times, m->times, gap);
}

bool PassingTimes::GapBehind(const void* me, const void* behind, float& gap) const {
    const Racer* m = Find(me);
    const Racer* b = Find(behind);
    return m && b && GapAt(m->times, b->times, gap);
}

}  // namespace paddock
