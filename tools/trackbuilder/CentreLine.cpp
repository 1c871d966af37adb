/*
 * Turns a list of straights and arcs into a closed lap sampled about once a metre, then answers
 * questions by distance along it. Build rejects sections that do not turn full circle, solves the
 * two "fit" straights if there are any, checks the remaining gap and only then fills the samples.
 * At blends between neighbouring samples, and Nearest goes the other way, from a point to a
 * distance and a sideways offset. Both rely on Wrap, so distances before the start or past the end
 * are accepted.
 */
#include "CentreLine.h"

#include <algorithm>
#include <cmath>

namespace paddock::trackbuilder {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;

struct P2 {
    double x = 0, z = 0;
};

// Pose after `t` metres of a section starting at `p`, `h` (double precision so long laps close).
void Advance(const Section& s, double t, P2 p, double h, P2& out, double& hOut) {
    // The start pose comes in by value, so callers may pass the same variables for start and
    // result, as Build does when it chains sections.
    if (!s.arc) {
        out = {p.x + std::sin(h) * t, p.z + std::cos(h) * t};
        hOut = h;
        return;
    }
    double sgn = s.angle > 0 ? 1 : -1;
    double R = s.radius;
    // Centre of the turn lies to the right (or left) of the start.
    P2 c{p.x + std::cos(h) * R * sgn, p.z - std::sin(h) * R * sgn};
    // Arc length over radius is the angle turned. From the origin at heading 0, a right turn of
    // radius 100 has its centre at (100, 0); after 157.08 m the heading is 1.5708 and the point is
    // (100, 100).
    double h2 = h + sgn * t / R;
    out = {c.x - std::cos(h2) * R * sgn, c.z + std::sin(h2) * R * sgn};
    hOut = h2;
}

// The stored length counts for straights only; an arc's follows from its angle, so 90 degrees at
// 50 m radius gives 78.54 m.
double SectionLength(const Section& s) {
    return s.arc ? std::fabs(s.angle) * kDeg * s.radius : s.length;
}

}  // namespace

Vector3 CentrePose::forward() const {
    return {std::sin(heading), 0, std::cos(heading)};
}
Vector3 CentrePose::right() const {
    return {std::cos(heading), 0, -std::sin(heading)};
}

std::optional<CentreLine> CentreLine::Build(const TrackSource& src,
                                            std::vector<std::string>& errors) {
    // A working copy, because the solver below overwrites the lengths of the "fit" straights.
    std::vector<Section> secs = src.sections;
    double turn = 0;
    for (const Section& s : secs) turn += s.arc ? s.angle : 0;
    if (std::fabs(std::fabs(turn) - 360.0) > 0.01) {
        errors.push_back("/sections: the arcs turn by " + std::to_string(turn) +
                         " degrees in all; a closed lap turns by 360 (or -360)");
        return std::nullopt;
    }
    std::vector<int> fits;
    for (size_t i = 0; i < secs.size(); ++i) {
        if (secs[i].fit) fits.push_back(static_cast<int>(i));
    }
    if (fits.size() != 0 && fits.size() != 2) {
        errors.push_back("/sections: mark exactly two straights \"fit\" (or none)");
        return std::nullopt;
    }
    // Captures the sections by reference, so each call sees the trial lengths set just before it.
    auto endPoint = [&secs, &src](P2& end) {
        P2 p{src.origin.x, src.origin.z};
        double h = src.heading * kDeg;
        for (const Section& s : secs) Advance(s, SectionLength(s), p, h, p, h);
        end = p;
    };
    if (fits.size() == 2) {
        // The end point is linear in the two unknown lengths: solve end == origin.
        P2 e0, e1, e2;
        secs[fits[0]].length = 0;
        secs[fits[1]].length = 0;
        endPoint(e0);
        secs[fits[0]].length = 1;
        endPoint(e1);
        secs[fits[0]].length = 0;
        secs[fits[1]].length = 1;
        endPoint(e2);
        // Each column is how far the end moves per metre of one "fit" straight, measured against
        // the layout with both at zero. The determinant is then the sine of the angle between
        // them, up to sign.
        double a11 = e1.x - e0.x, a12 = e2.x - e0.x, a21 = e1.z - e0.z, a22 = e2.z - e0.z;
        double det = a11 * a22 - a12 * a21;
        double rx = src.origin.x - e0.x, rz = src.origin.z - e0.z;
        if (std::fabs(det) < 1e-3) {
            errors.push_back(
                "/sections: the two \"fit\" straights run parallel; pick two that cross");
            return std::nullopt;
        }
        // Cramer's rule. With the straights heading 0 and 90 degrees and the end short by x 30, z
        // 40, the determinant is -1 and the lengths come out as 40 and 30.
        double l1 = (rx * a22 - a12 * rz) / det, l2 = (a11 * rz - a21 * rx) / det;
        // A negative solution would mean driving a straight backwards, so anything under a metre
        // is refused.
        if (l1 < 1 || l2 < 1) {
            errors.push_back("/sections: closing the lap needs the \"fit\" straights " +
                             std::to_string(fits[0]) + " and " + std::to_string(fits[1]) +
                             " to be " + std::to_string(l1) + " m and " + std::to_string(l2) +
                             " m long; change the other sections");
            return std::nullopt;
        }
        secs[fits[0]].length = static_cast<float>(l1);
        secs[fits[1]].length = static_cast<float>(l2);
    }
    P2 end;
    // Measured again even after a fit, since the solved lengths were rounded to float.
    endPoint(end);
    double gap = std::hypot(end.x - src.origin.x, end.z - src.origin.z);
    if (gap > 0.5) {
        errors.push_back(
            "/sections: the lap ends " + std::to_string(gap) +
            " m from where it starts; adjust the sections or mark two straights \"fit\"");
        return std::nullopt;
    }

    CentreLine line;
    P2 p{src.origin.x, src.origin.z};
    double h = src.heading * kDeg, s0 = 0;
    for (size_t i = 0; i < secs.size(); ++i) {
        const Section& s = secs[i];
        double len = SectionLength(s);
        line.starts_.push_back(static_cast<float>(s0));
        line.lengths_.push_back(static_cast<float>(len));
        // At least one sample per section. The section's end is left out because the next section
        // starts there: 2.5 m gives samples at 0, 0.83 and 1.67.
        int n = std::max(1, static_cast<int>(std::ceil(len)));
        for (int k = 0; k < n; ++k) {
            double t = len * k / n;
            P2 q;
            double hq;
            Advance(s, t, p, h, q, hq);
            CentrePose pose;
            pose.position = {static_cast<float>(q.x), src.origin.y, static_cast<float>(q.z)};
            pose.heading = static_cast<float>(hq);
            pose.curvature = s.arc ? static_cast<float>((s.angle > 0 ? 1 : -1) / s.radius) : 0.0f;
            pose.section = static_cast<int>(i);
            line.samples_.push_back(pose);
            line.sampleS_.push_back(static_cast<float>(s0 + t));
        }
        // The next start is computed from this section's start in double precision, not from the
        // last float sample, so rounding does not build up.
        Advance(s, len, p, h, p, h);
        s0 += len;
    }
    line.length_ = static_cast<float>(s0);
    return line;
}

float CentreLine::Wrap(float s) const {
    float w = std::fmod(s, length_);
    if (w < 0) w += length_;
    // A tiny negative distance plus the length can round to the length itself; returning 0 keeps
    // the range half open.
    return w >= length_ ? 0 : w;
}

CentrePose CentreLine::At(float s) const {
    s = Wrap(s);
    // The first sample beyond s, less one, is the sample at or before it.
    size_t k = std::upper_bound(sampleS_.begin(), sampleS_.end(), s) - sampleS_.begin();
    k = k == 0 ? 0 : k - 1;
    size_t n = samples_.size();
    const CentrePose& a = samples_[k];
    const CentrePose& b = samples_[(k + 1) % n];
    // The last sample's span ends at the lap length, not at the first sample's distance of 0.
    float sa = sampleS_[k], sb = k + 1 < n ? sampleS_[k + 1] : length_;
    float t = sb > sa ? (s - sa) / (sb - sa) : 0;
    // Curvature and section are taken from the sample behind, not blended, so they switch at
    // section borders.
    CentrePose out = a;
    out.position = a.position + (b.position - a.position) * t;
    // Headings run on over the lap; past the last sample the closing sample is a whole turn on.
    out.heading =
        k + 1 < n ? a.heading + (b.heading - a.heading) * t : a.heading + a.curvature * (s - sa);
    return out;
}

// Scans all the samples for the closest one on the ground, ignoring height, then shifts along its
// tangent and measures the offset from the pose found there.
void CentreLine::Nearest(Vector3 p, float& s, float& lateral) const {
    float best = 1e30f;
    size_t bi = 0;
    for (size_t k = 0; k < samples_.size(); ++k) {
        float dx = samples_[k].position.x - p.x, dz = samples_[k].position.z - p.z;
        float d = dx * dx + dz * dz;
        if (d < best) {
            best = d;
            bi = k;
        }
    }
    // Refine along the local tangent so the answer does not step with the sampling.
    const CentrePose& c = samples_[bi];
    Vector3 d = p - c.position;
    d.y = 0;
    float along = Vector3::Dot(d, c.forward());
    s = Wrap(sampleS_[bi] + along);
    CentrePose at = At(s);
    Vector3 e = p - at.position;
    e.y = 0;
    lateral = Vector3::Dot(e, at.right());
}

}  // namespace paddock::trackbuilder
