/*
 * Checks that a sprite batch gives the same picture as drawing its sprites singly, while costing
 * far fewer OpenGL draw calls. Placements, some written by hand and some generated, become both
 * sprites and batch entries; each way is drawn into a window, captured and compared pixel by
 * pixel. Draw calls are counted by a counter that lives just around the drawing. Further tests
 * cover drawing order, reuse after clearing, batches of several chunks, refused sprites and draws
 * that must leave the current context alone.
 */
#include "graphics/GlCallCounter.hpp"
#include "graphics/RenderSupport.hpp"

#include <support/StderrCapture.hpp>

#include <zk/Sprite.hpp>
#include <zk/SpriteBatch.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using zk::Color;
using zk::IntRect;
using zk::Sprite;
using zk::SpriteBatch;
using zk::Vector2f;

namespace
{

// 16 x 16 texels, each of its own colour, some of them translucent.
zk::Image patternImage()
{
    zk::Image image;
    // The image needs its size before setPixel can write to it; the loops then replace each white
    // texel.
    image.create(16, 16, Color::White);
    // The largest channel values are 15 * 16 + 8 = 248 and 15 * 7 + 15 * 5 = 180, so nothing wraps
    // and neighbours stay distinct. Texel (1, 0) becomes (24, 8, 7, 255), while (0, 0) gets alpha
    // 128 because its sum is divisible by 5.
    for (unsigned int y = 0; y < 16; ++y)
        for (unsigned int x = 0; x < 16; ++x)
            image.setPixel(x, y,
                           Color(static_cast<std::uint8_t>(x * 16 + 8),
                                 static_cast<std::uint8_t>(y * 16 + 8),
                                 static_cast<std::uint8_t>((x * 7 + y * 5) % 256),
                                 (x + y) % 5 == 0 ? 128 : 255));
    return image;
}

// One sprite's values, kept apart from Sprite so that the same numbers can feed both ways of
// filling a batch. The table below initialises it by position, so the order of the fields matters.
struct Placement
{
    Vector2f position;
    // In degrees; negative angles are allowed, as the table's -45 shows.
    float rotation;
    Vector2f scale;
    Vector2f origin;
    // Left, top, width, height in texels. A negative size runs backwards from the given edge: {16,
    // 0, -16, 16} covers the whole pattern, mirrored.
    IntRect textureRect;
    Color color;
};

// Sprites that overlap, rotate, scale (mirrored too), move their origin, show parts of the
// texture (mirrored too) and are tinted.
const Placement placements[] = {
    {{10, 10}, 0.f, {1, 1}, {0, 0}, {0, 0, 16, 16}, Color::White},
    {{40, 20}, 30.f, {2, 1.5f}, {8, 8}, {0, 0, 16, 16}, Color(255, 200, 100, 255)},
    {{50, 50}, 217.5f, {1.25f, 3}, {4, 2}, {4, 4, 8, 6}, Color(100, 255, 255, 180)},
    {{20, 70}, -45.f, {-2, 2}, {3, 3}, {2, 0, 12, 16}, Color::White},
    {{70, 70}, 90.f, {1.5f, 1.5f}, {0, 0}, {16, 0, -16, 16}, Color(255, 255, 255, 128)},
    {{30, 30}, 11.f, {0.75f, 4}, {8, 0}, {0, 16, 16, -16}, Color(0, 255, 0, 255)},
    {{85, 10}, 180.f, {3, 3}, {2, 2}, {6, 6, 4, 4}, Color::White},
    {{60, 35}, 359.f, {2.5f, 0.5f}, {16, 8}, {0, 0, 16, 16}, Color(255, 0, 255, 200)},
};

// Many more, from a fixed pseudo-random sequence: any angle, right angles, mirrored scales.
std::vector<Placement> generatedPlacements()
{
    // A constant seed, so that a failure can be repeated by running the test again.
    std::uint32_t state = 12345;
    auto next = [&state](int range)
    {
        state = state * 1664525u + 1013904223u;
        // The low 8 bits are dropped because they repeat quickly in a generator of this kind. What
        // remains is below 2^24, so the result is never negative and lies in 0 to range - 1; range
        // must be above zero.
        return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(range));
    };
    std::vector<Placement> result;
    for (int i = 0; i < 300; ++i)
    {
        Placement p;
        p.position = Vector2f(static_cast<float>(next(100)), static_cast<float>(next(100)));
        // About a third of the angles are multiples of 45 degrees, from 0 to 315; the rest go in
        // tenths of a degree up to 359.9.
        p.rotation =
            next(3) == 0 ? static_cast<float>(next(8) * 45) : static_cast<float>(next(3600)) / 10.f;
        // Magnitudes run from 0.25 to 3 in quarter steps, never zero, so no sprite collapses.
        // About half are mirrored in x and a quarter in y.
        p.scale = Vector2f((next(2) ? 1.f : -1.f) * (0.25f + static_cast<float>(next(12)) / 4.f),
                           (next(4) ? 1.f : -1.f) * (0.25f + static_cast<float>(next(12)) / 4.f));
        p.origin = Vector2f(static_cast<float>(next(9)), static_cast<float>(next(9)));
        const int left = next(12);
        const int top = next(12);
        // At least one texel and never past the edge: with left = 11 the width is 1 to 5, so the
        // right side is at most 16.
        p.textureRect = IntRect(left, top, 1 + next(16 - left), 1 + next(16 - top));
        // Mirrors the rectangle over the same texels: left 3 and width 5 become left 8 and width
        // -5.
        if (next(4) == 0)
            p.textureRect = IntRect(p.textureRect.left + p.textureRect.width, p.textureRect.top,
                                    -p.textureRect.width, p.textureRect.height);
        p.color = Color(static_cast<std::uint8_t>(128 + next(128)),
                        static_cast<std::uint8_t>(128 + next(128)), 255,
                        static_cast<std::uint8_t>(next(2) ? 255 : 100 + next(156)));
        result.push_back(p);
    }
    return result;
}

// The sprites refer to the caller's texture, which must outlive them. They keep the order of the
// list, which matters where translucent ones overlap.
std::vector<Sprite> makeSprites(const zk::Texture& texture, const std::vector<Placement>& list)
{
    std::vector<Sprite> sprites;
    for (const Placement& p : list)
    {
        Sprite sprite(texture, p.textureRect);
        sprite.setPosition(p.position);
        sprite.setRotation(p.rotation);
        sprite.setScale(p.scale);
        sprite.setOrigin(p.origin);
        sprite.setColor(p.color);
        sprites.push_back(sprite);
    }
    return sprites;
}

} // namespace

// The batch, filled from sprites or from their values, looks exactly as the sprites drawn one
// by one, with nearest and with linear filtering, and takes one draw call.
TEST(SpriteBatch, EqualsTheSpritesDrawnOneByOne)
{
    auto window = makeRenderWindow(100, 100);
    const Color background(30, 40, 50, 255);
    zk::Texture texture;
    ASSERT_TRUE(texture.loadFromImage(patternImage(), IntRect()));
    const std::vector<Placement> table(std::begin(placements), std::end(placements));
    const std::vector<Placement> generated = generatedPlacements();

    for (const bool smooth : {false, true})
        for (const std::vector<Placement>* list : {&table, &generated})
        {
            // Set before either way of drawing, since the sprites and both batches share this one
            // texture.
            texture.setSmooth(smooth);
            const std::vector<Sprite> sprites = makeSprites(texture, *list);

            // One by one, each its own draw call with the window's batching turned off.
            window->setBatchingEnabled(false);
            window->clear(background);
            int separateCalls = 0;
            {
                // The scope ends before the capture, so that the count covers the sprite draws
                // alone.
                GlCallCounter counter;
                ASSERT_TRUE(counter.isActive());
                for (const Sprite& sprite : sprites)
                    window->draw(sprite);
                separateCalls = static_cast<int>(counter.count("glDrawArrays"));
            }
            const zk::Image oneByOne = window->capture();
            EXPECT_EQ(separateCalls, static_cast<int>(sprites.size()));
            // Switched back on so that the next round starts from the same state and the batches
            // are drawn with the window's usual setting.
            window->setBatchingEnabled(true);

            // Starts without a texture and takes that of the first sprite added, as the check of
            // getTexture shows.
            SpriteBatch fromSprites;
            for (const Sprite& sprite : sprites)
                EXPECT_TRUE(fromSprites.add(sprite));
            EXPECT_EQ(fromSprites.getTexture(), &texture);
            EXPECT_EQ(fromSprites.getSpriteCount(), sprites.size());

            // Plain values carry no texture, so this batch is given one up front.
            SpriteBatch fromValues(texture);
            for (const Placement& p : *list)
                fromValues.add(p.position, p.rotation, p.scale, p.origin, p.textureRect, p.color);

            for (const SpriteBatch* batch : {&fromSprites, &fromValues})
            {
                window->clear(background);
                int batchCalls = 0;
                {
                    GlCallCounter counter;
                    window->draw(*batch);
                    batchCalls = static_cast<int>(counter.draws());
                }
                const zk::Image batched = window->capture();
                // Lists of 8 and 300 sprites both fit in a single chunk of indices, hence one
                // call.
                EXPECT_EQ(batchCalls, 1);
                EXPECT_EQ(differentPixels(batched, oneByOne), 0)
                    << (batch == &fromSprites ? "from sprites" : "from values") << ", smooth "
                    << smooth << ", " << list->size() << " sprites";
            }

            // The picture is not the background alone.
            zk::Image empty;
            // Guards against two blank captures passing as equal: more than 2000 of the 10 000
            // pixels must differ from the background.
            empty.create(100, 100, background);
            EXPECT_GT(differentPixels(oneByOne, empty), 2000);
        }
}

// Later sprites must cover earlier ones. The quads span 0 to 8 (red), 4 to 8 (green) and 6 to 10
// (translucent blue) on both axes, so each sampled pixel shows a different topmost sprite.
TEST(SpriteBatch, KeepsTheOrderSpritesWereAddedIn)
{
    zk::Image white;
    white.create(4, 4, Color::White);
    zk::Texture texture;
    ASSERT_TRUE(texture.loadFromImage(white, IntRect()));

    SpriteBatch batch(texture);
    const IntRect whole(0, 0, 4, 4);
    batch.add(Vector2f(0, 0), 0.f, Vector2f(2, 2), Vector2f(), whole, Color::Red);
    batch.add(Vector2f(4, 4), 0.f, Vector2f(1, 1), Vector2f(), whole, Color::Green);
    batch.add(Vector2f(6, 6), 0.f, Vector2f(1, 1), Vector2f(), whole, Color(0, 0, 255, 128));

    auto window = makeRenderWindow(16, 16);
    window->clear(Color::Black);
    window->draw(batch);
    const zk::Image image = window->capture();
    EXPECT_EQ(image.getPixel(1, 1), Color::Red);
    EXPECT_EQ(image.getPixel(5, 5), Color::Green);
    // Blue at alpha 128 over green leaves 255 * 127 / 255 = 127 green and adds 128 blue; the
    // tolerance of 1 allows for rounding in the blend.
    EXPECT_TRUE(closeTo(image.getPixel(7, 7), Color(0, 127, 128, 255), 1)) << image.getPixel(7, 7);
    EXPECT_EQ(image.getPixel(14, 14), Color::Black);

    // Cleared and filled again with fewer sprites.
    batch.clear();
    EXPECT_EQ(batch.getSpriteCount(), 0u);
    // An empty batch has no vertices to point to, so callers must check for null. The texture
    // survives the clear, as the next add and draw work without setting it again.
    EXPECT_EQ(batch.getVertices(), nullptr);
    batch.add(zk::Transform().translate(8, 0), whole, Color::Blue);
    ASSERT_EQ(batch.getSpriteCount(), 1u);
    // Vertex 3 is the bottom right corner: (4, 4) moved by 8 in x. Batch vertices are thus already
    // transformed.
    EXPECT_EQ(batch.getVertices()[3].position, Vector2f(12, 4));
    window->clear(Color::Black);
    window->draw(batch);
    const zk::Image again = window->capture();
    EXPECT_EQ(again.getPixel(1, 1), Color::Black);
    EXPECT_EQ(again.getPixel(9, 1), Color::Blue);
}

// The indices of a draw count within chunks of 16 384 sprites: a batch past one chunk draws
// every sprite, the first and the last of each chunk where they belong, one draw a chunk.
TEST(SpriteBatch, SpritesPastAChunkOfIndicesAreDrawnWhereTheyBelong)
{
    zk::Image white;
    white.create(1, 1, Color::White);
    zk::Texture texture;
    ASSERT_TRUE(texture.loadFromImage(white, IntRect()));
    // 32 771 sprites: two full chunks and a third holding just 3.
    const std::size_t count = 16384 * 2 + 3;
    SpriteBatch batch(texture);
    for (std::size_t i = 0; i < count; ++i)
    {
        // One pixel each, row after row of a 256 x 130 window, each row a colour of its own.
        const unsigned int x = static_cast<unsigned int>(i % 256);
        const unsigned int y = static_cast<unsigned int>(i / 256);
        // Column and row go into red and green, so a misplaced sprite shows up as a wrong colour.
        // Blue at 255 keeps even sprite 0 apart from the black background.
        batch.add(Vector2f(static_cast<float>(x), static_cast<float>(y)), 0.f, Vector2f(1, 1),
                  Vector2f(), IntRect(0, 0, 1, 1),
                  Color(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 255));
    }
    auto window = makeRenderWindow(256, 130);
    window->clear(Color::Black);
    std::size_t draws = 0;
    {
        GlCallCounter counter;
        window->draw(batch);
        draws = counter.draws();
    }
    EXPECT_EQ(draws, 3u);
    const zk::Image image = window->capture();
    // Both sides of each chunk border: sprite 16383 ends row 63 at (255, 63) and 16384 starts row
    // 64 at (0, 64).
    for (const std::size_t i : {std::size_t(0), std::size_t(16383), std::size_t(16384),
                                std::size_t(32767), std::size_t(32768), count - 1})
    {
        const unsigned int x = static_cast<unsigned int>(i % 256);
        const unsigned int y = static_cast<unsigned int>(i / 256);
        EXPECT_EQ(image.getPixel(x, y),
                  Color(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 255))
            << "sprite " << i;
    }
    // The last sprite, 32 770, sits at (2, 128), so this is the first pixel that must stay empty.
    EXPECT_EQ(image.getPixel(3, 128), Color::Black);
}

// A refused sprite is reported on stderr and leaves the batch usable, with its count unchanged.
TEST(SpriteBatch, RefusesSpritesOfAnotherOrNoTexture)
{
    zk::Texture texture;
    ASSERT_TRUE(texture.create(4, 4));
    zk::Texture other;
    ASSERT_TRUE(other.create(4, 4));

    SpriteBatch batch;
    StderrCapture capture;
    EXPECT_FALSE(batch.add(Sprite()));
    EXPECT_EQ(capture.take(), "Sprite not added to the batch, it has no texture\n");
    EXPECT_TRUE(batch.add(Sprite(texture)));
    EXPECT_FALSE(batch.add(Sprite(other)));
    // Each take returns what was written since the previous one, so this also shows that the
    // accepted sprite printed nothing.
    EXPECT_EQ(capture.take(), "Sprite not added to the batch, its texture is not the batch's\n");
    EXPECT_EQ(batch.getSpriteCount(), 1u);

    // Another texture for the whole batch.
    batch.setTexture(other);
    EXPECT_TRUE(batch.add(Sprite(other)));
    // Changing the texture keeps the sprites already added, so the count goes from 1 to 2.
    EXPECT_EQ(batch.getSpriteCount(), 2u);
    EXPECT_EQ(capture.take(), "");
}

// Covers both ways of having nothing to draw: a texture without sprites, and a sprite without a
// texture.
TEST(SpriteBatch, NothingToDrawDoesNotActivateTheTarget)
{
    auto window = makeRenderWindow(16, 16);
    auto other = makeRenderWindow(16, 16);
    // Makes the other window's context current, so that any activation of the drawn window would
    // show as a changed handle.
    ASSERT_TRUE(other->setActive(true));
    const HGLRC current = wglGetCurrentContext();

    zk::Texture texture;
    ASSERT_TRUE(texture.create(4, 4));
    SpriteBatch batch(texture);
    window->draw(batch);
    SpriteBatch untextured;
    untextured.add(zk::Transform(), IntRect(0, 0, 4, 4));
    window->draw(untextured);
    EXPECT_EQ(wglGetCurrentContext(), current);
}
