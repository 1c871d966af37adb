/*
 * Turns every quad the stores hand out into two triangles and passes them to the sprite batch, one
 * draw per store that has any. The blend state is set just before the first such draw and undone
 * after the last, so a frame without marks leaves it alone.
 */
#include "engine/gl/GlSkidMarkDrawer.h"

#include <cmath>

#include "platform/render/SkidMarks.h"

namespace paddock {

int GlSkidMarkDrawer::Draw(const std::vector<const SkidMarks*>& stores, float now,
                           const Matrix4x4& viewProj, Vector3 cameraPos, float fogDensity,
                           GlSpriteBatch& sprites, GLuint texture) {
    int quads = 0;
    bool stateSet = false;
    for (const SkidMarks* marks : stores) {
        triangles_.clear();
        const Color c = marks->color;
        auto vertex = [&](Vector3 p, float u, float alpha) {
            // As the lit shader fogs the road: what is left of the road's own colour.
            if (fogDensity > 0) {
                // Squared exponential falloff: at density 0.01 a vertex 100 m away gets d = 1 and
                // keeps exp(-1), about 37%, of its alpha.
                float d = Vector3::Distance(p, cameraPos) * fogDensity;
                alpha *= std::exp(-d * d);
            }
            triangles_.push_back({p.x, p.y, p.z, u, 0.5f, c.r, c.g, c.b, alpha});
        };
        marks->ForEachQuad(now, [&](const SkidMarks::Section& from, const SkidMarks::Section& to,
                                    float fromAlpha, float toAlpha) {
            // a and b are the edges of the earlier section, d and e those of the later; the quad
            // is split along a-e.
            Vector3 a = from.position - from.side, b = from.position + from.side;
            Vector3 d = to.position - to.side, e = to.position + to.side;
            vertex(a, 0, fromAlpha);
            vertex(b, 1, fromAlpha);
            vertex(e, 1, toAlpha);
            vertex(a, 0, fromAlpha);
            vertex(e, 1, toAlpha);
            vertex(d, 0, toAlpha);
            ++quads;
        });
        if (triangles_.empty()) continue;
        if (!stateSet) {
            stateSet = true;
            gl().Enable(GL_BLEND);
            gl().BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            gl().DepthMask(GL_FALSE);
            gl().Disable(GL_CULL_FACE);
        }
        sprites.Draw(triangles_, texture, false, viewProj);
    }
    if (stateSet) {
        // Fixed values, not the caller's earlier ones; the blend function stays changed.
        gl().DepthMask(GL_TRUE);
        gl().Enable(GL_CULL_FACE);
        gl().Disable(GL_BLEND);
    }
    return quads;
}

}  // namespace paddock
