/*
 * Checks the geometry a sprite derives from its texture, rectangle, transform and colour, mostly
 * by reading its vertices and bounds without drawing. The last test does draw, to show that a
 * sprite without a texture leaves the current OpenGL context as it was. Textures are made by a
 * helper and must outlive the sprites, which point to them.
 */
#include "graphics/RenderSupport.hpp"

#include <zk/Sprite.hpp>

#include <gtest/gtest.h>

using zk::FloatRect;
using zk::IntRect;
using zk::Sprite;
using zk::Texture;
using zk::Vector2f;

namespace
{

Texture makeTexture(unsigned int width, unsigned int height)
{
    Texture texture;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and so cannot be used in a
    // function that returns one.
    EXPECT_TRUE(texture.create(width, height));
    return texture;
}

// Compares with a small tolerance, since rotated bounds come from floating point sines and
// cosines.
void expectRect(const FloatRect& actual, const FloatRect& expected)
{
    EXPECT_NEAR(actual.left, expected.left, 1e-4);
    EXPECT_NEAR(actual.top, expected.top, 1e-4);
    EXPECT_NEAR(actual.width, expected.width, 1e-4);
    EXPECT_NEAR(actual.height, expected.height, 1e-4);
}

} // namespace

TEST(Sprite, ShowsTheWholeTextureInTriangleStripOrder)
{
    const Texture texture = makeTexture(64, 32);
    const Sprite sprite(texture);
    EXPECT_EQ(sprite.getTexture(), &texture);
    EXPECT_EQ(sprite.getTextureRect(), IntRect(0, 0, 64, 32));
    expectRect(sprite.getLocalBounds(), FloatRect(0, 0, 64, 32));

    struct Corner
    {
        Vector2f position;
        Vector2f texCoords;
    };
    // Top left, bottom left, top right, bottom right: corners 0-1-2 and 1-2-3 form the two
    // triangles. Texture coordinates are in texels, not 0 to 1.
    const Corner corners[] = {
        {{0, 0}, {0, 0}}, {{0, 32}, {0, 32}}, {{64, 0}, {64, 0}}, {{64, 32}, {64, 32}}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(sprite.getVertices()[i].position, corners[i].position) << i;
        EXPECT_EQ(sprite.getVertices()[i].texCoords, corners[i].texCoords) << i;
        EXPECT_EQ(sprite.getVertices()[i].color, zk::Color::White) << i;
    }
}

// The quad takes the absolute size, so positions and bounds stay positive; just the texture
// coordinates run backwards, from 0 to -64.
TEST(Sprite, NegativeWidthMirrorsInsideTheSameQuad)
{
    const Texture texture = makeTexture(64, 32);
    Sprite sprite(texture);
    sprite.setTextureRect(IntRect(0, 0, -64, 32));
    EXPECT_EQ(sprite.getVertices()[3].position, Vector2f(64, 32));
    EXPECT_EQ(sprite.getVertices()[0].texCoords, Vector2f(0, 0));
    EXPECT_EQ(sprite.getVertices()[2].texCoords, Vector2f(-64, 0));
    expectRect(sprite.getLocalBounds(), FloatRect(0, 0, 64, 32));
}

TEST(Sprite, SetTextureKeepsOrResetsTheRectangle)
{
    const Texture first = makeTexture(64, 32);
    const Texture second = makeTexture(16, 8);
    Sprite sprite(first);
    sprite.setTexture(second, false);
    EXPECT_EQ(sprite.getTexture(), &second);
    // Kept even though it is larger than the new 16 x 8 texture; the rectangle is not clipped.
    EXPECT_EQ(sprite.getTextureRect(), IntRect(0, 0, 64, 32));
    sprite.setTexture(second, true);
    EXPECT_EQ(sprite.getTextureRect(), IntRect(0, 0, 16, 8));

    // A sprite with a rectangle of its own keeps it when it first gets a texture.
    Sprite framed;
    framed.setTextureRect(IntRect(1, 2, 3, 4));
    framed.setTexture(first);
    EXPECT_EQ(framed.getTextureRect(), IntRect(1, 2, 3, 4));

    // The constructor with a rectangle shows that part.
    EXPECT_EQ(Sprite(first, IntRect(8, 0, 8, 8)).getTextureRect(), IntRect(8, 0, 8, 8));
}

TEST(Sprite, BoundsAndColour)
{
    const Texture texture = makeTexture(64, 32);
    Sprite sprite(texture);
    sprite.setRotation(90.f);
    // With y pointing down, 90 degrees takes (x, y) to (-y, x), so corner (64, 32) lands on (-32,
    // 64).
    expectRect(sprite.getGlobalBounds(), FloatRect(-32, 0, 32, 64));

    sprite.setRotation(0.f);
    sprite.setPosition(10.f, 20.f);
    sprite.setScale(2.f, 0.5f);
    // The setters replace earlier values instead of adding to them. The size becomes 64 * 2 by 32
    // * 0.5, starting at the position because the origin is (0, 0).
    expectRect(sprite.getGlobalBounds(), FloatRect(10, 20, 128, 16));

    sprite.setColor(zk::Color::Red);
    EXPECT_EQ(sprite.getColor(), zk::Color::Red);
    // The colour is stored in each vertex, so setColor must update all four.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(sprite.getVertices()[i].color, zk::Color::Red);
}

TEST(Sprite, DrawingWithoutATextureTouchesNothing)
{
    auto window = makeRenderWindow(16, 16);
    auto other = makeRenderWindow(16, 16);
    // With the other window's context current, a draw that activated its target would change the
    // handle compared below.
    ASSERT_TRUE(other->setActive(true));
    const HGLRC current = wglGetCurrentContext();

    window->draw(Sprite(), zk::RenderStates::Default);
    EXPECT_EQ(wglGetCurrentContext(), current);
}
