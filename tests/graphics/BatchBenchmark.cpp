// Prints, side by side, for 10 000 sprites a frame of 4 x 4 and of 64 x 64 texels, each turned
// anew every frame (and, for 4 x 4, moved without turning): sprites per second through a
// SpriteBatch filled from each sprite's values, through a hand-written OpenGL 1.1 program that
// computes the same quads and draws them in one glDrawArrays, and through
// RenderWindow::draw(sprite) one by one; then the batch at 1 000, 10 000 and 100 000 sprites a
// frame, to show how its cost grows.
//
// The hand-written program runs twice: with the batch's own triangles, and with every quad split
// as a lone triangle strip's second triangle is ((2, 1, 3)). The batch splits quads whose sides
// run along the axes the other way ((1, 2, 3)), the order in which the driver fills a lone
// sprite's strip as a rectangle, so that it looks exactly like the sprites drawn one by one; the
// second figure shows what that choice costs on the driver at hand.

#include <zk/Clock.hpp>
#include <zk/Image.hpp>
#include <zk/RenderWindow.hpp>
#include <zk/Sprite.hpp>
#include <zk/SpriteBatch.hpp>
#include <zk/Texture.hpp>

#include "GradientPicture.hpp"
#include "support/BenchmarkTiming.hpp"

#include <windows.h>

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace
{

const int Width = 800;
const int Height = 600;
const int Rounds = 7;

struct Placement
{
    float x;
    float y;
};

std::vector<Placement> placements(int count)
{
    std::vector<Placement> result;
    for (int i = 0; i < count; ++i)
        result.push_back(
            {static_cast<float>((i * 37) % Width), static_cast<float>((i * 91) % Height)});
    return result;
}

// The rotation of sprite i in frame f, in degrees, when the sprites turn.
float rotationOf(int i, int frame, bool turning)
{
    return turning ? static_cast<float>((i * 7 + frame * 3) % 360) : 0.f;
}

using zk::bench::median;

struct Scene
{
    zk::RenderWindow& window;
    const zk::Texture& texture;
    std::vector<Placement> places;
    int frames;
    bool turning;
};

// Where sprite i is in frame f: its place, moved one pixel a frame.
zk::Vector2f positionOf(const Scene& scene, std::size_t i, int frame)
{
    return zk::Vector2f(scene.places[i].x + static_cast<float>(frame), scene.places[i].y);
}

double perSecond(const Scene& scene, zk::Time time)
{
    return static_cast<double>(scene.places.size()) * scene.frames /
           static_cast<double>(time.asSeconds());
}

double batched(const Scene& scene)
{
    const float size = static_cast<float>(scene.texture.getSize().x);
    const zk::IntRect whole(0, 0, static_cast<int>(size), static_cast<int>(size));
    const zk::Vector2f origin(size / 2, size / 2);
    // Room made before the clock starts, as the hand-written program's array is.
    zk::SpriteBatch batch(scene.texture);
    batch.reserve(scene.places.size());
    zk::Clock clock;
    for (int frame = 0; frame < scene.frames; ++frame)
    {
        scene.window.clear();
        batch.clear();
        for (std::size_t i = 0; i < scene.places.size(); ++i)
            batch.add(positionOf(scene, i, frame),
                      rotationOf(static_cast<int>(i), frame, scene.turning), zk::Vector2f(1, 1),
                      origin, whole);
        scene.window.draw(batch);
        glFinish();
    }
    return perSecond(scene, clock.getElapsedTime());
}

double oneByOne(const Scene& scene)
{
    const float size = static_cast<float>(scene.texture.getSize().x);
    zk::Sprite sprite(scene.texture);
    sprite.setOrigin(size / 2, size / 2);
    zk::Clock clock;
    for (int frame = 0; frame < scene.frames; ++frame)
    {
        scene.window.clear();
        for (std::size_t i = 0; i < scene.places.size(); ++i)
        {
            sprite.setPosition(positionOf(scene, i, frame));
            sprite.setRotation(rotationOf(static_cast<int>(i), frame, scene.turning));
            scene.window.draw(sprite);
        }
        scene.window.flush(); // the sprites' batch, before the driver is asked to finish
        glFinish();
    }
    return perSecond(scene, clock.getElapsedTime());
}

// How the hand-written program splits a quad into two triangles.
enum class Split
{
    LikeTheBatch, // axis-aligned quads (1, 2, 3), turned ones (2, 1, 3)
    AsAStrip      // every quad (2, 1, 3)
};

// By hand: each quad's corners turned about its centre and placed, six vertices of two
// triangles in the library's vertex layout, all drawn by one glDrawArrays.
double handWritten(const Scene& scene, Split split)
{
    const float size = static_cast<float>(scene.texture.getSize().x);
    const float half = size / 2;
    std::vector<zk::Vertex> vertices(scene.places.size() * 6);
    scene.window.pushGLStates();
    scene.window.setActive(true);
    glViewport(0, 0, Width, Height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, Width, Height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glScalef(1.f / size, 1.f / size, 1.f);
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, scene.texture.getNativeHandle());
    const char* base = reinterpret_cast<const char*>(vertices.data());
    glVertexPointer(2, GL_FLOAT, sizeof(zk::Vertex), base);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(zk::Vertex), base + 8);
    glTexCoordPointer(2, GL_FLOAT, sizeof(zk::Vertex), base + 12);
    const float corners[4][2] = {{0, 0}, {0, size}, {size, 0}, {size, size}};
    const int stripOrder[6] = {0, 1, 2, 2, 1, 3};
    const int rectangleOrder[6] = {0, 1, 2, 1, 2, 3};

    zk::Clock clock;
    for (int frame = 0; frame < scene.frames; ++frame)
    {
        glClear(GL_COLOR_BUFFER_BIT);
        zk::Vertex* out = vertices.data();
        for (std::size_t i = 0; i < scene.places.size(); ++i)
        {
            const float degrees = rotationOf(static_cast<int>(i), frame, scene.turning);
            const bool aligned = static_cast<int>(degrees) % 90 == 0;
            const int(&order)[6] =
                split == Split::LikeTheBatch && aligned ? rectangleOrder : stripOrder;
            const float angle = -degrees * 3.14159265f / 180.f;
            const float c = std::cos(angle);
            const float s = std::sin(angle);
            const zk::Vector2f position = positionOf(scene, i, frame);
            const float tx = -half * c - half * s + position.x;
            const float ty = half * s - half * c + position.y;
            for (int k : order)
            {
                const float x = corners[k][0];
                const float y = corners[k][1];
                out->position = zk::Vector2f(c * x + s * y + tx, -s * x + c * y + ty);
                out->color = zk::Color::White;
                out->texCoords = zk::Vector2f(x, y);
                ++out;
            }
        }
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
        glFinish();
    }
    const zk::Time time = clock.getElapsedTime();
    scene.window.popGLStates();
    return perSecond(scene, time);
}

// The batch's rate against the hand-written program with the batch's triangles, the same with
// strip triangles, and against one by one: of each round, the median and quartiles.
struct Ratios
{
    zk::bench::Spread handWritten;
    zk::bench::Spread asStrips;
    zk::bench::Spread oneByOne;
};

Ratios compare(zk::RenderWindow& window, unsigned int textureSize, int count, bool turning)
{
    zk::Texture texture;
    texture.loadFromImage(zk::bench::gradientPicture(textureSize), zk::IntRect());
    const Scene scene{window, texture, placements(count), 50, turning};

    // A round to warm up, then rounds taken in turns, since a shared machine's load comes
    // and goes; medians are printed.
    batched(scene);
    handWritten(scene, Split::LikeTheBatch);
    handWritten(scene, Split::AsAStrip);
    oneByOne(scene);
    std::vector<double> batch, hand, strips, single;
    for (int round = 0; round < Rounds; ++round)
    {
        batch.push_back(batched(scene));
        hand.push_back(handWritten(scene, Split::LikeTheBatch));
        strips.push_back(handWritten(scene, Split::AsAStrip));
        single.push_back(oneByOne(scene));
    }
    const Ratios ratios = {zk::bench::spreadOf(zk::bench::ratiosOf(batch, hand)),
                           zk::bench::spreadOf(zk::bench::ratiosOf(batch, strips)),
                           zk::bench::spreadOf(zk::bench::ratiosOf(batch, single))};
    std::printf("%d sprites a frame, %u x %u texels, %s every frame, median of %d rounds\n", count,
                textureSize, textureSize, turning ? "turned and moved" : "moved", Rounds);
    std::printf("  %-46s %12.0f sprites/s\n", "SpriteBatch, filled from values", median(batch));
    std::printf("  %-46s %12.0f sprites/s\n", "hand-written, one glDrawArrays", median(hand));
    std::printf("  %-46s %12.0f sprites/s\n", "hand-written, every quad split as a strip",
                median(strips));
    std::printf("  %-46s %12.0f sprites/s\n", "RenderWindow::draw(sprite), one each",
                median(single));
    std::printf("  %-40s %s (should be >= 0.9)\n", "batch against hand-written",
                zk::bench::formatRatio(ratios.handWritten).c_str());
    std::printf("  %-40s %s\n", "batch against hand-written strip splits",
                zk::bench::formatRatio(ratios.asStrips).c_str());
    // The target batches draw(sprite) too: what a SpriteBatch saves is the sprite objects.
    std::printf("  %-40s %s\n", "batch against one by one",
                zk::bench::formatRatio(ratios.oneByOne).c_str());
    return ratios;
}

void growth(zk::RenderWindow& window)
{
    zk::Texture texture;
    texture.loadFromImage(zk::bench::gradientPicture(4), zk::IntRect());
    const int counts[] = {1000, 10000, 100000};
    std::vector<double> rates[3];
    for (int round = 0; round < Rounds; ++round)
        for (int i = 0; i < 3; ++i)
        {
            const Scene scene{window, texture, placements(counts[i]), 1000000 / counts[i], true};
            rates[i].push_back(batched(scene));
        }
    std::printf(
        "SpriteBatch of 4 x 4 sprites turned and moved, frames of 1 000 to 100 000 sprites, "
        "median of %d rounds\n",
        Rounds);
    for (int i = 0; i < 3; ++i)
        std::printf("  %6d sprites a frame %12.0f sprites/s %10.3f ms a frame\n", counts[i],
                    median(rates[i]), 1000.0 * counts[i] / median(rates[i]));
    std::printf("  %-46s %12.2f (1 for linear growth)\n", "time per sprite, 100 000 against 1 000",
                median(rates[0]) / median(rates[2]));
}

} // namespace

int main()
{
    zk::RenderWindow window(zk::VideoMode(Width, Height, 32), "Batch benchmark", zk::Style::None);
    const Ratios small = compare(window, 4, 10000, true);
    const Ratios large = compare(window, 64, 10000, true);
    const Ratios moved = compare(window, 4, 10000, false);
    growth(window);
    std::printf("headline: batch against hand-written %.2f / %.2f / %.2f (4 px turned / 64 px "
                "turned / 4 px moved), against one by one %.2f / %.2f / %.2f\n",
                small.handWritten.median, large.handWritten.median, moved.handWritten.median,
                small.oneByOne.median, large.oneByOne.median, moved.oneByOne.median);
    return 0;
}
