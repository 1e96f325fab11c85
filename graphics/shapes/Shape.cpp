#include <zk/Shape.hpp>

#include <zk/Err.hpp>
#include <zk/RenderTarget.hpp>
#include <zk/Texture.hpp>

#include "AffineProduct.hpp"

#include <cmath>
#include <exception>
#include <ostream>

namespace zk
{
namespace
{

float dot(const Vector2f& left, const Vector2f& right)
{
    return left.x * right.x + left.y * right.y;
}

// The unit normal of the edge from `from` to `to` on the side away from `centre`; (0, 0) for
// an edge of no length.
Vector2f outwardNormal(const Vector2f& from, const Vector2f& to, const Vector2f& centre)
{
    const Vector2f edge = to - from;
    const float length = std::sqrt(dot(edge, edge));
    if (length == 0.f)
        return Vector2f();

    Vector2f normal(edge.y / length, -edge.x / length);
    if (dot(normal, from - centre) < 0.f)
        normal = -normal;
    return normal;
}

// Where a corner's outer point goes for an outline of thickness 1: along the mitre of the two
// edges' normals, far enough that both edges keep their distance.
Vector2f mitre(const Vector2f& first, const Vector2f& second)
{
    const float factor = 1.f + dot(first, second);
    if (factor <= 1e-6f)
        return first;
    return (first + second) / factor;
}

// Twice the area the points enclose, by the shoelace formula (signed by their direction).
float doubleArea(const VertexArray& points)
{
    const std::size_t count = points.getVertexCount();
    float sum = 0.f;
    for (std::size_t i = 0; i < count; ++i)
    {
        const Vector2f& point = points[i].position;
        const Vector2f& next = points[(i + 1) % count].position;
        sum += point.x * next.y - next.x * point.y;
    }
    return sum;
}

// The nearest point of the polygon's points (fill[0] to fill[count - 1]) before (step count - 1)
// or after (step 1) point `index` that lies elsewhere: a repeated point makes an edge of no
// length, which has no direction for the outline to follow.
const Vector2f& distinctNeighbour(const VertexArray& fill, std::size_t count, std::size_t index,
                                  std::size_t step)
{
    const Vector2f& point = fill[index].position;
    for (std::size_t other = (index + step) % count; other != index; other = (other + step) % count)
        if (fill[other].position != point)
            return fill[other].position;
    return point;
}

} // namespace

Shape::Shape() = default;

Shape::~Shape() = default;

void Shape::setTexture(const Texture* texture, bool resetRect)
{
    if (texture && (resetRect || (!m_texture && m_textureRect == IntRect())))
    {
        const Vector2u size = texture->getSize();
        setTextureRect(IntRect(0, 0, static_cast<int>(size.x), static_cast<int>(size.y)));
    }
    m_texture = texture;
}

void Shape::setTextureRect(const IntRect& rectangle)
{
    m_textureRect = rectangle;
    updateTexCoords();
}

void Shape::setFillColor(const Color& color)
{
    m_fillColor = color;
    updateFillColors();
}

void Shape::setOutlineColor(const Color& color)
{
    m_outlineColor = color;
    updateOutlineColors();
}

void Shape::setOutlineThickness(float thickness)
{
    m_outlineThickness = thickness;
    update();
}

FloatRect Shape::getLocalBounds() const
{
    return m_bounds;
}

FloatRect Shape::getGlobalBounds() const
{
    return getTransform().transformRect(getLocalBounds());
}

void Shape::update()
{
    const std::size_t count = getPointCount();
    try
    {
        VertexArray points(PrimitiveType::Points, count);
        for (std::size_t i = 0; i < count; ++i)
            points[i] = Vertex(getPoint(i));
        m_insideBounds = points.getBounds();
        m_bounds = m_insideBounds;

        // Too few points, or points that enclose nothing: nothing to fill or to outline.
        const float boxArea = m_insideBounds.width * m_insideBounds.height;
        if (count < 3 || boxArea <= 0.f || std::fabs(doubleArea(points)) <= boxArea * 1e-6f)
        {
            m_fill.clear();
            m_outline.clear();
            return;
        }

        // A fan from the first point: a convex polygon of n points is its n - 2 triangles.
        m_fill.setPrimitiveType(PrimitiveType::TriangleFan);
        m_fill.resize(count);
        for (std::size_t i = 0; i < count; ++i)
            m_fill[i].position = points[i].position;

        updateFillColors();
        updateTexCoords();
        updateOutline();
    }
    catch (const std::exception&)
    {
        // More points than memory holds (std::bad_alloc, or std::length_error beyond what a
        // vector can count): the shape draws nothing.
        err() << "Failed to make the shape's " << count << " points (out of memory)" << std::endl;
        m_fill.clear();
        m_outline.clear();
        m_insideBounds = FloatRect();
        m_bounds = FloatRect();
    }
}

void Shape::draw(RenderTarget& target, RenderStates states) const
{
    drawTo(target, states);
}

void Shape::drawTo(RenderTarget& target, const RenderStates& states) const
{
    if (m_fill.getVertexCount() == 0)
        return;

    // Transformed on the processor, so that shapes of the same states join one batch. The
    // states' transform is mostly the identity, which leaves the shape's own.
    if (priv::isIdentity(states.transform))
    {
        drawParts(target, states, getTransform());
        return;
    }
    drawParts(target, states, priv::combine(states.transform, getTransform()));
}

void Shape::drawParts(RenderTarget& target, const RenderStates& states,
                      const Transform& transform) const
{
    target.drawTransformed(&m_fill[0], m_fill.getVertexCount(), m_fill.getPrimitiveType(), states,
                           transform, m_texture);
    if (m_outline.getVertexCount() != 0)
        target.drawTransformed(&m_outline[0], m_outline.getVertexCount(),
                               m_outline.getPrimitiveType(), states, transform, nullptr);
}

void Shape::updateFillColors()
{
    for (std::size_t i = 0; i < m_fill.getVertexCount(); ++i)
        m_fill[i].color = m_fillColor;
}

void Shape::updateTexCoords()
{
    const FloatRect& inside = m_insideBounds;
    if (inside.width <= 0.f || inside.height <= 0.f)
        return;

    const float left = static_cast<float>(m_textureRect.left);
    const float top = static_cast<float>(m_textureRect.top);
    const float width = static_cast<float>(m_textureRect.width);
    const float height = static_cast<float>(m_textureRect.height);
    for (std::size_t i = 0; i < m_fill.getVertexCount(); ++i)
    {
        const Vector2f& position = m_fill[i].position;
        m_fill[i].texCoords = Vector2f(left + width * (position.x - inside.left) / inside.width,
                                       top + height * (position.y - inside.top) / inside.height);
    }
}

void Shape::updateOutline()
{
    if (m_outlineThickness == 0.f)
    {
        m_outline.clear();
        return;
    }

    // A strip of inner and outer points around the polygon, closed by the first pair again.
    const std::size_t count = m_fill.getVertexCount();
    Vector2f centre;
    for (std::size_t i = 0; i < count; ++i)
        centre += m_fill[i].position;
    centre /= static_cast<float>(count);
    m_outline.setPrimitiveType(PrimitiveType::TriangleStrip);
    m_outline.resize((count + 1) * 2);
    for (std::size_t i = 0; i < count; ++i)
    {
        const Vector2f& previous = distinctNeighbour(m_fill, count, i, count - 1);
        const Vector2f& point = m_fill[i].position;
        const Vector2f& next = distinctNeighbour(m_fill, count, i, 1);
        const Vector2f offset =
            mitre(outwardNormal(previous, point, centre), outwardNormal(point, next, centre));
        m_outline[i * 2].position = point;
        m_outline[i * 2 + 1].position = point + offset * m_outlineThickness;
    }
    m_outline[count * 2].position = m_outline[0].position;
    m_outline[count * 2 + 1].position = m_outline[1].position;

    updateOutlineColors();

    const FloatRect outer = m_outline.getBounds();
    const float left = std::fmin(outer.left, m_insideBounds.left);
    const float top = std::fmin(outer.top, m_insideBounds.top);
    const float right =
        std::fmax(outer.left + outer.width, m_insideBounds.left + m_insideBounds.width);
    const float bottom =
        std::fmax(outer.top + outer.height, m_insideBounds.top + m_insideBounds.height);
    m_bounds = FloatRect(left, top, right - left, bottom - top);
}

void Shape::updateOutlineColors()
{
    for (std::size_t i = 0; i < m_outline.getVertexCount(); ++i)
        m_outline[i].color = m_outlineColor;
}

} // namespace zk
