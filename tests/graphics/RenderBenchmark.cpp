// Prints, each side against a hand-written OpenGL 1.1 program doing the same work, in one
// process with the two sides alternating frame by frame (medians of the frames' rates):
// - sprites through RenderWindow::draw, 1 000, 10 000 and 100 000 a frame at 4 and 64 px,
//   against one glDrawArrays per quad from a client array;
// - 10 000 quads as one 40 000-vertex draw against one glDrawArrays of the same array;
// - the demo's two-panel frames in the demo's own call order (clear left, clear right, draw
//   left, draw right, display left, display right: six context switches) against WGL calls
//   in the same order.

#include "support/NativeWindow.hpp"

#include <zk/Image.hpp>
#include <zk/RenderWindow.hpp>
#include <zk/Sprite.hpp>
#include <zk/Texture.hpp>

#include "AlternatingFrames.hpp"
#include "HandWrittenGl.hpp"

#include <windows.h>

#include <GL/gl.h>

#include <cmath>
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

// Gives a square picture whose red grows with x and green with y. The step is 256 / size, so size
// 4 yields 0, 64, 128 and 192, and size 64 stops at 252. A size of 0 would divide by zero, and
// above 256 the step becomes 0 and the picture one flat colour.
zk::Image pattern(unsigned int size)
{
    zk::Image image;
    image.create(size, size, zk::Color::White);
    const unsigned int step = 256 / size;
    for (unsigned int y = 0; y < size; ++y)
        for (unsigned int x = 0; x < size; ++x)
            image.setPixel(x, y,
                           zk::Color(static_cast<std::uint8_t>(x * step),
                                     static_cast<std::uint8_t>(y * step), 128));
    return image;
}

// Spread over the window, a size's width away from its right and bottom edges.
std::vector<zk::Vector2f> placements(int count, float size)
{
    std::vector<zk::Vector2f> result;
    // Both ranges must stay above zero because they divide in the remainders below, so size has to
    // be under 600. With size 4 they are 796 and 596: quad 22 lands at 814 % 796 = 18 and 2002 %
    // 596 = 214. The same count and size give the same places again, which puts both sides' quads
    // in the same spots.
    const int columns = static_cast<int>(static_cast<float>(Width) - size);
    const int rows = static_cast<int>(static_cast<float>(Height) - size);
    for (int i = 0; i < count; ++i)
        result.emplace_back(static_cast<float>((i * 37) % columns),
                            static_cast<float>((i * 91) % rows));
    return result;
}

// Four vertices a quad in the library's vertex layout: in triangle-strip order, or corner
// after corner for GL_QUADS.
std::vector<zk::Vertex> quadVertices(const std::vector<zk::Vector2f>& places, float size,
                                     bool stripOrder)
{
    static const float strip[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    static const float loop[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // A reference to the whole array, so the range-for below still knows there are four corners.
    const float(&corners)[4][2] = stripOrder ? strip : loop;
    std::vector<zk::Vertex> vertices;
    for (const zk::Vector2f& place : places)
        for (const float(&corner)[2] : corners)
        {
            // The offset is used twice, added to the place and passed on by itself in the same
            // pixel units. For size 64 at (37, 91), the corner {1, 1} gives (101, 155) and (64,
            // 64).
            const zk::Vector2f offset(corner[0] * size, corner[1] * size);
            vertices.emplace_back(place + offset, offset);
        }
    return vertices;
}

// Draws count sprites of one texture a frame on both sides. The sprite's size is the texture's
// width, so the texture has to be square. The places feed both the sprites and the vertex array,
// which must outlive alternate: the hand-written draws read it through the pointer given to
// setUpHandWritten.
Rates sprites(zk::RenderWindow& window, const zk::Texture& texture, int count, int frames)
{
    const float size = static_cast<float>(texture.getSize().x);
    const std::vector<zk::Vector2f> places = placements(count, size);
    const std::vector<zk::Vertex> vertices = quadVertices(places, size, true);
    zk::Sprite sprite(texture);
    return alternate(
        frames, count,
        [&]
        {
            window.clear();
            for (const zk::Vector2f& place : places)
            {
                sprite.setPosition(place);
                window.draw(sprite, zk::RenderStates::Default);
            }
            window.flush(); // the sprites' batch, before the driver is asked to finish
            // glFinish returns only once the driver has completed the frame, so the work itself is
            // waited for and not just its queueing. The hand-written frame ends the same way.
            glFinish();
        },
        [&]
        {
            zk::bench::setUpHandWritten(&texture, vertices.data(), Width, Height);
        },
        [&]
        {
            glClear(GL_COLOR_BUFFER_BIT);
            // Quad n starts at vertex 4n, so quad 3 draws vertices 12 to 15. This relies on the
            // strip order asked of quadVertices above.
            for (int quad = 0; quad < count; ++quad)
                glDrawArrays(GL_TRIANGLE_STRIP, quad * 4, 4);
            glFinish();
        },
        [&]
        {
            // The hand-written frame ran in the window's own context and left its array pointers
            // and states there; they have to be replaced before the library draws again.
            window.resetGLStates();
        });
}

Rates oneDraw(zk::RenderWindow& window, const zk::Texture& texture, int frames)
{
    const int count = 10000;
    const float size = static_cast<float>(texture.getSize().x);
    // Corner-after-corner order, as GL_QUADS needs on both sides. The strip order would cross two
    // edges of each quad.
    const std::vector<zk::Vertex> vertices = quadVertices(placements(count, size), size, false);
    return alternate(
        frames, count,
        [&]
        {
            window.clear();
            window.draw(vertices.data(), vertices.size(), zk::PrimitiveType::Quads, &texture);
            glFinish();
        },
        [&]
        {
            zk::bench::setUpHandWritten(&texture, vertices.data(), Width, Height);
        },
        [&]
        {
            glClear(GL_COLOR_BUFFER_BIT);
            glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(vertices.size()));
            glFinish();
        },
        [&]
        {
            window.resetGLStates();
        });
}

// A host window with two 300 x 400 panels, as the demo builds them.
struct Host
{
    // The size leaves a margin of 20 around the panels: 20 + 300 + 20 + 300 + 20 = 660 across and
    // 20 + 400 + 20 = 440 down.
    explicit Host(int top)
        : window(L"Render benchmark host", L"Benchmark", WS_POPUP | WS_VISIBLE, 0, top, 660, 440)
    {
    }

    // Must be declared before the panels: members are initialised in declaration order, and the
    // panels' initialisers call addPanel on this window.
    NativeWindow window;
    HWND panels[2] = {window.addPanel(20, 20, 300, 400), window.addPanel(340, 20, 300, 400)};
};

// Empties the thread's message queue without waiting: PeekMessageW returns zero when nothing is
// left, where GetMessageW would block and stall the benchmark.
void pumpMessages()
{
    MSG message;
    while (PeekMessageW(&message, NULL, 0, 0, PM_REMOVE))
        DispatchMessageW(&message);
}

// The same panels by hand: a context per panel, sharing one texture.
struct HandWrittenPanels
{
    // Builds both contexts, then the texture. The order matters: a device context needs its pixel
    // format before wglCreateContext accepts it, and the texture calls need a current context. On
    // return the first panel's context stays current.
    HandWrittenPanels(const Host& host, const zk::Image& picture)
    {
        for (int i = 0; i < 2; ++i)
        {
            panels[i] = host.panels[i];
            dcs[i] = GetDC(panels[i]);
            PIXELFORMATDESCRIPTOR format = {};
            format.nSize = sizeof(format);
            format.nVersion = 1;
            format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
            format.iPixelType = PFD_TYPE_RGBA;
            format.cColorBits = 32;
            SetPixelFormat(dcs[i], ChoosePixelFormat(dcs[i], &format), &format);
            contexts[i] = wglCreateContext(dcs[i]);
        }
        // Joined before anything is created in either context, since the second one must not own
        // objects of its own yet. The texture made in the first context can then be bound in the
        // second.
        wglShareLists(contexts[0], contexts[1]);
        wglMakeCurrent(dcs[0], contexts[0]);
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        // The default minifying filter expects mipmaps. Only level 0 is loaded here, so without
        // this line the texture would be incomplete and the quads would come out untextured.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // Reads 64 x 64 x 4 = 16384 bytes, so the picture must be at least that large.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     picture.getPixelsPtr());
    }

    ~HandWrittenPanels()
    {
        // Releases the current context before both are deleted. The panels' handles are kept
        // because ReleaseDC needs the window each device context came from, so the host must
        // outlive this object.
        wglMakeCurrent(NULL, NULL);
        for (int i = 0; i < 2; ++i)
        {
            wglDeleteContext(contexts[i]);
            ReleaseDC(panels[i], dcs[i]);
        }
    }

    void clear(int i)
    {
        // Each of clear, draw and display makes its panel's context current itself. Callers may
        // therefore alternate panels freely, and pay one switch per call when they do.
        wglMakeCurrent(dcs[i], contexts[i]);
        glClearColor(0.f, 0.f, 0.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    void draw(int i, float time)
    {
        wglMakeCurrent(dcs[i], contexts[i]);
        glViewport(0, 0, 300, 400);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Bottom 400 and top 0 turn the y axis downwards, so one unit is one pixel counted from
        // the panel's top left corner.
        glOrtho(0, 300, 400, 0, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        if (i == 0)
        {
            // The last call acts on the vertices first: the quad's centre moves to the origin, the
            // quad turns, and the centre moves back to (32, 32). At time 0.9 the angle is 90
            // degrees and corner (0, 0) goes to (64, 0). The library's first sprite does the same
            // through its origin and position.
            glTranslatef(32.f, 32.f, 0.f);
            glRotatef(100.f * time, 0.f, 0.f, 1.f);
            glTranslatef(-32.f, -32.f, 0.f);
        }
        else
        {
            // Swings between 100 and -100. Near -100 the quad spans -100 to -36 and is wholly
            // outside the panel, as is the library's second sprite at that moment.
            glTranslatef(100.f * std::cos(time), 0.f, 0.f);
        }
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture);
        glBegin(GL_TRIANGLE_STRIP);
        glTexCoord2f(0, 0);
        glVertex2f(0, 0);
        glTexCoord2f(0, 1);
        glVertex2f(0, 64);
        glTexCoord2f(1, 0);
        glVertex2f(64, 0);
        glTexCoord2f(1, 1);
        glVertex2f(64, 64);
        glEnd();
    }

    void display(int i)
    {
        wglMakeCurrent(dcs[i], contexts[i]);
        SwapBuffers(dcs[i]);
    }

    HWND panels[2];
    HDC dcs[2];
    HGLRC contexts[2];
    GLuint texture = 0;
};

// Runs the two-panel frame on both sides, with a count of 1 so that the unit is a whole frame.
// Declaration order matters: locals are destroyed in reverse, so the windows and hand-made
// contexts go before the hosts that own their panels.
Rates demoFrames(const zk::Image& picture, int frames)
{
    // One above the other, neither covering the other's panels.
    Host libraryHost(0);
    // The first host is 440 high, so starting at 460 leaves a gap of 20.
    Host handHost(460);
    zk::RenderWindow left(libraryHost.panels[0]);
    zk::RenderWindow right(libraryHost.panels[1]);
    zk::Texture first;
    zk::Texture second;
    first.loadFromImage(picture, zk::IntRect());
    second.loadFromImage(picture, zk::IntRect());
    zk::Sprite firstSprite(first);
    zk::Sprite secondSprite(second);
    firstSprite.setOrigin(32.f, 32.f);
    firstSprite.setPosition(32.f, 32.f);
    HandWrittenPanels hand(handHost, picture);

    int frame = 0;
    const auto time = [&]
    {
        // Time follows the frame number at 60 a second, not the clock: frame 54 is 0.9 on any
        // machine, so the pictures don't depend on the speed being measured.
        return static_cast<float>(frame) / 60.f;
    };
    return alternate(
        frames, 1,
        [&]
        {
            left.clear(zk::Color(0, 0, 0, 255));
            right.clear(zk::Color(0, 0, 0, 255));
            firstSprite.setRotation(100.f * time());
            left.draw(firstSprite, zk::RenderStates::Default);
            secondSprite.setPosition(100.f * std::cos(time()), 0.f);
            right.draw(secondSprite, zk::RenderStates::Default);
            left.display();
            right.display();
        },
        [&]
        {
            pumpMessages();
        },
        [&]
        {
            hand.clear(0);
            hand.clear(1);
            hand.draw(0, time());
            hand.draw(1, time());
            hand.display(0);
            hand.display(1);
        },
        [&]
        {
            // The hand-written side changed the current context behind the library's back:
            // a real activation and a return to the thread's own context through the library
            // put the registry's record right again, whatever it held.
            right.setActive(true);
            right.setActive(false);
            pumpMessages();
            // Nothing else changes the frame number, so the two drawing callbacks work from the
            // same time until this one has run.
            ++frame;
        });
}

} // namespace

// With an argument, only the cases whose label contains it run (e.g. "100 000 sprites of 4").
int main(int argc, char** argv)
{
    const zk::bench::CaseFilter selected(argc, argv);
    zk::RenderWindow window(zk::VideoMode(Width, Height, 32), "Render benchmark", zk::Style::None);
    zk::Texture small;
    zk::Texture large;
    small.loadFromImage(pattern(4), zk::IntRect());
    large.loadFromImage(pattern(64), zk::IntRect());
    zk::Texture medium;
    medium.loadFromImage(pattern(32), zk::IntRect());

    std::printf("library against hand-written OpenGL, alternating frame by frame: median rates, "
                "and the ratio of neighbouring frames' rates as its median (quartiles)\n");
    std::printf("sprites through draw(sprite), one glDrawArrays per quad by hand:\n");
    struct SpriteCase
    {
        int count;
        const zk::Texture* texture;
        int frames;
        const char* label;
    };
    // Frame counts fall as the load grows. 100 000 sprites of 64 px fill 409.6 million pixels a
    // frame, about 853 times the window's 480 000, so that case runs only 5 frames.
    const SpriteCase cases[] = {
        {1000, &small, 201, "1 000 sprites of 4 px"},
        {10000, &small, 61, "10 000 sprites of 4 px"},
        {100000, &small, 41, "100 000 sprites of 4 px"},
        {1000, &large, 61, "1 000 sprites of 64 px"},
        {10000, &large, 15, "10 000 sprites of 64 px"},
        {100000, &large, 5, "100 000 sprites of 64 px"},
    };
    // These results, and the two further down, stay zeroed when the filter skips their case; the
    // headline hands them to figureOf all the same.
    Rates small10k = {};
    Rates small100k = {};
    for (const SpriteCase& c : cases)
    {
        if (!selected(c.label))
            continue;
        const Rates rates = sprites(window, *c.texture, c.count, c.frames);
        printRates(c.label, "sprites/s", rates);
        // Picked by texture and count, not by label, so rewording a label leaves the headline
        // intact.
        if (c.texture == &small && c.count == 10000)
            small10k = rates;
        if (c.texture == &small && c.count == 100000)
            small100k = rates;
    }

    Rates batched = {};
    if (selected("one 40 000-vertex draw"))
    {
        std::printf("10 000 quads of 32 px as one draw:\n");
        batched = oneDraw(window, medium, 61);
        printRates("one 40 000-vertex draw", "quads/s", batched);
    }

    Rates demo = {};
    if (selected("six-switch frames"))
    {
        std::printf("the demo's two 300 x 400 panels, one textured quad each:\n");
        demo = demoFrames(pattern(64), 200);
        printRates("six-switch frames", "frames/s", demo);
    }

    std::printf("headline: sprites %s / %s of hand-written (10 000 / 100 000 of 4 px); one draw "
                "%s; demo frames %s\n",
                zk::bench::figureOf(small10k).c_str(), zk::bench::figureOf(small100k).c_str(),
                zk::bench::figureOf(batched).c_str(), zk::bench::figureOf(demo).c_str());
    // The rates don't affect the exit code; a slow result has to be read from the output.
    return 0;
}
