/*
 * Checks the shapes of the zk library by their bounds and by the pixels they leave in a small
 * window. Most picture tests take the same path: build a shape, clear the window to black, draw,
 * capture, then compare pixels with a colour worked out from plain integer rectangles. Bounds go
 * through expectRect, which allows for rounding. Positions and sizes are whole pixels wherever
 * exact colours are expected, so edges fall between pixels. Tests of refused or degenerate input
 * also read what was written to stderr.
 */
#include "graphics/RenderSupport.hpp"

#include <support/StderrCapture.hpp>

#include <zk/CircleShape.hpp>
#include <zk/ConvexShape.hpp>
#include <zk/RectangleShape.hpp>
#include <zk/VertexArray.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using zk::CircleShape;
using zk::Color;
using zk::ConvexShape;
using zk::FloatRect;
using zk::IntRect;
using zk::RectangleShape;
using zk::Vector2f;

namespace
{

const Color Fill(0, 255, 0, 255);
const Color Outline(255, 0, 0, 255);

// Bounds come out of float arithmetic with sines and square roots, so each side may differ by
// 1e-4. The label is printed on failure, since one test calls this for several shapes.
void expectRect(const FloatRect& actual, const FloatRect& expected, const std::string& what)
{
    EXPECT_NEAR(actual.left, expected.left, 1e-4) << what;
    EXPECT_NEAR(actual.top, expected.top, 1e-4) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-4) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-4) << what;
}

// The right and bottom limits are exclusive, as pixels are counted: a square from 10 to 20 holds
// columns 10 to 19, ten of them.
bool inside(int x, int y, int left, int top, int right, int bottom)
{
    return x >= left && x < right && y >= top && y < bottom;
}

// The count goes to the constructor before the points are set, because setPoint ignores an index
// past the end: points placed in a shape without room would be lost.
ConvexShape polygon(const std::vector<Vector2f>& points)
{
    ConvexShape shape(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        shape.setPoint(i, points[i]);
    return shape;
}

} // namespace

// Every pixel of the window: the fill, the outline's ring, or the background.
TEST(Shape, SquareOutlineCoversExactlyTheRing)
{
    struct Case
    {
        float thickness;
        int fillInset;    // pixels of the 10 x 10 square the inward outline takes
        int outlineGrows; // pixels around the square the outward outline takes
    };
    // For the square from 10 to 20, thickness 2 puts the ring from 8 to 22 around an untouched
    // fill. Thickness -2 keeps the ring within 10 to 20 and leaves the fill 12 to 18. Thickness 0
    // gives no ring at all.
    const Case cases[] = {{2.f, 0, 2}, {1.f, 0, 1}, {-2.f, 2, 0}, {0.f, 0, 0}};

    auto window = makeRenderWindow(32, 32);
    for (const Case& c : cases)
    {
        RectangleShape square(Vector2f(10, 10));
        square.setPosition(10, 10);
        square.setFillColor(Fill);
        square.setOutlineColor(Outline);
        square.setOutlineThickness(c.thickness);

        window->clear(Color::Black);
        window->draw(square);
        const zk::Image image = window->capture();
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
            {
                const int inner = 10 + c.fillInset;
                const int outer = 10 - c.outlineGrows;
                Color expected = Color::Black;
                // The fill is tested first because the ring's rectangle contains it: in the other
                // order the fill's pixels would be expected in the outline's colour.
                if (inside(x, y, inner, inner, 20 - c.fillInset, 20 - c.fillInset))
                    expected = Fill;
                else if (inside(x, y, outer, outer, 20 + c.outlineGrows, 20 + c.outlineGrows))
                    expected = Outline;
                // An assertion rather than an expectation, so a wrong picture reports its first
                // bad pixel instead of up to 1024 of them.
                ASSERT_EQ(image.getPixel(x, y), expected)
                    << "thickness " << c.thickness << " at " << x << "," << y;
            }
    }
}

// Three points make a triangle, covering the same pixels as the triangle drawn as vertices.
TEST(Shape, ThreePointCircleIsATriangle)
{
    CircleShape circle(12.f, 3);
    circle.setPosition(4, 4);
    circle.setFillColor(Fill);
    ASSERT_EQ(circle.getPointCount(), 3u);
    // Points start at the top of the circle and go on by 120 degrees: the second lies at x = 12 +
    // 12 * sin 120° = 22.39 and y = 12 + 12 / 2 = 18, and the third mirrors it on the left.
    const Vector2f top = circle.getPoint(0);
    EXPECT_NEAR(top.x, 12.f, 1e-4);
    EXPECT_NEAR(top.y, 0.f, 1e-4);
    EXPECT_NEAR(circle.getPoint(1).x, 12.f + 12.f * 0.8660254f, 1e-4);
    EXPECT_NEAR(circle.getPoint(1).y, 18.f, 1e-4);
    EXPECT_NEAR(circle.getPoint(2).x, 12.f - 12.f * 0.8660254f, 1e-4);
    // The bounds are those of the points, not of the circle they lie on: the lowest points are at
    // y = 18, so the height is 18 rather than the diameter of 24.
    expectRect(circle.getLocalBounds(), FloatRect(1.607695f, 0.f, 20.78461f, 18.f), "bounds");

    // The bare vertices have no position of their own, so the circle's (4, 4) is added to each
    // point to bring both pictures to the same place.
    zk::VertexArray triangle(zk::PrimitiveType::Triangles);
    for (std::size_t i = 0; i < 3; ++i)
        triangle.append(zk::Vertex(circle.getPoint(i) + Vector2f(4, 4), Fill));

    auto window = makeRenderWindow(32, 32);
    window->clear(Color::Black);
    window->draw(circle);
    const zk::Image shape = window->capture();
    window->clear(Color::Black);
    window->draw(triangle);
    const zk::Image reference = window->capture();

    int covered = 0;
    for (unsigned int y = 0; y < 32; ++y)
        for (unsigned int x = 0; x < 32; ++x)
        {
            ASSERT_EQ(shape.getPixel(x, y), reference.getPixel(x, y)) << x << "," << y;
            covered += shape.getPixel(x, y) == Fill;
        }
    // Half of base times height: 20.8 * 18 / 2 pixels, give or take the edges.
    EXPECT_NEAR(covered, 187, 12);
    // The first pixel is well inside the triangle. The other two are beside its tip, where a full
    // circle's box would reach but the slanted sides do not.
    EXPECT_EQ(shape.getPixel(16, 14), Fill);
    EXPECT_EQ(shape.getPixel(6, 5), Color::Black);
    EXPECT_EQ(shape.getPixel(26, 5), Color::Black);
}

// Outer corners are mitred: each edge of the outline stays `thickness` away from its edge,
// whichever way round the points go.
TEST(Shape, ConvexOutlineJoinsAreMitred)
{
    const float t = 1.f;
    const float sqrt2 = 1.41421356f;
    // The right angle at (0, 0) pushes the corner out to (-1, -1). At (10, 0) the slanted side x +
    // y = 10 moves out to x + y = 10 + sqrt2 and meets y = -1 at x = 11 + sqrt2 = 12.414. From -1
    // to there is 13.414, which is 10 + t + t * (1 + sqrt2) for t = 1.
    const FloatRect expected(-t, -t, 10.f + t + t * (1.f + sqrt2), 10.f + t + t * (1.f + sqrt2));
    const std::vector<Vector2f> clockwise = {{0, 0}, {10, 0}, {0, 10}};
    const std::vector<Vector2f> anticlockwise = {{0, 0}, {0, 10}, {10, 0}};
    for (const auto& points : {clockwise, anticlockwise})
    {
        ConvexShape shape = polygon(points);
        shape.setOutlineThickness(t);
        expectRect(shape.getLocalBounds(), expected, "outlined triangle");
        // Taking the outline off the same shape must shrink the bounds again, so nothing of the
        // wider outline may stay behind.
        shape.setOutlineThickness(0.f);
        expectRect(shape.getLocalBounds(), FloatRect(0, 0, 10, 10), "plain triangle");
    }

    // A square's corner pixels belong to the outline, a rounded or bevelled join would miss them.
    RectangleShape square(Vector2f(12, 8));
    // The fill covers 6 to 18 across and 6 to 14 down. With 3 pixels around it the ring spans 3 to
    // 21 and 3 to 17, so its last column is 20 and its last row 16.
    square.setPosition(6, 6);
    square.setOutlineThickness(3.f);
    square.setFillColor(Fill);
    square.setOutlineColor(Outline);
    auto window = makeRenderWindow(32, 32);
    window->clear(Color::Black);
    window->draw(square);
    const zk::Image image = window->capture();
    for (const zk::Vector2i corner :
         {zk::Vector2i(3, 3), zk::Vector2i(20, 3), zk::Vector2i(3, 16), zk::Vector2i(20, 16)})
        EXPECT_EQ(image.getPixel(corner.x, corner.y), Outline) << corner.x << "," << corner.y;
    // These two pixels are diagonally next to the ring's corners, and show that the mitre ends
    // there and does not overshoot.
    EXPECT_EQ(image.getPixel(2, 2), Color::Black);
    EXPECT_EQ(image.getPixel(21, 17), Color::Black);
    expectRect(square.getLocalBounds(), FloatRect(-3, -3, 18, 14), "square");
    expectRect(square.getGlobalBounds(), FloatRect(3, 3, 18, 14), "square");
}

TEST(Shape, GlobalBoundsFollowTheTransform)
{
    RectangleShape rectangle(Vector2f(10, 4));
    rectangle.setOutlineThickness(1.f);
    rectangle.setOrigin(5, 2);
    rectangle.setPosition(100, 50);
    rectangle.setScale(2, 3);
    // The outlined box starts at (-1, -1) and measures 12 x 6. Taking off the origin gives (-6,
    // -3), scaling gives (-12, -9) and 24 x 18, and the position moves it to (88, 41).
    expectRect(rectangle.getGlobalBounds(), FloatRect(88, 41, 24, 18), "scaled");
    rectangle.setRotation(90.f);
    // The scale applies before the rotation, so a quarter turn swaps the scaled sides to 18 x 24.
    // The origin is the rectangle's centre, so the box stays centred on (100, 50) and starts at
    // (91, 38).
    expectRect(rectangle.getGlobalBounds(), FloatRect(91, 38, 18, 24), "rotated");

    CircleShape circle(5.f, 4);
    // Four points fall at the top, right, bottom and left of the circle, so the box is the full 10
    // x 10.
    expectRect(circle.getLocalBounds(), FloatRect(0, 0, 10, 10), "diamond");
    circle.setOutlineThickness(1.f);
    // The diamond's corners are right angles, where a mitre reaches sqrt2 times the thickness:
    // 1.414 on each side, and 10 + 2 * 1.414 = 12.828 across.
    expectRect(circle.getLocalBounds(),
               FloatRect(-1.41421356f, -1.41421356f, 12.8284271f, 12.8284271f), "outlined diamond");
}

// A point given twice in a row, wherever it is in the list, changes nothing of the picture: the
// outline keeps its mitred corners (a 20 x 20 square outlined by 4 covers 28 x 28 pixels).
TEST(Shape, RepeatedPointsKeepTheOutlineCorners)
{
    // The first list is the plain square that the others must match. The repeats sit at the start,
    // in the middle, three in a row, and across the seam where the last point equals the first.
    const std::vector<std::vector<Vector2f>> cases = {
        {{0, 0}, {20, 0}, {20, 20}, {0, 20}},
        {{0, 0}, {0, 0}, {20, 0}, {20, 20}, {0, 20}},
        {{0, 0}, {20, 0}, {20, 0}, {20, 20}, {0, 20}},
        {{0, 0}, {20, 0}, {20, 20}, {20, 20}, {20, 20}, {0, 20}},
        {{0, 0}, {20, 0}, {20, 20}, {0, 20}, {0, 0}},
    };
    auto window = makeRenderWindow(40, 40);
    for (std::size_t c = 0; c < cases.size(); ++c)
    {
        ConvexShape shape = polygon(cases[c]);
        shape.setPosition(6, 6);
        shape.setFillColor(Fill);
        shape.setOutlineColor(Outline);
        shape.setOutlineThickness(4.f);
        // A repeated point makes an edge of length zero, which has no direction. The bounds show
        // whether a corner was still computed from its real neighbouring edges.
        expectRect(shape.getLocalBounds(), FloatRect(-4, -4, 28, 28), "case " + std::to_string(c));

        window->clear(Color::Black);
        window->draw(shape);
        const zk::Image image = window->capture();
        int outline = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
            {
                Color expected = Color::Black;
                if (inside(x, y, 6, 6, 26, 26))
                    expected = Fill;
                else if (inside(x, y, 2, 2, 30, 30))
                    expected = Outline;
                outline += image.getPixel(x, y) == Outline;
                ASSERT_EQ(image.getPixel(x, y), expected)
                    << "case " << c << " at " << x << "," << y;
            }
        // The ring is the outer square less the fill: 784 - 400 = 384 pixels.
        EXPECT_EQ(outline, 28 * 28 - 20 * 20) << "case " << c;
    }
}

// Placing a point at or past the end changes nothing, on an empty shape too.
TEST(Shape, ConvexPointPastTheEndIsIgnored)
{
    ConvexShape empty;
    // With no points, the count of 0 is itself the first index past the end.
    empty.setPoint(empty.getPointCount(), Vector2f(3, 4));
    EXPECT_EQ(empty.getPointCount(), 0u);
    EXPECT_EQ(empty.getPoint(0), Vector2f());

    ConvexShape triangle = polygon({{0, 0}, {10, 0}, {0, 10}});
    triangle.setPoint(triangle.getPointCount(), Vector2f(50, 50));
    // Either point, had it been stored, would have stretched the bounds checked below far past 10
    // x 10.
    triangle.setPoint(7, Vector2f(-50, -50));
    ASSERT_EQ(triangle.getPointCount(), 3u);
    EXPECT_EQ(triangle.getPoint(2), Vector2f(0, 10));
    EXPECT_EQ(triangle.getPoint(3), Vector2f());
    expectRect(triangle.getLocalBounds(), FloatRect(0, 0, 10, 10), "triangle");
}

// More points than memory holds: refused with a message, before anything is allocated.
TEST(Shape, PointCountsBeyondMemoryAreRefused)
{
    const std::size_t huge = std::numeric_limits<std::size_t>::max();
    // Refusing the new count must leave the shape as it was, so it begins with four known points.
    ConvexShape square = polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    StderrCapture convexCapture;
    square.setPointCount(huge);
    EXPECT_EQ(convexCapture.take(), "Failed to give the convex shape " + std::to_string(huge) +
                                        " points (out of memory)\n");
    EXPECT_EQ(square.getPointCount(), 4u);
    expectRect(square.getLocalBounds(), FloatRect(0, 0, 10, 10), "square kept");

    auto window = makeRenderWindow(16, 16);
    StderrCapture circleCapture;
    CircleShape circle(5.f, huge / 4);
    EXPECT_EQ(circleCapture.take(), "Failed to make the shape's " + std::to_string(huge / 4) +
                                        " points (out of memory)\n");
    // The circle is refused in its constructor, yet the object exists: it has empty bounds, can be
    // coloured and drawn, and shows nothing.
    expectRect(circle.getLocalBounds(), FloatRect(), "circle");
    circle.setFillColor(Fill);
    window->clear(Color::Black);
    window->draw(circle);
    const zk::Image image = window->capture();
    for (unsigned int y = 0; y < 16; ++y)
        for (unsigned int x = 0; x < 16; ++x)
            ASSERT_EQ(image.getPixel(x, y), Color::Black) << x << "," << y;

    // The same circle with a count memory holds draws again.
    circle.setPointCount(60);
    // 60 is a multiple of 4, so points fall exactly at the top, right, bottom and left, and the
    // bounds reach the full diameter.
    expectRect(circle.getLocalBounds(), FloatRect(0, 0, 10, 10), "circle of 60 points");
}

// Fewer than three points, or points spanning no area: nothing drawn, nothing reported.
TEST(Shape, DegenerateShapesDrawNothing)
{
    struct Case
    {
        const char* name;
        // Shapes of different classes are returned through their common base, so one loop can draw
        // them all.
        std::function<std::unique_ptr<zk::Shape>()> make;
    };
    const Case cases[] = {
        {"no points",
         []
         {
             return std::make_unique<ConvexShape>();
         }},
        {"one point",
         []
         {
             return std::make_unique<ConvexShape>(polygon({{5, 5}}));
         }},
        {"two points",
         []
         {
             return std::make_unique<ConvexShape>(polygon({{1, 1}, {9, 9}}));
         }},
        {"points in a line",
         []
         {
             // These points have a box of 8 x 8 but lie on its diagonal, so testing for empty
             // bounds would not catch them.
             return std::make_unique<ConvexShape>(polygon({{1, 1}, {5, 5}, {9, 9}}));
         }},
        {"points on one spot",
         []
         {
             return std::make_unique<ConvexShape>(polygon({{4, 4}, {4, 4}, {4, 4}}));
         }},
        {"empty rectangle",
         []
         {
             return std::make_unique<RectangleShape>();
         }},
        {"flat rectangle",
         []
         {
             return std::make_unique<RectangleShape>(Vector2f(10, 0));
         }},
        {"circle of radius 0",
         []
         {
             return std::make_unique<CircleShape>(0.f);
         }},
        {"circle of two points",
         []
         {
             return std::make_unique<CircleShape>(8.f, 2);
         }},
    };

    auto window = makeRenderWindow(16, 16);
    for (const Case& c : cases)
    {
        std::unique_ptr<zk::Shape> shape = c.make();
        shape->setPosition(2, 2);
        // An outline has an area of its own even around a flat fill, so it is switched on to show
        // that it is left out too.
        shape->setOutlineThickness(2.f);
        shape->setFillColor(Fill);
        window->clear(Color::Black);
        StderrCapture capture;
        window->draw(*shape);
        const zk::Image image = window->capture();
        EXPECT_EQ(capture.take(), "") << c.name;
        for (unsigned int y = 0; y < 16; ++y)
            for (unsigned int x = 0; x < 16; ++x)
                ASSERT_EQ(image.getPixel(x, y), Color::Black) << c.name << " at " << x << "," << y;
    }
}

TEST(Shape, TextureAndTextureRectangleOnTheFill)
{
    // Declared before the shape, so it outlives it: getTexture gives back this very address.
    zk::Texture texture;
    ASSERT_TRUE(texture.loadFromImage(quadrantImage(), IntRect()));
    RectangleShape shape(Vector2f(8, 8));
    shape.setPosition(4, 4);
    shape.setTexture(&texture);
    EXPECT_EQ(shape.getTexture(), &texture);
    // No rectangle was set, so setting the texture chose the whole 2 x 2 image.
    EXPECT_EQ(shape.getTextureRect(), IntRect(0, 0, 2, 2));
    shape.setOutlineThickness(1.f);
    shape.setOutlineColor(Color(255, 0, 255, 255));

    auto window = makeRenderWindow(16, 16);
    window->clear(Color::Black);
    window->draw(shape);
    zk::Image image = window->capture();
    // Each texel is stretched over 4 x 4 pixels of the 8 x 8 fill: columns 4 to 7 show the left
    // texel, 8 to 11 the right one, and rows likewise.
    EXPECT_EQ(image.getPixel(5, 5), Color::Red);
    EXPECT_EQ(image.getPixel(10, 5), Color::Green);
    EXPECT_EQ(image.getPixel(5, 10), Color::Blue);
    EXPECT_EQ(image.getPixel(10, 10), Color::White);
    // The outline is never textured.
    EXPECT_EQ(image.getPixel(3, 3), Color(255, 0, 255, 255));
    // The fill ends at column 11, so column 12 is the one-pixel outline.
    EXPECT_EQ(image.getPixel(12, 8), Color(255, 0, 255, 255));

    // One texel stretched over the whole fill, tinted by the fill colour.
    shape.setTextureRect(IntRect(1, 1, 1, 1));
    // The chosen texel is the white one, and white times the fill colour is the fill colour
    // itself.
    shape.setFillColor(Color(255, 128, 0, 255));
    window->clear(Color::Black);
    window->draw(shape);
    image = window->capture();
    for (const zk::Vector2i pixel : {zk::Vector2i(4, 4), zk::Vector2i(11, 4), zk::Vector2i(8, 11)})
        EXPECT_TRUE(closeTo(image.getPixel(pixel.x, pixel.y), Color(255, 128, 0, 255)))
            << image.getPixel(pixel.x, pixel.y);

    // Without its texture, the fill is the plain colour.
    shape.setTexture(nullptr);
    window->clear(Color::Black);
    window->draw(shape);
    // This pixel was blue while the whole texture was shown.
    EXPECT_EQ(window->capture().getPixel(5, 10), Color(255, 128, 0, 255));
}
