#pragma once

#include <zk/Color.hpp>
#include <zk/Vector2.hpp>

#include <cstddef>

namespace zk
{

/// One point of a primitive, laid out as the 20-byte record of OpenGL's interleaved
/// client-side arrays: position at byte 0, colour at 8, texture coordinates at 12.
struct Vertex
{
    /// Position (0, 0), opaque white, texture coordinates (0, 0).
    constexpr Vertex() = default;

    /// A vertex at the position, opaque white, texture coordinates (0, 0).
    /// \param vertexPosition The position.
    constexpr explicit Vertex(const Vector2f& vertexPosition) : position(vertexPosition) {}

    /// A vertex at the position with the colour, texture coordinates (0, 0).
    /// \param vertexPosition The position.
    /// \param vertexColor The colour.
    constexpr Vertex(const Vector2f& vertexPosition, Color vertexColor)
        : position(vertexPosition), color(vertexColor)
    {
    }

    /// A vertex at the position with the texture coordinates, opaque white.
    /// \param vertexPosition The position.
    /// \param vertexTexCoords The texture coordinates.
    constexpr Vertex(const Vector2f& vertexPosition, const Vector2f& vertexTexCoords)
        : position(vertexPosition), texCoords(vertexTexCoords)
    {
    }

    /// A vertex of the given position, colour and texture coordinates.
    /// \param vertexPosition The position.
    /// \param vertexColor The colour.
    /// \param vertexTexCoords The texture coordinates.
    constexpr Vertex(const Vector2f& vertexPosition, Color vertexColor,
                     const Vector2f& vertexTexCoords)
        : position(vertexPosition), color(vertexColor), texCoords(vertexTexCoords)
    {
    }

    /// In the drawing's local coordinates (pixels of the target under the default view).
    Vector2f position;
    /// Multiplied with the texel colour when a texture is bound.
    Color color = Color(255, 255, 255, 255);
    /// In texels of the texture, not normalised.
    Vector2f texCoords;
};

static_assert(sizeof(Vertex) == 20, "a vertex is a 20-byte record");
static_assert(offsetof(Vertex, position) == 0, "the position starts the record");
static_assert(offsetof(Vertex, color) == 8, "the colour follows the position");
static_assert(offsetof(Vertex, texCoords) == 12, "the texture coordinates end the record");

} // namespace zk
