/*
 * Stores vertices with one primitive type and passes them as a single block to a render target.
 * The type can change without touching the vertices, as it is read when drawing.
 */
#include <zk/VertexArray.hpp>

#include <zk/RenderTarget.hpp>

namespace zk
{

VertexArray::VertexArray() = default;

VertexArray::VertexArray(PrimitiveType type, std::size_t vertexCount)
    : m_vertices(vertexCount), m_primitiveType(type)
{
}

void VertexArray::clear()
{
    m_vertices.clear();
}

void VertexArray::resize(std::size_t vertexCount)
{
    m_vertices.resize(vertexCount);
}

void VertexArray::append(const Vertex& vertex)
{
    m_vertices.push_back(vertex);
}

void VertexArray::setPrimitiveType(PrimitiveType type)
{
    m_primitiveType = type;
}

FloatRect VertexArray::getBounds() const
{
    if (m_vertices.empty())
        return FloatRect();

    // Starts from the first vertex instead of zero, so the origin is not drawn into the box:
    // points (5, 5) and (8, 9) give left 5, top 5, width 3, height 4.
    float left = m_vertices[0].position.x;
    float top = m_vertices[0].position.y;
    float right = left;
    float bottom = top;
    for (const Vertex& vertex : m_vertices)
    {
        const Vector2f& position = vertex.position;
        left = position.x < left ? position.x : left;
        right = position.x > right ? position.x : right;
        top = position.y < top ? position.y : top;
        bottom = position.y > bottom ? position.y : bottom;
    }
    return FloatRect(left, top, right - left, bottom - top);
}

void VertexArray::draw(RenderTarget& target, RenderStates states) const
{
    // An empty array has no first vertex to point at, so the target is not called.
    if (!m_vertices.empty())
        target.draw(m_vertices.data(), m_vertices.size(), m_primitiveType, states);
}

} // namespace zk
