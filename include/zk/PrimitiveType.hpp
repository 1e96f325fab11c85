#pragma once

namespace zk
{

/// The kinds of primitive a list of vertices can form. There is no line loop, so from
/// LineStrip on the values differ from those of the OpenGL modes they stand for.
enum class PrimitiveType
{
    Points = 0,        ///< each vertex a point
    Lines = 1,         ///< each pair of vertices a line
    LineStrip = 2,     ///< each vertex joined to the previous one
    Triangles = 3,     ///< each three vertices a triangle
    TriangleStrip = 4, ///< each vertex with the two before it
    TriangleFan = 5,   ///< each vertex with the one before it and the first
    Quads = 6          ///< each four vertices a quadrilateral
};

} // namespace zk
