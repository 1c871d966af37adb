#include "RacePace.h"

#include <algorithm>
#include <cmath>

namespace paddock::trackbuilder {

RacePace::RacePace(const CentreLine& line) : line_(line) {
    const int n = std::max(8, static_cast<int>(std::ceil(line.length() / 2)));
    step_ = line.length() / n;
    // The curvature over a few metres either side: the car cuts the sampling's wobbles.
    std::vector<float> limit(n);
    for (int i = 0; i < n; ++i) {
        float k = 0;
        for (int j = -3; j <= 3; ++j) k += std::fabs(line.At((i + j) * step_).curvature);
        k /= 7;
        limit[i] = k > 1e-6f ? std::min(kTopSpeed, std::sqrt(kSideGrip / k)) : kTopSpeed;
    }
    // Accelerating out of each bend and braking into the next, round twice so the lap closes.
    speed_ = limit;
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 1; i <= n; ++i) {
            float v = speed_[(i - 1) % n];
            speed_[i % n] = std::min(speed_[i % n], std::sqrt(v * v + 2 * kAcceleration * step_));
        }
        for (int i = n - 1; i >= -n; --i) {
            int a = (i % n + n) % n, b = ((i + 1) % n + n) % n;
            float v = speed_[b];
            speed_[a] = std::min(speed_[a], std::sqrt(v * v + 2 * kBraking * step_));
        }
    }
}

float RacePace::SpeedAt(float s) const {
    const int n = static_cast<int>(speed_.size());
    int i = static_cast<int>(std::floor(line_.Wrap(s) / step_));
    return speed_[((i % n) + n) % n];
}

float RacePace::Seconds(float from, float to, bool standing) const {
    float t = 0;
    for (float s = from; s < to; s += step_) {
        float v = SpeedAt(s);
        if (standing) v = std::min(v, std::sqrt(2 * kAcceleration * (s - from + step_)));
        t += std::min(step_, to - s) / std::max(v, 1.0f);
    }
    return t;
}

std::vector<Marker> RacePace::PlaceCheckpoints(float finishLine, float startClock,
                                               float timeToAdd) const {
    const float L = line_.length();
    // The farthest point in reach of a clock, 10 m at a time.
    auto reach = [this](float from, float clock, bool standing) {
        float to = from + 10;
        while (Seconds(from, to + 10, standing) <= clock * kClockShare) to += 10;
        return to;
    };
    std::vector<Marker> out;
    float first = reach(finishLine, startClock, true);
    float at = first;
    out.push_back({line_.Wrap(first), timeToAdd});
    for (;;) {
        float next = reach(at, timeToAdd, false);
        if (next >= first + L) break;  // the next lap's first one is in reach of this one
        at = next;
        out.push_back({line_.Wrap(at), timeToAdd});
    }
    return out;
}

std::vector<Marker> RacePace::PlaceSpeedTraps(int count) const {
    std::vector<Marker> out;
    const float L = line_.length();
    std::vector<float> taken;
    for (int k = 0; k < count; ++k) {
        float best = -1, bestS = 0;
        for (float s = 0; s < L; s += step_) {
            bool near = false;
            for (float t : taken) {
                float d = std::fabs(s - t);
                near = near || std::min(d, L - d) < L / (2 * count);
            }
            // The first point of the fastest stretch.
            if (!near && SpeedAt(s) > best + 0.01f) best = SpeedAt(s), bestS = s;
        }
        taken.push_back(bestS);
    }
    std::sort(taken.begin(), taken.end());
    for (float s : taken) out.push_back({s, 10});
    return out;
}

}  // namespace paddock::trackbuilder
