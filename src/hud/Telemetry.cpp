#include "hud/Telemetry.h"

namespace paddock {

namespace {

float Mix(float a, float b, float t) {
    return a + (b - a) * t;
}

}  // namespace

void Telemetry::BeginLap(int number, float routeDistance, float time) {
    if (open_) EndLap(time, false);
    Lap lap;
    lap.number = number;
    laps_.push_back(std::move(lap));
    open_ = true;
    lapStart_ = routeDistance;
    lapStartTime_ = time;
    havePrevious_ = false;
    nextMark_ = 0;
}

void Telemetry::Record(float routeDistance, const Reading& reading) {
    if (!open_) return;
    const float d = routeDistance - lapStart_;
    // The first reading of a lap stands for its start.
    const float d0 = havePrevious_ ? previousDistance_ : 0;
    const Reading& r0 = havePrevious_ ? previous_ : reading;
    std::vector<Sample>& samples = laps_.back().samples;
    while (nextMark_ <= d) {
        const float span = d - d0;
        const float t = span > 0 ? (nextMark_ - d0) / span : 1;
        Sample s;
        s.distance = nextMark_;
        s.reading.speed = Mix(r0.speed, reading.speed, t);
        s.reading.throttle = Mix(r0.throttle, reading.throttle, t);
        s.reading.brake = Mix(r0.brake, reading.brake, t);
        s.reading.steer = Mix(r0.steer, reading.steer, t);
        // A gear has no in-between: the nearer reading's.
        s.reading.gear = t < 0.5f ? r0.gear : reading.gear;
        samples.push_back(s);
        nextMark_ += step_;
    }
    // A car that rolls back keeps the furthest point it reached as the place marks count from,
    // so the marks it drives again are not sampled twice.
    if (!havePrevious_ || d >= previousDistance_) {
        previousDistance_ = d;
        previous_ = reading;
        havePrevious_ = true;
    }
}

void Telemetry::EndLap(float time, bool complete) {
    if (!open_) return;
    open_ = false;
    laps_.back().time = time - lapStartTime_;
    laps_.back().complete = complete;
}

const Telemetry::Lap* Telemetry::BestLap() const {
    const Lap* best = nullptr;
    for (const Lap& l : laps_) {
        if (l.complete && (!best || l.time < best->time)) best = &l;
    }
    return best;
}

const Telemetry::Lap* Telemetry::LastLap() const {
    for (auto it = laps_.rbegin(); it != laps_.rend(); ++it) {
        if (it->complete) return &*it;
    }
    return nullptr;
}

}  // namespace paddock
