#pragma once
// Flat shapes made in code, drawn on a canvas: coloured triangles in 0..1 coordinates of the
// rectangle (x right, y up), so lines, markers and figures that move or turn every frame need
// no picture. The graphic's colour multiplies each vertex's own.
#include <vector>

#include "platform/Color.h"
#include "platform/Vector2.h"
#include "platform/ui/Graphic.h"

namespace paddock {

class VectorShape : public Graphic {
  public:
    struct Vertex {
        Vector2 p;  ///< 0..1 of the rectangle
        Color c;
    };

    static void Reflect(TypeBuilder<VectorShape>& t) { Graphic::Reflect(t); }

    /// Three vertices a triangle.
    const std::vector<Vertex>& triangles() const { return triangles_; }
    void Clear() { triangles_.clear(); }

    void AddTriangle(Vector2 a, Vector2 b, Vector2 c, Color colour);
    /// A band `width` wide from `a` to `b` (width in the same units as the points; the
    /// rectangle's aspect is the caller's to allow for).
    void AddSegment(Vector2 a, Vector2 b, float width, Color colour);
    /// A filled polygon with `sides` corners around `centre`, `radius` across in x and in y.
    void AddDisc(Vector2 centre, Vector2 radius, int sides, Color colour);

  private:
    std::vector<Vertex> triangles_;
};

}  // namespace paddock
