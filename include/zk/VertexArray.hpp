#pragma once

#include <zk/Config.hpp>
#include <zk/Drawable.hpp>
#include <zk/PrimitiveType.hpp>
#include <zk/Rect.hpp>
#include <zk/Vertex.hpp>

#include <cstddef>
#include <vector>

namespace zk
{

/// A resizable list of vertices with the kind of primitive they form, drawn with one draw call
/// (through the states' transform, texture, blend mode and shader). Nothing is drawn, and the
/// target's context is not even activated, while the list is empty.
class ZK_GRAPHICS_API VertexArray : public Drawable
{
public:
    /// No vertices, forming points.
    VertexArray();

    /// `vertexCount` default vertices forming primitives of the type.
    /// \param type The kind of primitive.
    /// \param vertexCount The number of vertices.
    explicit VertexArray(PrimitiveType type, std::size_t vertexCount = 0);

    /// The number of vertices.
    /// \return The count.
    std::size_t getVertexCount() const { return m_vertices.size(); }

    /// The vertex at the index, which the caller keeps below getVertexCount().
    /// \param index The index.
    /// \return The vertex.
    Vertex& operator[](std::size_t index) { return m_vertices[index]; }

    /// The vertex at the index, which the caller keeps below getVertexCount().
    /// \param index The index.
    /// \return The vertex.
    const Vertex& operator[](std::size_t index) const { return m_vertices[index]; }

    /// Removes every vertex (the memory is kept for the next fill).
    void clear();

    /// Makes the list `vertexCount` long: vertices added are default ones, those past the new
    /// end are removed.
    /// \param vertexCount The new number of vertices.
    void resize(std::size_t vertexCount);

    /// Adds a vertex at the end.
    /// \param vertex The vertex.
    void append(const Vertex& vertex);

    /// Sets the kind of primitive the vertices form.
    /// \param type The kind of primitive.
    void setPrimitiveType(PrimitiveType type);

    /// The kind of primitive the vertices form.
    /// \return The kind of primitive.
    PrimitiveType getPrimitiveType() const { return m_primitiveType; }

    /// The smallest axis-aligned rectangle holding every vertex's position; (0, 0, 0, 0) for no
    /// vertices.
    /// \return The rectangle.
    FloatRect getBounds() const;

private:
    void draw(RenderTarget& target, RenderStates states) const override;

    std::vector<Vertex> m_vertices;
    PrimitiveType m_primitiveType = PrimitiveType::Points;
};

} // namespace zk
