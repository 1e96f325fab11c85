#pragma once

#include <zk/Vertex.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace zk::priv
{

// Quads go to the driver as four corners and six 16-bit indices into a chunk of corners: a
// chunk holds at most this many quads, so that its indices fit.
constexpr std::size_t QuadsPerChunk = 16384;
constexpr std::size_t VerticesPerChunk = QuadsPerChunk * 4;

// Whether two coordinates are the same to a 256th of a unit, the sub-pixel precision to which
// rasterisers snap positions (under a view of one unit per pixel).
inline bool sameSnapped(float left, float right)
{
    return std::lround(left * 256.f) == std::lround(right * 256.f);
}

// Whether the quad's sides run along the axes (the quad is turned by a multiple of 90 degrees,
// or not at all). Such a quad is the one a driver may fill as a rectangle rather than as two
// triangles. The corners are in triangle-strip order.
inline bool isAxisAligned(const Vertex* corners)
{
    const Vector2f& a = corners[0].position;
    const Vector2f& b = corners[1].position;
    const Vector2f& c = corners[2].position;
    const Vector2f& d = corners[3].position;
    // A turned quad's first side is well off both axes; this settles most quads cheaply.
    if (std::fabs(a.x - b.x) > 0.01f && std::fabs(a.y - b.y) > 0.01f)
        return false;
    return (sameSnapped(a.x, b.x) && sameSnapped(c.x, d.x) && sameSnapped(a.y, c.y) &&
            sameSnapped(b.y, d.y)) ||
           (sameSnapped(a.y, b.y) && sameSnapped(c.y, d.y) && sameSnapped(a.x, c.x) &&
            sameSnapped(b.x, d.x));
}

// The six indices of the quad whose strip-ordered corners start at `first`: (0, 1, 2) and the
// other half in the vertex order the driver gives a lone quad's strip, (1, 2, 3) where it fills
// the quad as a rectangle, (2, 1, 3) where it sets up two triangles. The order decides how
// texture coordinates round on texel edges, so the quads then look exactly as drawn one by one.
inline void writeQuadIndices(std::uint16_t* out, std::size_t first, bool aligned)
{
    const auto index = [first](std::size_t corner)
    {
        return static_cast<std::uint16_t>(first + corner);
    };
    out[0] = index(0);
    out[1] = index(1);
    out[2] = index(2);
    out[3] = index(aligned ? 1 : 2);
    out[4] = index(aligned ? 2 : 1);
    out[5] = index(3);
}

} // namespace zk::priv
