/*
 * Checks the vertex array as a list, as a source of bounds and as something drawn. The drawing
 * tests render into a small window, capture it and compare single pixels, so their expectations
 * rest on which pixel centres a shape covers. One helper turns points into an array of a single
 * colour for the bounds and primitive tests. The last test watches the thread's current OpenGL
 * context to tell whether a draw touched its window.
 */
#include "graphics/RenderSupport.hpp"

#include <zk/Transform.hpp>
#include <zk/VertexArray.hpp>

#include <gtest/gtest.h>

#include <vector>

using zk::Color;
using zk::FloatRect;
using zk::PrimitiveType;
using zk::Vector2f;
using zk::Vector2i;
using zk::Vertex;
using zk::VertexArray;

namespace
{

VertexArray makeArray(PrimitiveType type, const std::vector<Vector2f>& points, Color color)
{
    VertexArray array(type);
    for (const Vector2f& point : points)
        array.append(Vertex(point, color));
    return array;
}

} // namespace

TEST(VertexArray, ListOperations)
{
    VertexArray array;
    EXPECT_EQ(array.getPrimitiveType(), PrimitiveType::Points);
    EXPECT_EQ(array.getVertexCount(), 0u);

    array.append(Vertex(Vector2f(1, 2), Color::Red));
    array.append(Vertex(Vector2f(3, 4), Color::Green));
    ASSERT_EQ(array.getVertexCount(), 2u);
    EXPECT_EQ(array[1].position, Vector2f(3, 4));
    EXPECT_EQ(array[1].color, Color::Green);

    array[0].position = Vector2f(5, 6);
    // Reading through a const reference selects the const operator[], which must see the write
    // made through the other overload.
    const VertexArray& constant = array;
    EXPECT_EQ(constant[0].position, Vector2f(5, 6));

    // Growing adds default vertices; shrinking keeps the first ones.
    array.resize(4);
    ASSERT_EQ(array.getVertexCount(), 4u);
    EXPECT_EQ(array[3].position, Vector2f(0, 0));
    EXPECT_EQ(array[3].color, Color::White);
    array.resize(1);
    ASSERT_EQ(array.getVertexCount(), 1u);
    EXPECT_EQ(array[0].position, Vector2f(5, 6));

    array.clear();
    EXPECT_EQ(array.getVertexCount(), 0u);

    array.setPrimitiveType(PrimitiveType::Quads);
    EXPECT_EQ(array.getPrimitiveType(), PrimitiveType::Quads);
    const VertexArray sized(PrimitiveType::Lines, 6);
    EXPECT_EQ(sized.getVertexCount(), 6u);
    EXPECT_EQ(sized.getPrimitiveType(), PrimitiveType::Lines);
}

TEST(VertexArray, BoundsHoldEveryPosition)
{
    struct Case
    {
        std::vector<Vector2f> points;
        FloatRect bounds;
    };
    // Rectangles are left, top, width, height. In the third case x runs from -2 to 7 and y from -1
    // to 10, which gives (-2, -1, 9, 11). No points give a zero rectangle, and one point gives a
    // rectangle of no size at that point.
    const Case cases[] = {
        {{}, FloatRect(0, 0, 0, 0)},
        {{{3, 4}}, FloatRect(3, 4, 0, 0)},
        {{{3, 4}, {-2, 10}, {7, -1}}, FloatRect(-2, -1, 9, 11)},
        {{{10, 10}, {0, 0}, {5, 20}, {-5, 5}}, FloatRect(-5, 0, 15, 20)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(makeArray(PrimitiveType::Points, c.points, Color::White).getBounds(), c.bounds)
            << c.points.size() << " points";
}

// Each primitive type drawn in red on black, with pixels it must cover and pixels it must leave.
TEST(VertexArray, EachPrimitiveTypeInOneDraw)
{
    struct Case
    {
        const char* name;
        PrimitiveType type;
        std::vector<Vector2f> points;
        std::vector<Vector2i> covered;
        std::vector<Vector2i> clear;
    };
    // Pixel (x, y) has its centre at (x + 0.5, y + 0.5), so the quad from 2 to 6 covers pixels 2
    // to 5 and leaves 6 clear. The line strip must stay open: pixel (5, 16) lies on the line that
    // would join its last point to its first. The fan repeats (8, 8) at the end, since without it
    // the triangle on the left side would be missing.
    const Case cases[] = {
        {"points",
         PrimitiveType::Points,
         {{2.5f, 2.5f}, {20.5f, 7.5f}},
         {{2, 2}, {20, 7}},
         {{3, 2}, {2, 3}, {19, 7}, {20, 8}}},
        {"lines",
         PrimitiveType::Lines,
         {{1.f, 5.5f}, {11.f, 5.5f}, {20.5f, 2.f}, {20.5f, 12.f}},
         {{1, 5}, {6, 5}, {10, 5}, {20, 2}, {20, 7}, {20, 11}},
         {{6, 4}, {6, 6}, {12, 5}, {19, 7}, {21, 7}, {20, 13}}},
        {"line strip",
         PrimitiveType::LineStrip,
         {{1.5f, 12.5f}, {8.5f, 12.5f}, {8.5f, 19.5f}},
         {{2, 12}, {5, 12}, {8, 14}, {8, 18}},
         {{5, 16}, {5, 13}, {9, 16}, {7, 16}}},
        {"triangles",
         PrimitiveType::Triangles,
         {{0, 0}, {0, 10}, {10, 0}, {20, 20}, {30, 20}, {30, 30}},
         {{1, 1}, {1, 7}, {7, 1}, {28, 22}},
         {{8, 8}, {12, 2}, {22, 28}, {15, 15}}},
        {"triangle strip",
         PrimitiveType::TriangleStrip,
         {{4, 4}, {4, 12}, {12, 4}, {12, 12}, {20, 4}, {20, 12}},
         {{4, 4}, {11, 11}, {19, 4}, {19, 11}},
         {{3, 4}, {20, 8}, {10, 12}, {10, 3}}},
        {"triangle fan",
         PrimitiveType::TriangleFan,
         {{16, 16}, {8, 8}, {24, 8}, {24, 24}, {8, 24}, {8, 8}},
         {{8, 8}, {23, 8}, {23, 23}, {8, 23}, {16, 16}},
         {{7, 16}, {24, 16}, {16, 7}, {16, 24}}},
        {"quads",
         PrimitiveType::Quads,
         {{2, 2}, {6, 2}, {6, 6}, {2, 6}, {10, 20}, {30, 20}, {30, 24}, {10, 24}},
         {{2, 2}, {5, 5}, {10, 20}, {29, 23}},
         {{6, 4}, {4, 6}, {9, 22}, {20, 24}, {8, 8}}},
    };

    auto window = makeRenderWindow(32, 32);
    for (const Case& c : cases)
    {
        // The cases share one window, so without this the shape of the previous case would still
        // be there when the clear pixels are checked.
        window->clear(Color::Black);
        window->draw(makeArray(c.type, c.points, Color::Red));
        const zk::Image image = window->capture();
        for (const Vector2i& pixel : c.covered)
            EXPECT_EQ(image.getPixel(pixel.x, pixel.y), Color::Red)
                << c.name << " at " << pixel.x << "," << pixel.y;
        for (const Vector2i& pixel : c.clear)
            EXPECT_EQ(image.getPixel(pixel.x, pixel.y), Color::Black)
                << c.name << " at " << pixel.x << "," << pixel.y;
    }
}

TEST(VertexArray, DrawsThroughTheStatesTransformAndTexture)
{
    auto window = makeRenderWindow(32, 32);
    zk::Texture texture;
    ASSERT_TRUE(texture.loadFromImage(quadrantImage(), zk::IntRect()));

    // Eight vertices, so the transform goes through the matrix rather than the small batch.
    VertexArray array(PrimitiveType::Quads);
    const Vector2f corners[] = {{0, 0}, {8, 0}, {8, 8}, {0, 8}};
    // Each quad is 8 units wide and spans 2 texels, so one texel covers 4 by 4 pixels. No colour
    // is given to the vertices, which leaves them white and lets the texture's colours through
    // unchanged.
    const Vector2f texels[] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    for (float offset : {0.f, 16.f})
        for (int i = 0; i < 4; ++i)
            array.append(Vertex(corners[i] + Vector2f(offset, 0), texels[i]));

    zk::Transform transform;
    transform.translate(4, 8);
    zk::RenderStates states(&texture);
    states.transform = transform;
    window->clear(Color::Black);
    window->draw(array, states);

    const zk::Image image = window->capture();
    struct Expected
    {
        Vector2i pixel;
        Color color;
    };
    // The transform moves everything by (4, 8). Pixel (10, 9) is therefore (6, 1) in the first
    // quad, which falls in texel (1, 0), the green one. The second quad starts at x = 4 + 16 = 20.
    // The black pixels lie left of the first quad, above it, and in the gap from 12 to 20 between
    // the two.
    const Expected expected[] = {
        {{5, 9}, Color::Red},     {{10, 9}, Color::Green}, {{5, 14}, Color::Blue},
        {{10, 14}, Color::White}, {{21, 9}, Color::Red},   {{26, 14}, Color::White},
        {{3, 9}, Color::Black},   {{5, 7}, Color::Black},  {{14, 10}, Color::Black},
    };
    for (const Expected& e : expected)
        EXPECT_EQ(image.getPixel(e.pixel.x, e.pixel.y), e.color) << e.pixel.x << "," << e.pixel.y;
}

TEST(VertexArray, EmptyArrayDoesNotActivateTheTarget)
{
    auto window = makeRenderWindow(16, 16);
    auto other = makeRenderWindow(16, 16);
    ASSERT_TRUE(other->setActive(true));
    // The other window was activated last, so its context is current here. A draw that activated
    // its own window would make a different context current, and the comparison at the end would
    // fail.
    const HGLRC current = wglGetCurrentContext();

    VertexArray array(PrimitiveType::Triangles);
    window->draw(array);
    // An array emptied by clear must behave like one that has not held a vertex yet.
    array.append(Vertex(Vector2f(1, 1)));
    array.clear();
    window->draw(array);
    EXPECT_EQ(wglGetCurrentContext(), current);
}
