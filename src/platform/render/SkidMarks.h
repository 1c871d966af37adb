#pragma once
// Tyre marks on the ground, one store per scene shared by every wheel: a fixed ring of
// sections, each joined to the one its wheel laid before it into a quad of the mark. When the
// ring is full the oldest section is reused; every section fades out over `fadeTime` of game
// time. The ring is allocated once, so laying and drawing marks never allocates.
#include <cstdint>
#include <vector>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/TypeRegistry.h"
#include "platform/Vector3.h"

namespace paddock {

class Scene;

class SkidMarks : public Component {
  public:
    struct Section {
        Vector3 position;       ///< centre of the mark, lifted off the ground (m)
        Vector3 side;           ///< half the mark's width, across the mark (m)
        float opacity = 0;      ///< 0..1 as laid
        float time = 0;         ///< game time it was laid (s)
        uint64_t serial = 0;    ///< 0: never used
        uint64_t previous = 0;  ///< the section it continues, 0 at the start of a mark
    };

    int maxSections = 4096;           ///< size of the ring: at most this many quads show
    float markWidth = 0.3f;           ///< (m) a tyre's tread
    float fadeTime = 30;              ///< (s) from laid to gone
    float groundOffset = 0.02f;       ///< (m) above the ground along its normal, over the road
    float minSectionDistance = 0.3f;  ///< (m) closer points extend nothing
    float maxSectionDistance = 3;     ///< (m) a longer jump (a respawn) starts a new mark
    Color color{0.04f, 0.04f, 0.04f, 0.85f};

    static void Reflect(TypeBuilder<SkidMarks>& t) {
        t.Field("maxSections", &SkidMarks::maxSections)
            .Field("markWidth", &SkidMarks::markWidth)
            .Field("fadeTime", &SkidMarks::fadeTime)
            .Field("groundOffset", &SkidMarks::groundOffset)
            .Field("minSectionDistance", &SkidMarks::minSectionDistance)
            .Field("maxSectionDistance", &SkidMarks::maxSectionDistance)
            .Field("color", &SkidMarks::color);
    }

    /// The scene's store, made on first use as the object "SkidMarks".
    static SkidMarks* Of(Scene& scene);

    /// Continues the mark that ended at section `last` (0 starts a new one) to `point` on a
    /// ground facing `normal`; returns the section to continue from next time.
    uint64_t Add(Vector3 point, Vector3 normal, float opacity, uint64_t last);

    /// Calls f(from, to, fromAlpha, toAlpha) for every quad still showing: from.position ±
    /// from.side to to.position ± to.side, at the given opacities (colour alpha and fade
    /// applied) at game time `now`.
    template <class F>
    void ForEachQuad(float now, F&& f) const {
        for (const Section& s : ring_) {
            const Section* from = Find(s.previous);
            if (!from) continue;
            float a = AlphaOf(*from, now), b = AlphaOf(s, now);
            if (a > 0 || b > 0) f(*from, s, a, b);
        }
    }
    /// Quads that still show at `now`.
    int QuadCount(float now) const;
    /// Sections the ring holds: maxSections from the first mark on, and it never grows.
    int capacity() const { return static_cast<int>(ring_.size()); }
    /// Opacity of a section at `now`: as laid, times the colour's alpha, fading to 0.
    float AlphaOf(const Section& s, float now) const;

  private:
    void Allocate();
    const Section* Find(uint64_t serial) const;
    Section* Find(uint64_t serial);

    std::vector<Section> ring_;
    uint64_t next_ = 1;  // serial of the next section
};

}  // namespace paddock
