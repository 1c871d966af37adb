/*
 * Turns a track source into a closed centre line: poses at most about a metre apart, with the
 * distance of each along the lap and a list of sections. A source made of straights and arcs is
 * walked section by section in Build; one made of control points goes through BuildSpline, which
 * samples a curve, evens out the spacing, eases heights and banking, and lets FindCorners derive
 * the sections from the curvature. Both report problems as text in the errors list and return
 * nothing. Afterwards At and Nearest convert between a distance along the lap and a place in the
 * world. Throughout, heading 0 points along +z and grows towards +x, so a positive turn, curvature
 * or lateral offset is to the right.
 */
#include "CentreLine.h"

#include <algorithm>
#include <cmath>

namespace paddock::trackbuilder {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;
// Heights and banking ease over this many metres either side of a point.
constexpr double kEasing = 20;
// Longer laps than any circuit: the builder's checks grow with the square of the length.
constexpr double kMaxLap = 20000;

// A point on the ground plane, in double precision until the finished samples are stored as
// floats.
struct P2 {
    double x = 0, z = 0;
};

// Pose after `t` metres of a section starting at `p`, `h` (double precision so long laps close).
void Advance(const Section& s, double t, P2 p, double h, P2& out, double& hOut) {
    // The start point and heading come in by value, so callers may pass the same variables as
    // start and output to step along the lap.
    if (!s.arc) {
        out = {p.x + std::sin(h) * t, p.z + std::cos(h) * t};
        hOut = h;
        return;
    }
    double sgn = s.angle > 0 ? 1 : -1;
    double R = s.radius;
    // Centre of the turn lies to the right (or left) of the start.
    P2 c{p.x + std::cos(h) * R * sgn, p.z - std::sin(h) * R * sgn};
    // The point swings round the centre by t / R radians. From the origin at heading 0, a right
    // turn of radius 10 has its centre at (10, 0), and after 15.7 m, a quarter turn, it stands at
    // (10, 10) with heading pi / 2.
    double h2 = h + sgn * t / R;
    out = {c.x - std::cos(h2) * R * sgn, c.z + std::sin(h2) * R * sgn};
    hOut = h2;
}

// An arc's length follows from its angle and radius and its length field is not read: 90 degrees
// at 50 m gives 78.5 m.
double SectionLength(const Section& s) {
    return s.arc ? std::fabs(s.angle) * kDeg * s.radius : s.length;
}

// A pass over a closed spline: the dense polyline through the points and its running length.
struct Dense {
    // Parallel arrays with one entry per point. The last entry repeats the first, and s holds the
    // distance up to each point, so s.back() is the whole lap.
    std::vector<double> x, y, z, bank, s;
};

// Closed centripetal Catmull-Rom (Barry and Goldman's pyramid) through the points, on the
// ground plane, with the heights and banking between the points alongside.
bool SampleSpline(const std::vector<ControlPoint>& pts, Vector3 origin, Dense& out,
                  std::vector<std::string>& errors) {
    const size_t n = pts.size();
    auto at = [&pts, n](size_t i) -> const ControlPoint& { return pts[i % n]; };
    // The index wraps, so the gap from the last point back to the first is checked too. Points
    // this far apart also keep the knot differences below, which are used as divisors, well above
    // zero.
    for (size_t i = 0; i < n; ++i) {
        double d = std::hypot(at(i + 1).x - at(i).x, at(i + 1).z - at(i).z);
        if (d < 5) {
            errors.push_back("/points/" + std::to_string(i) + ": lies " + std::to_string(d) +
                             " m from the next point; keep points at least 5 m apart");
            return false;
        }
    }
    out = Dense{};
    for (size_t i = 0; i < n; ++i) {
        // The piece drawn runs from p[1] to p[2]; the outer two points only shape its ends.
        const ControlPoint* p[4] = {&at(i + n - 1), &at(i), &at(i + 1), &at(i + 2)};
        double t[4] = {0, 0, 0, 0};
        for (int k = 1; k < 4; ++k) {
            double d = std::hypot(p[k]->x - p[k - 1]->x, p[k]->z - p[k - 1]->z);
            // Knots are spaced by the square root of the distance, which is what makes the spline
            // centripetal: points 100 m apart are 10 apart in t, and points 25 m apart are 5. This
            // avoids loops and cusps where long and short gaps meet.
            t[k] = t[k - 1] + std::sqrt(std::max(d, 1e-6));
        }
        double chord = std::hypot(p[2]->x - p[1]->x, p[2]->z - p[1]->z);
        // One step for every 25 cm of chord, so 100 m gives 400. The loop stops short of p[2],
        // because the next piece begins there and a repeated point would have no direction.
        int steps = std::max(16, static_cast<int>(std::ceil(chord / 0.25)));
        for (int k = 0; k < steps; ++k) {
            double u = t[1] + (t[2] - t[1]) * k / steps;
            auto eval = [&](auto get) {
                double v0 = get(*p[0]), v1 = get(*p[1]), v2 = get(*p[2]), v3 = get(*p[3]);
                // Each level blends two neighbours of the level before. At u = t[1] every blend
                // that counts comes to v1, and at t[2] to v2, which is why the curve passes
                // through the control points.
                double a1 = ((t[1] - u) * v0 + (u - t[0]) * v1) / (t[1] - t[0]);
                double a2 = ((t[2] - u) * v1 + (u - t[1]) * v2) / (t[2] - t[1]);
                double a3 = ((t[3] - u) * v2 + (u - t[2]) * v3) / (t[3] - t[2]);
                double b1 = ((t[2] - u) * a1 + (u - t[0]) * a2) / (t[2] - t[0]);
                double b2 = ((t[3] - u) * a2 + (u - t[1]) * a3) / (t[3] - t[1]);
                return ((t[2] - u) * b1 + (u - t[1]) * b2) / (t[2] - t[1]);
            };
            out.x.push_back(origin.x + eval([](const ControlPoint& c) { return double(c.x); }));
            out.z.push_back(origin.z + eval([](const ControlPoint& c) { return double(c.z); }));
            // Heights and banking run straight from point to point here and are eased later:
            // the spline would overshoot them, banking the road the wrong way before a bend.
            double f = (u - t[1]) / (t[2] - t[1]);
            // Control points are relative to the track's origin, and their banking turns from
            // degrees to radians here.
            out.y.push_back(origin.y + p[1]->height + (p[2]->height - p[1]->height) * f);
            out.bank.push_back((p[1]->bank + (p[2]->bank - p[1]->bank) * f) * kDeg);
        }
    }
    // Closed: the running length ends back at the first point.
    out.x.push_back(out.x[0]), out.y.push_back(out.y[0]), out.z.push_back(out.z[0]);
    out.bank.push_back(out.bank[0]);
    out.s.assign(out.x.size(), 0);
    for (size_t k = 1; k < out.x.size(); ++k) {
        // Distance is measured in three dimensions, so a climb adds to the length of the lap.
        out.s[k] = out.s[k - 1] + std::sqrt(std::pow(out.x[k] - out.x[k - 1], 2) +
                                            std::pow(out.y[k] - out.y[k - 1], 2) +
                                            std::pow(out.z[k] - out.z[k - 1], 2));
    }
    return true;
}

// Brings an angle into the range from -pi to pi by taking off whole turns: 350 degrees becomes
// -10.
double WrapPi(double a) {
    return a - 2 * kPi * std::round(a / (2 * kPi));
}

// Total turn of a closed polyline (radians): +2 pi when it runs clockwise seen from above.
double TotalTurn(const Dense& d) {
    double turn = 0;
    const size_t n = d.x.size() - 1;  // the last point repeats the first
    for (size_t k = 0; k < n; ++k) {
        size_t a = (k + n - 1) % n, b = (k + 1) % n;
        double h0 = std::atan2(d.x[k] - d.x[a], d.z[k] - d.z[a]);
        double h1 = std::atan2(d.x[b] - d.x[k], d.z[b] - d.z[k]);
        // Each change of heading is wrapped before it is added; otherwise passing from 179 to -179
        // degrees would count as a turn of -358 instead of 2. A figure of eight adds up to about
        // zero, which is how BuildSpline recognises it.
        turn += WrapPi(h1 - h0);
    }
    return turn;
}

}  // namespace

Vector3 CentrePose::forward3() const {
    // The grade is rise per metre on the ground, so the vector has to be scaled back to unit
    // length: at 0.1 the factor is 0.995.
    float c = 1 / std::sqrt(1 + grade * grade);
    return {std::sin(heading) * c, grade * c, std::cos(heading) * c};
}
// A positive bank lowers the right-hand side of the road.
Vector3 CentrePose::right3() const {
    return {std::cos(heading) * std::cos(bank), -std::sin(bank),
            -std::sin(heading) * std::cos(bank)};
}
Vector3 CentrePose::up3() const {
    // On a road that both climbs and banks, the two vectors are not quite at right angles, so
    // their product is shorter than one and needs normalizing.
    return Vector3::Cross(forward3(), right3()).normalized();
}

// This and right() ignore grade and banking; Nearest measures on the ground plane with them.
Vector3 CentrePose::forward() const {
    return {std::sin(heading), 0, std::cos(heading)};
}
Vector3 CentrePose::right() const {
    return {std::cos(heading), 0, -std::sin(heading)};
}

std::optional<CentreLine> CentreLine::Build(const TrackSource& src,
                                            std::vector<std::string>& errors) {
    if (src.spline()) return BuildSpline(src, errors);
    // A copy, because the lengths solved for the "fit" straights are written into it and it later
    // becomes the line's own section list.
    std::vector<Section> secs = src.sections;
    double turn = 0;
    for (const Section& s : secs) turn += s.arc ? s.angle : 0;
    // Left and right arcs cancel out in the sum. Closing the heading does not yet close the
    // position, which is checked further down.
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
    // Walks the whole lap from the origin with whatever lengths secs holds at the moment, so the
    // solver below can try out values by changing them first.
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
        // Lengthening a straight by 1 m shifts the end by 1 m along its heading, so each column is
        // a unit vector and the determinant is the sine of the angle between the two straights.
        // Close to zero they pull along the same line and cannot close a gap across it.
        double a11 = e1.x - e0.x, a12 = e2.x - e0.x, a21 = e1.z - e0.z, a22 = e2.z - e0.z;
        double det = a11 * a22 - a12 * a21;
        double rx = src.origin.x - e0.x, rz = src.origin.z - e0.z;
        if (std::fabs(det) < 1e-3) {
            errors.push_back(
                "/sections: the two \"fit\" straights run parallel; pick two that cross");
            return std::nullopt;
        }
        // Cramer's rule. If the first straight runs along +x, the second along +z and the end
        // falls short by 100 m and 60 m, the lengths are 100 and 60.
        double l1 = (rx * a22 - a12 * rz) / det, l2 = (a11 * rz - a21 * rx) / det;
        // This also catches negative solutions, which would need a straight driven backwards.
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
    endPoint(end);
    // Measured again after the solving, so laps with and without "fit" straights pass the same
    // test. A gap of up to half a metre remains and is bridged by At between the last sample and
    // the first.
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
        // Every section starts on a sample of its own and is cut into equal steps of at most 1 m;
        // an arc of 78.5 m gets 79. The end of a section is left to the next one, so no place is
        // sampled twice.
        int n = std::max(1, static_cast<int>(std::ceil(len)));
        for (int k = 0; k < n; ++k) {
            double t = len * k / n;
            P2 q;
            double hq;
            Advance(s, t, p, h, q, hq);
            CentrePose pose;
            pose.position = {static_cast<float>(q.x), src.origin.y, static_cast<float>(q.z)};
            pose.heading = static_cast<float>(hq);
            // Signed curvature is one over the radius: 0.02 for a right-hander of 50 m, -0.02 for
            // a left-hander.
            pose.curvature = s.arc ? static_cast<float>((s.angle > 0 ? 1 : -1) / s.radius) : 0.0f;
            pose.section = static_cast<int>(i);
            line.samples_.push_back(pose);
            line.sampleS_.push_back(static_cast<float>(s0 + t));
        }
        // The next start is computed from this section's start and full length, not from its last
        // sample, which lies one step short of the end.
        Advance(s, len, p, h, p, h);
        s0 += len;
    }
    line.length_ = static_cast<float>(s0);
    line.sections_ = secs;
    return line;
}

std::optional<CentreLine> CentreLine::BuildSpline(const TrackSource& src,
                                                  std::vector<std::string>& errors) {
    std::vector<ControlPoint> pts = src.points;
    Dense d;
    if (!SampleSpline(pts, src.origin, d, errors)) return std::nullopt;
    double turn = TotalTurn(d);
    // The tolerance is about 3 degrees, since the turn is added up from many short chords.
    if (std::fabs(std::fabs(turn) - 2 * kPi) > 0.05) {
        errors.push_back("/points: the lap turns by " + std::to_string(turn / kDeg) +
                         " degrees in all; it crosses itself or doubles back");
        return std::nullopt;
    }
    // A direction of 0 keeps the order as drawn; otherwise a positive one asks for clockwise seen
    // from above. Points A B C D become A D C B, so the lap still starts at A, and the curve has
    // to be sampled again.
    if (src.direction != 0 && (turn > 0) != (src.direction > 0)) {
        // The other way round from the same first point; the banking changes sides with it.
        std::reverse(pts.begin() + 1, pts.end());
        for (ControlPoint& p : pts) p.bank = -p.bank;
        if (!SampleSpline(pts, src.origin, d, errors)) return std::nullopt;
    }

    CentreLine line;
    const double L = d.s.back();
    if (L > kMaxLap) {
        errors.push_back("/points: the lap is " + std::to_string(static_cast<int>(L)) +
                         " m long; keep it under " + std::to_string(static_cast<int>(kMaxLap)) +
                         " m");
        return std::nullopt;
    }
    // Rounding the count up and dividing the lap by it makes the steps equal with no short one at
    // the end: 1234.5 m gives 1235 steps of 0.9996 m.
    const int n = std::max(8, static_cast<int>(std::ceil(L)));
    const double step = L / n;
    std::vector<double> x(n), y(n), z(n), bank(n);
    // Both distances only grow, so j never has to go back and the resampling takes a single pass.
    size_t j = 0;
    for (int k = 0; k < n; ++k) {
        double s = k * step;
        while (j + 2 < d.s.size() && d.s[j + 1] <= s) ++j;
        double seg = d.s[j + 1] - d.s[j];
        double t = seg > 0 ? (s - d.s[j]) / seg : 0;
        x[k] = d.x[j] + (d.x[j + 1] - d.x[j]) * t;
        y[k] = d.y[j] + (d.y[j + 1] - d.y[j]) * t;
        z[k] = d.z[j] + (d.z[j + 1] - d.z[j]) * t;
        bank[k] = d.bank[j] + (d.bank[j + 1] - d.bank[j]) * t;
    }
    // Ease the climbs and the banking: twice a running mean, so the grade changes smoothly.
    const int half = std::max(1, static_cast<int>(std::round(kEasing / step)));
    for (std::vector<double>* v : {&y, &bank}) {
        for (int pass = 0; pass < 2; ++pass) {
            // The mean has to read values from before this pass, so it works from a copy while the
            // results overwrite the original.
            std::vector<double> in = *v;
            double sum = 0;
            for (int j = -half; j <= half; ++j) sum += in[(j % n + n) % n];
            for (int k = 0; k < n; ++k) {
                (*v)[k] = sum / (2 * half + 1);
                // Slides the window on by one, adding the sample that enters and taking off the
                // one that leaves, so the cost does not depend on its width. With 1 m steps it
                // spans 41 samples, and the indices wrap across the start line.
                sum += in[(k + half + 1) % n] - in[((k - half) % n + n) % n];
            }
        }
    }
    // Headings from the neighbours on both sides, run on over the lap without jumps.
    std::vector<double> heading(n), grade(n);
    for (int k = 0; k < n; ++k) {
        int a = (k + n - 1) % n, b = (k + 1) % n;
        double raw = std::atan2(x[b] - x[a], z[b] - z[a]);
        // Adds only the wrapped change, so 179 degrees is followed by 181 and not by -179. At can
        // then interpolate between neighbouring headings without spinning the wrong way round.
        heading[k] = k == 0 ? raw : heading[k - 1] + WrapPi(raw - heading[k - 1]);
        double run = std::hypot(x[b] - x[a], z[b] - z[a]);
        grade[k] = run > 0 ? (y[b] - y[a]) / run : 0;
    }
    line.samples_.resize(n);
    line.sampleS_.resize(n);
    for (int k = 0; k < n; ++k) {
        int a = (k + n - 1) % n, b = (k + 1) % n;
        // At the two ends of the lap the neighbours' headings differ by an extra whole turn, which
        // the wrapping removes.
        double dh = WrapPi(WrapPi(heading[b]) - WrapPi(heading[a]));
        CentrePose& p = line.samples_[k];
        p.position = {static_cast<float>(x[k]), static_cast<float>(y[k]), static_cast<float>(z[k])};
        p.heading = static_cast<float>(heading[k]);
        p.curvature = static_cast<float>(dh / (2 * step));
        p.bank = static_cast<float>(bank[k]);
        p.grade = static_cast<float>(grade[k]);
        line.sampleS_[k] = static_cast<float>(k * step);
        // One banked or raised sample is enough to mark the line as not flat; the small margins
        // absorb rounding.
        if (std::fabs(bank[k]) > 1e-6 || std::fabs(y[k] - src.origin.y) > 1e-4) line.flat_ = false;
    }
    line.length_ = static_cast<float>(L);
    // Comes last because it reads the finished samples and the length, and writes each sample's
    // section.
    if (!line.FindCorners(src, errors)) return std::nullopt;
    return line;
}

bool CentreLine::FindCorners(const TrackSource& src, std::vector<std::string>& errors) {
    const int n = static_cast<int>(samples_.size());
    const float step = length_ / n;
    // Curvature and the change of grade, averaged over some metres so a wobble of the
    // sampling does not split a corner.
    auto smooth = [n](const std::vector<float>& v, int half) {
        std::vector<float> out(n);
        for (int k = 0; k < n; ++k) {
            double sum = 0;
            for (int j = -half; j <= half; ++j) sum += v[((k + j) % n + n) % n];
            out[k] = static_cast<float>(sum / (2 * half + 1));
        }
        return out;
    };
    std::vector<float> kappa(n), grade(n);
    for (int k = 0; k < n; ++k) kappa[k] = samples_[k].curvature, grade[k] = samples_[k].grade;
    // Averages over about 6 m either side for the corner search only; the curvature stored in the
    // samples stays as it was.
    kappa = smooth(kappa, std::max(1, static_cast<int>(std::round(6 / step))));
    grade = smooth(grade, std::max(1, static_cast<int>(std::round(5 / step))));

    // Climbs a car can take, and crests and dips gentle enough that it keeps its wheels on the
    // road and the computer drivers' forward sensors do not see the road ahead as an obstacle.
    constexpr float kMaxGrade = 0.12f, kMinVerticalRadius = 300;
    int bend = std::max(1, static_cast<int>(std::round(10 / step)));
    for (int k = 0; k < n; ++k) {
        if (std::fabs(grade[k]) > kMaxGrade) {
            errors.push_back("/points: the road climbs " +
                             std::to_string(static_cast<int>(std::fabs(grade[k]) * 100)) +
                             " % at " + std::to_string(static_cast<int>(k * step)) +
                             " m; keep climbs under 12 %");
            return false;
        }
    }
    for (int k = 0; k < n; ++k) {
        std::string at = std::to_string(static_cast<int>(k * step)) + " m";
        // The change of grade per metre across about 20 m, which is roughly one over the vertical
        // radius. Going from -0.03 to 0.03 gives 0.003, a dip of 333 m that passes; reaching 0.05
        // instead gives 0.004, or 250 m, and is refused.
        float change = (grade[(k + bend) % n] - grade[(k + n - bend) % n]) / (2 * bend * step);
        if (std::fabs(change) > 1 / kMinVerticalRadius) {
            errors.push_back("/points: the " + std::string(change > 0 ? "dip" : "crest") + " at " +
                             at + " is too sharp (radius " +
                             std::to_string(static_cast<int>(1 / std::fabs(change))) +
                             " m); ease the heights over a longer stretch (300 m or more)");
            return false;
        }
    }

    // Corners: runs where the line keeps bending one way; a short easing between two bends the
    // same way does not split them.
    auto sign = [&](int k) {
        return kappa[k] > kCornerCurvature ? 1 : kappa[k] < -kCornerCurvature ? -1 : 0;
    };
    // The search below runs once from the first sample to the last without wrapping, so a bend
    // across the start line would be cut into two corners.
    if (sign(0) != 0) {
        errors.push_back("/points: the lap starts in a bend; put the first point on a straight");
        return false;
    }
    struct Run {
        int from, to, sgn;  // samples [from, to)
    };
    std::vector<Run> runs;
    for (int k = 0; k < n;) {
        if (sign(k) == 0) {
            ++k;
            continue;
        }
        int a = k, sg = sign(k);
        while (k < n && sign(k) == sg) ++k;
        // Only the latest run is compared, so two right-handers with a left-hander between them
        // stay apart. Right-hand runs over 100 to 140 m and 155 to 190 m become a single one from
        // 100 to 190.
        if (!runs.empty() && runs.back().sgn == sg && (a - runs.back().to) * step < 20) {
            runs.back().to = k;
        } else {
            runs.push_back({a, k, sg});
        }
    }
    std::vector<Run> corners;
    for (const Run& r : runs) {
        double t = 0;
        for (int k = r.from; k < r.to; ++k) t += kappa[k] * step;
        // Curvature times distance is the angle turned. Runs that turn too little are dropped here
        // and end up inside the straight around them.
        if (std::fabs(t) >= kCornerTurn * kDeg) corners.push_back(r);
    }
    if (corners.empty()) {
        errors.push_back("/points: no corner found on the lap");
        return false;
    }
    sections_.clear();
    starts_.clear();
    lengths_.clear();
    const CornerStyle& style = src.corners;
    auto addSection = [&](int from, int to, const Run* corner) {
        Section s;
        if (corner) {
            s.arc = true;
            double t = 0, most = 0;
            for (int k = from; k < to; ++k) {
                t += kappa[k] * step;
                most = std::max(most, static_cast<double>(std::fabs(kappa[k])));
            }
            s.angle = static_cast<float>(t / kDeg);
            // The radius is that of the tightest point, while the length comes from the samples.
            // Angle times radius therefore does not give a spline corner's length; lengths_ does.
            s.radius = static_cast<float>(1 / std::max(most, 1e-6));
            s.kerbEntry = style.kerbEntry, s.kerbApex = style.kerbApex, s.kerbExit = style.kerbExit;
            bool right = s.angle > 0;
            // A negative run-off in the style leaves the section's own value in place. The inside
            // of a right-hander is its right side, so the sides swap with the direction.
            if (style.runoffInside >= 0)
                (right ? s.runoffRight : s.runoffLeft) = style.runoffInside;
            if (style.runoffOutside >= 0)
                (right ? s.runoffLeft : s.runoffRight) = style.runoffOutside;
            // Bit 1 stands for the left side and bit 2 for the right, so gravel on both sides
            // gives 3.
            int g = (style.gravelInside ? (right ? 2 : 1) : 0) |
                    (style.gravelOutside ? (right ? 1 : 2) : 0);
            s.gravel = Side(g);
        }
        s.length = (to - from) * step;
        int index = static_cast<int>(sections_.size());
        // The index is taken before the section is pushed, so it matches the place the section is
        // about to get.
        for (int k = from; k < to; ++k) samples_[k].section = index;
        sections_.push_back(s);
        starts_.push_back(from * step);
        lengths_.push_back((to - from) * step);
    };
    int at = 0;
    for (const Run& c : corners) {
        // Whatever lies between two corners becomes a straight. Together the sections cover each
        // sample exactly once, in lap order; corners that touch get no empty straight between
        // them.
        if (c.from > at) addSection(at, c.from, nullptr);
        addSection(c.from, c.to, &c);
        at = c.to;
    }
    if (at < n) addSection(at, n, nullptr);
    return true;
}

int CentreLine::cornerCount() const {
    int count = 0;
    for (const Section& s : sections_) count += s.arc ? 1 : 0;
    return count;
}

float CentreLine::Wrap(float s) const {
    float w = std::fmod(s, length_);
    // The remainder keeps the sign of s, so on a lap of 1000 m, -30 becomes 970. A tiny negative
    // value can round up to the full length, which the next line turns into 0 to keep the result
    // below length_.
    if (w < 0) w += length_;
    return w >= length_ ? 0 : w;
}

CentrePose CentreLine::At(float s) const {
    s = Wrap(s);
    // Finds the first sample beyond s and steps back one, giving the last sample at or before it.
    size_t k = std::upper_bound(sampleS_.begin(), sampleS_.end(), s) - sampleS_.begin();
    k = k == 0 ? 0 : k - 1;
    size_t n = samples_.size();
    const CentrePose& a = samples_[k];
    const CentrePose& b = samples_[(k + 1) % n];
    // After the last sample comes the first one again, whose stored distance is 0, so the lap
    // length stands in for it.
    float sa = sampleS_[k], sb = k + 1 < n ? sampleS_[k + 1] : length_;
    float t = sb > sa ? (s - sa) / (sb - sa) : 0;
    // Section and curvature are taken from this sample as they are; the fields set below are
    // blended with the next one.
    CentrePose out = a;
    out.position = a.position + (b.position - a.position) * t;
    // Headings run on over the lap; past the last sample the closing sample is a whole turn on.
    out.heading =
        k + 1 < n ? a.heading + (b.heading - a.heading) * t : a.heading + a.curvature * (s - sa);
    out.bank = a.bank + (b.bank - a.bank) * t;
    out.grade = a.grade + (b.grade - a.grade) * t;
    return out;
}

void CentreLine::Nearest(Vector3 p, float& s, float& lateral) const {
    float best = 1e30f;
    size_t bi = 0;
    // Looks at every sample, comparing squared distances on the ground plane, so the height of p
    // plays no part and the cost grows with the lap.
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
    // The offset is measured from the refined place on the line, and comes out positive to the
    // right of the driving direction.
    CentrePose at = At(s);
    Vector3 e = p - at.position;
    e.y = 0;
    lateral = Vector3::Dot(e, at.right());
}

}  // namespace paddock::trackbuilder
