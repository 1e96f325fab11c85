// Prints the library's drawing against a hand-written OpenGL program that computes the same
// quads every frame and draws them all with one indexed draw (four corners and six indices a
// quad, glDrawElements from client arrays), the two sides alternating frame by frame in one
// process (median rates, and the ratio of neighbouring frames' rates with its quartiles):
// - 10 000 and 100 000 turned 4 px sprites, and 10 000 of 64 px, each moved and turned every
//   frame, through draw(sprite) one by one and through a SpriteBatch;
// - 10 000 rectangles of 16 x 12 (RectangleShape), moved every frame, against the same draw of
//   untextured quads;
// - the hand-written program streaming its corners through a buffer object, orphaned every
//   frame, against itself with client arrays: whether buffer objects pay on this driver.

#include <zk/Image.hpp>
#include <zk/RectangleShape.hpp>
#include <zk/RenderWindow.hpp>
#include <zk/Sprite.hpp>
#include <zk/SpriteBatch.hpp>
#include <zk/Texture.hpp>

#include "AlternatingFrames.hpp"
#include "GradientPicture.hpp"
#include "HandWrittenGl.hpp"

#include <windows.h>

#include <GL/gl.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using zk::bench::alternate;
using zk::bench::printRates;
using zk::bench::Rates;

namespace
{

const unsigned int Width = 800;
const unsigned int Height = 600;

// Where item i is in frame f: spread over the window, moved a pixel a frame.
zk::Vector2f positionOf(int i, int frame)
{
    return zk::Vector2f(static_cast<float>((i * 37) % Width + frame % 50),
                        static_cast<float>((i * 91) % Height));
}

// The rotation of sprite i in frame f, in degrees.
float rotationOf(int i, int frame)
{
    return static_cast<float>((i * 7 + frame * 3) % 360);
}

// The colour of rectangle i.
zk::Color colorOf(int i)
{
    return zk::Color(static_cast<std::uint8_t>(i * 53), static_cast<std::uint8_t>(i * 29), 200);
}

// Draws waiting in the window's batch go out, then the driver finishes the frame.
void finish(zk::RenderWindow& window)
{
    window.flush();
    glFinish();
}

// Six indices a quad of strip-ordered corners, as one 32-bit index list.
std::vector<GLuint> quadIndices(int count)
{
    std::vector<GLuint> indices;
    indices.reserve(static_cast<std::size_t>(count) * 6);
    for (int quad = 0; quad < count; ++quad)
        for (const int corner : {0, 1, 2, 2, 1, 3})
            indices.push_back(static_cast<GLuint>(quad * 4 + corner));
    return indices;
}

// The hand-written side: corners computed every frame, one glDrawElements.
struct HandWritten
{
    HandWritten(zk::RenderWindow& target, const zk::Texture* picture, int quads)
        : window(target), texture(picture), count(quads),
          vertices(static_cast<std::size_t>(quads) * 4), indices(quadIndices(quads))
    {
    }

    void prepare() { zk::bench::setUpHandWritten(texture, vertices.data(), Width, Height); }

    void draw()
    {
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT,
                       indices.data());
        glFinish();
    }

    void turnedSpritesFrame(int frame)
    {
        glClear(GL_COLOR_BUFFER_BIT);
        fillTurnedSprites(frame);
        draw();
    }

    void rectanglesFrame(int frame)
    {
        glClear(GL_COLOR_BUFFER_BIT);
        fillRectangles(frame);
        draw();
    }

    void after() { window.resetGLStates(); }

    // Each sprite's corners turned about its centre and placed.
    void fillTurnedSprites(int frame)
    {
        const float size = static_cast<float>(texture->getSize().x);
        const float half = size / 2;
        const float corners[4][2] = {{0, 0}, {0, size}, {size, 0}, {size, size}};
        zk::Vertex* out = vertices.data();
        for (int i = 0; i < count; ++i)
        {
            const float angle = -rotationOf(i, frame) * 3.14159265f / 180.f;
            const float c = std::cos(angle);
            const float s = std::sin(angle);
            const zk::Vector2f position = positionOf(i, frame);
            const float tx = -half * c - half * s + position.x;
            const float ty = half * s - half * c + position.y;
            for (const float(&corner)[2] : corners)
            {
                const float x = corner[0];
                const float y = corner[1];
                out->position = zk::Vector2f(c * x + s * y + tx, -s * x + c * y + ty);
                out->color = zk::Color::White;
                out->texCoords = zk::Vector2f(x, y);
                ++out;
            }
        }
    }

    void fillRectangles(int frame)
    {
        const float corners[4][2] = {{0, 0}, {0, 12}, {16, 0}, {16, 12}};
        zk::Vertex* out = vertices.data();
        for (int i = 0; i < count; ++i)
        {
            const zk::Vector2f position = positionOf(i, frame);
            const zk::Color color = colorOf(i);
            for (const float(&corner)[2] : corners)
            {
                out->position = zk::Vector2f(position.x + corner[0], position.y + corner[1]);
                out->color = color;
                ++out;
            }
        }
    }

    zk::RenderWindow& window;
    const zk::Texture* texture;
    int count;
    std::vector<zk::Vertex> vertices;
    std::vector<GLuint> indices;
};

// The library's frames against the hand-written side's, each side given its frame number.
Rates againstHandWritten(int frames, int count, HandWritten& hand,
                         const std::function<void(int)>& libraryFrame,
                         void (HandWritten::*handWrittenFrame)(int))
{
    int libraryFrames = 0;
    int handWrittenFrames = 0;
    return alternate(
        frames, count,
        [&]
        {
            libraryFrame(libraryFrames++);
        },
        [&]
        {
            hand.prepare();
        },
        [&]
        {
            (hand.*handWrittenFrame)(handWrittenFrames++);
        },
        [&]
        {
            hand.after();
        });
}

// Library frames of turned sprites against the hand-written ones.
Rates turnedSprites(zk::RenderWindow& window, const zk::Texture& texture, int count, int frames,
                    bool batched)
{
    const float size = static_cast<float>(texture.getSize().x);
    const zk::IntRect whole(0, 0, static_cast<int>(size), static_cast<int>(size));
    const zk::Vector2f origin(size / 2, size / 2);
    zk::Sprite sprite(texture);
    sprite.setOrigin(origin);
    zk::SpriteBatch batch(texture);
    batch.reserve(static_cast<std::size_t>(count));
    HandWritten hand(window, &texture, count);
    return againstHandWritten(
        frames, count, hand,
        [&](int frame)
        {
            window.clear();
            if (batched)
            {
                batch.clear();
                for (int i = 0; i < count; ++i)
                    batch.add(positionOf(i, frame), rotationOf(i, frame), zk::Vector2f(1, 1),
                              origin, whole);
                window.draw(batch);
            }
            else
            {
                for (int i = 0; i < count; ++i)
                {
                    sprite.setPosition(positionOf(i, frame));
                    sprite.setRotation(rotationOf(i, frame));
                    window.draw(sprite);
                }
            }
            finish(window);
        },
        &HandWritten::turnedSpritesFrame);
}

Rates rectangles(zk::RenderWindow& window, int count, int frames)
{
    std::vector<zk::RectangleShape> shapes;
    for (int i = 0; i < count; ++i)
    {
        shapes.emplace_back(zk::Vector2f(16, 12));
        shapes.back().setFillColor(colorOf(i));
    }
    HandWritten hand(window, nullptr, count);
    return againstHandWritten(
        frames, count, hand,
        [&](int frame)
        {
            window.clear();
            for (zk::RectangleShape& shape : shapes)
            {
                shape.setPosition(positionOf(static_cast<int>(&shape - shapes.data()), frame));
                window.draw(shape);
            }
            finish(window);
        },
        &HandWritten::rectanglesFrame);
}

// The buffer-object entry points of OpenGL 1.5, as the driver gives them.
struct BufferFunctions
{
    void(APIENTRY* gen)(GLsizei, GLuint*) = nullptr;
    void(APIENTRY* bind)(GLenum, GLuint) = nullptr;
    void(APIENTRY* data)(GLenum, std::ptrdiff_t, const void*, GLenum) = nullptr;
    void(APIENTRY* remove)(GLsizei, const GLuint*) = nullptr;

    template <typename Function> static void load(Function& function, const char* name)
    {
        function = reinterpret_cast<Function>(reinterpret_cast<void*>(wglGetProcAddress(name)));
    }

    BufferFunctions()
    {
        load(gen, "glGenBuffersARB");
        load(bind, "glBindBufferARB");
        load(data, "glBufferDataARB");
        load(remove, "glDeleteBuffersARB");
    }

    bool available() const { return gen && bind && data && remove; }
};

const GLenum ArrayBuffer = 0x8892;
const GLenum ElementArrayBuffer = 0x8893;
const GLenum StreamDraw = 0x88E0;
const GLenum StaticDraw = 0x88E4;

// The hand-written turned sprites with the corners given to a buffer object every frame (its
// storage orphaned and filled in one call) and the indices in another, against the same
// program drawing from client arrays.
Rates bufferObjects(zk::RenderWindow& window, const zk::Texture& texture, int count, int frames)
{
    const BufferFunctions gl;
    if (!gl.available())
        return {};
    HandWritten streamed(window, &texture, count);
    HandWritten client(window, &texture, count);
    window.setActive(true);
    GLuint buffers[2] = {};
    gl.gen(2, buffers);
    gl.bind(ElementArrayBuffer, buffers[1]);
    gl.data(ElementArrayBuffer,
            static_cast<std::ptrdiff_t>(streamed.indices.size() * sizeof(GLuint)),
            streamed.indices.data(), StaticDraw);
    gl.bind(ElementArrayBuffer, 0);
    int streamedFrame = 0;
    int clientFrame = 0;
    const std::ptrdiff_t bytes =
        static_cast<std::ptrdiff_t>(streamed.vertices.size() * sizeof(zk::Vertex));
    const Rates rates = alternate(
        frames, count,
        [&]
        {
            // Corners computed as the client-array side does, then handed over.
            streamed.prepare();
            gl.bind(ArrayBuffer, buffers[0]);
            gl.bind(ElementArrayBuffer, buffers[1]);
            zk::bench::pointHandWrittenArrays(nullptr);
            glClear(GL_COLOR_BUFFER_BIT);
            streamed.fillTurnedSprites(streamedFrame++);
            gl.data(ArrayBuffer, bytes, nullptr, StreamDraw);
            gl.data(ArrayBuffer, bytes, streamed.vertices.data(), StreamDraw);
            glDrawElements(GL_TRIANGLES, count * 6, GL_UNSIGNED_INT, nullptr);
            glFinish();
            gl.bind(ArrayBuffer, 0);
            gl.bind(ElementArrayBuffer, 0);
            window.resetGLStates();
        },
        [&]
        {
            client.prepare();
        },
        [&]
        {
            client.turnedSpritesFrame(clientFrame++);
        },
        [&]
        {
            client.after();
        });
    window.setActive(true);
    gl.remove(2, buffers);
    return rates;
}

} // namespace

// With an argument, only the cases whose label contains it run (e.g. "rectangles").
int main(int argc, char** argv)
{
    const zk::bench::CaseFilter selected(argc, argv);
    zk::RenderWindow window(zk::VideoMode(Width, Height, 32), "Draw benchmark", zk::Style::None);
    zk::Texture small;
    zk::Texture large;
    small.loadFromImage(zk::bench::gradientPicture(4), zk::IntRect());
    large.loadFromImage(zk::bench::gradientPicture(64), zk::IntRect());

    std::printf("library against a hand-written program drawing the same quads with one "
                "glDrawElements, alternating frame by frame: median rates, and the ratio of "
                "neighbouring frames' rates as its median (quartiles)\n");
    struct SpriteCase
    {
        int count;
        const zk::Texture* texture;
        int frames;
        bool batched;
        const char* label;
    };
    const SpriteCase cases[] = {
        {10000, &small, 61, false, "draw(sprite), 10 000 of 4 px"},
        {100000, &small, 21, false, "draw(sprite), 100 000 of 4 px"},
        {10000, &large, 21, false, "draw(sprite), 10 000 of 64 px"},
        {10000, &small, 61, true, "SpriteBatch, 10 000 of 4 px"},
        {100000, &small, 21, true, "SpriteBatch, 100 000 of 4 px"},
        {10000, &large, 21, true, "SpriteBatch, 10 000 of 64 px"},
    };
    std::printf("sprites turned and moved every frame:\n");
    Rates figures[6] = {};
    for (int i = 0; i < 6; ++i)
    {
        const SpriteCase& c = cases[i];
        if (!selected(c.label))
            continue;
        figures[i] = turnedSprites(window, *c.texture, c.count, c.frames, c.batched);
        printRates(c.label, "sprites/s", figures[i]);
    }

    Rates shapes = {};
    if (selected("10 000 rectangles"))
    {
        std::printf("rectangles of 16 x 12, moved every frame:\n");
        shapes = rectangles(window, 10000, 61);
        printRates("10 000 rectangles", "shapes/s", shapes);
    }

    Rates buffers = {};
    if (selected("buffer object"))
    {
        std::printf("the hand-written program's corners through a buffer object (orphaned each "
                    "frame) against client arrays:\n");
        buffers = bufferObjects(window, small, 10000, 61);
        printRates("buffer object, 10 000 of 4 px", "sprites/s", buffers);
    }

    std::printf("headline: of hand-written indexed: draw(sprite) %s / %s, SpriteBatch %s / %s "
                "(10 000 / 100 000 turned 4 px); 10 000 rectangles %s\n",
                zk::bench::figureOf(figures[0]).c_str(), zk::bench::figureOf(figures[1]).c_str(),
                zk::bench::figureOf(figures[3]).c_str(), zk::bench::figureOf(figures[4]).c_str(),
                zk::bench::figureOf(shapes).c_str());
    return 0;
}
