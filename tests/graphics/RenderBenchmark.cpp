// Prints, side by side: sprites per second through RenderWindow::draw against a hand-written
// OpenGL 1.1 loop over the same quads, the same quads as one large draw, and frames per second
// of the demo's two-panel drawing against a hand-written WGL program doing the same.

#include "support/NativeWindow.hpp"

#include <zk/Clock.hpp>
#include <zk/Image.hpp>
#include <zk/RenderWindow.hpp>
#include <zk/Sprite.hpp>
#include <zk/Texture.hpp>

#include <windows.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace
{

const int QuadCount = 10000;
const int Frames = 10;
const int PanelFrames = 300;

struct Placement
{
    float x;
    float y;
};

std::vector<Placement> placements()
{
    std::vector<Placement> result;
    for (int i = 0; i < QuadCount; ++i)
        result.push_back({static_cast<float>((i * 37) % 760), static_cast<float>((i * 91) % 560)});
    return result;
}

zk::Image pattern(unsigned int size)
{
    zk::Image image;
    image.create(size, size, zk::Color::White);
    for (unsigned int y = 0; y < size; ++y)
        for (unsigned int x = 0; x < size; ++x)
            image.setPixel(
                x, y,
                zk::Color(static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 4), 128));
    return image;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double perSecond(double count, zk::Time time)
{
    return count / static_cast<double>(time.asSeconds());
}

double sprites(zk::RenderWindow& window, const zk::Texture& texture)
{
    const std::vector<Placement> places = placements();
    zk::Sprite sprite(texture);
    zk::Clock clock;
    for (int frame = 0; frame < Frames; ++frame)
    {
        window.clear();
        for (const Placement& place : places)
        {
            sprite.setPosition(place.x, place.y);
            window.draw(sprite, zk::RenderStates::Default);
        }
        glFinish();
    }
    return perSecond(QuadCount * Frames, clock.getElapsedTime());
}

// The quads' vertices, 4 per quad in triangle-strip order, in the library's vertex layout.
std::vector<zk::Vertex> quadVertices(bool stripOrder)
{
    std::vector<zk::Vertex> vertices;
    for (const Placement& place : placements())
    {
        const float x = place.x, y = place.y;
        if (stripOrder)
        {
            vertices.emplace_back(zk::Vector2f(x, y), zk::Vector2f(0, 0));
            vertices.emplace_back(zk::Vector2f(x, y + 32), zk::Vector2f(0, 32));
            vertices.emplace_back(zk::Vector2f(x + 32, y), zk::Vector2f(32, 0));
            vertices.emplace_back(zk::Vector2f(x + 32, y + 32), zk::Vector2f(32, 32));
        }
        else
        {
            vertices.emplace_back(zk::Vector2f(x, y), zk::Vector2f(0, 0));
            vertices.emplace_back(zk::Vector2f(x + 32, y), zk::Vector2f(32, 0));
            vertices.emplace_back(zk::Vector2f(x + 32, y + 32), zk::Vector2f(32, 32));
            vertices.emplace_back(zk::Vector2f(x, y + 32), zk::Vector2f(0, 32));
        }
    }
    return vertices;
}

// A hand-written OpenGL 1.1 loop: the same quads, one glDrawArrays each, from a client array.
double handWritten(zk::RenderWindow& window, const zk::Texture& texture)
{
    const std::vector<zk::Vertex> vertices = quadVertices(true);
    window.pushGLStates();
    window.setActive(true);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 800, 600, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glScalef(1.f / 32.f, 1.f / 32.f, 1.f);
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture.getNativeHandle());
    const char* base = reinterpret_cast<const char*>(vertices.data());
    glVertexPointer(2, GL_FLOAT, sizeof(zk::Vertex), base);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(zk::Vertex), base + 8);
    glTexCoordPointer(2, GL_FLOAT, sizeof(zk::Vertex), base + 12);

    zk::Clock clock;
    for (int frame = 0; frame < Frames; ++frame)
    {
        glClear(GL_COLOR_BUFFER_BIT);
        for (int quad = 0; quad < QuadCount; ++quad)
            glDrawArrays(GL_TRIANGLE_STRIP, quad * 4, 4);
        glFinish();
    }
    const zk::Time time = clock.getElapsedTime();
    window.popGLStates();
    return perSecond(QuadCount * Frames, time);
}

double oneDraw(zk::RenderWindow& window, const zk::Texture& texture)
{
    const std::vector<zk::Vertex> vertices = quadVertices(false);
    zk::Clock clock;
    for (int frame = 0; frame < Frames; ++frame)
    {
        window.clear();
        window.draw(vertices.data(), vertices.size(), zk::PrimitiveType::Quads, &texture);
        glFinish();
    }
    return perSecond(QuadCount * Frames, clock.getElapsedTime());
}

// A host window with two 300 x 400 panels, as the demo builds them.
struct Host
{
    NativeWindow window{
        L"Render benchmark host", L"Benchmark", WS_POPUP | WS_VISIBLE, 0, 0, 660, 440};
    HWND panels[2] = {window.addPanel(20, 20, 300, 400), window.addPanel(340, 20, 300, 400)};

    void pump()
    {
        MSG message;
        while (PeekMessageW(&message, NULL, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
    }
};

double demoFrames(const zk::Image& picture)
{
    Host host;
    zk::RenderWindow left(host.panels[0]);
    zk::RenderWindow right(host.panels[1]);
    zk::Texture first;
    zk::Texture second;
    first.loadFromImage(picture, zk::IntRect());
    second.loadFromImage(picture, zk::IntRect());
    zk::Sprite firstSprite(first);
    zk::Sprite secondSprite(second);
    firstSprite.setOrigin(32.f, 32.f);
    firstSprite.setPosition(32.f, 32.f);

    zk::Clock clock;
    for (int frame = 0; frame < PanelFrames; ++frame)
    {
        host.pump();
        const float time = clock.getElapsedTime().asSeconds();
        left.clear(zk::Color(0, 0, 0, 255));
        right.clear(zk::Color(0, 0, 0, 255));
        firstSprite.setRotation(100.f * time);
        left.draw(firstSprite, zk::RenderStates::Default);
        secondSprite.setPosition(100.f * std::cos(time), 0.f);
        right.draw(secondSprite, zk::RenderStates::Default);
        left.display();
        right.display();
    }
    return perSecond(PanelFrames, clock.getElapsedTime());
}

// The same frames with WGL and OpenGL 1.1 by hand: a context per panel sharing one texture.
double handWrittenFrames(const zk::Image& picture)
{
    Host host;
    HDC dcs[2];
    HGLRC contexts[2];
    for (int i = 0; i < 2; ++i)
    {
        dcs[i] = GetDC(host.panels[i]);
        PIXELFORMATDESCRIPTOR format = {};
        format.nSize = sizeof(format);
        format.nVersion = 1;
        format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
        format.iPixelType = PFD_TYPE_RGBA;
        format.cColorBits = 32;
        SetPixelFormat(dcs[i], ChoosePixelFormat(dcs[i], &format), &format);
        contexts[i] = wglCreateContext(dcs[i]);
    }
    wglShareLists(contexts[0], contexts[1]);

    wglMakeCurrent(dcs[0], contexts[0]);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 picture.getPixelsPtr());

    zk::Clock clock;
    for (int frame = 0; frame < PanelFrames; ++frame)
    {
        host.pump();
        const float time = clock.getElapsedTime().asSeconds();
        for (int i = 0; i < 2; ++i)
        {
            wglMakeCurrent(dcs[i], contexts[i]);
            glViewport(0, 0, 300, 400);
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            glOrtho(0, 300, 400, 0, -1, 1);
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            if (i == 0)
            {
                glTranslatef(32.f, 32.f, 0.f);
                glRotatef(100.f * time, 0.f, 0.f, 1.f);
                glTranslatef(-32.f, -32.f, 0.f);
            }
            else
            {
                glTranslatef(100.f * std::cos(time), 0.f, 0.f);
            }
            glClearColor(0.f, 0.f, 0.f, 1.f);
            glClear(GL_COLOR_BUFFER_BIT);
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
        for (int i = 0; i < 2; ++i)
        {
            wglMakeCurrent(dcs[i], contexts[i]);
            SwapBuffers(dcs[i]);
        }
    }
    const zk::Time time = clock.getElapsedTime();

    wglMakeCurrent(NULL, NULL);
    for (int i = 0; i < 2; ++i)
    {
        wglDeleteContext(contexts[i]);
        ReleaseDC(host.panels[i], dcs[i]);
    }
    return perSecond(PanelFrames, time);
}

} // namespace

int main()
{
    zk::RenderWindow window(zk::VideoMode(800, 600, 32), "Render benchmark", zk::Style::None);
    zk::Texture texture;
    texture.loadFromImage(pattern(32), zk::IntRect());

    // One round to warm up, then the measured rounds.
    sprites(window, texture);
    handWritten(window, texture);

    // Rounds alternate between the two sides, and medians are printed, since a shared
    // machine's load comes and goes.
    const int rounds = 7;
    std::vector<double> library, manual, batched, demo, handFrames;
    for (int round = 0; round < rounds; ++round)
    {
        library.push_back(sprites(window, texture));
        manual.push_back(handWritten(window, texture));
        batched.push_back(oneDraw(window, texture));
    }
    const zk::Image picture = pattern(64);
    for (int round = 0; round < rounds; ++round)
    {
        demo.push_back(demoFrames(picture));
        handFrames.push_back(handWrittenFrames(picture));
    }

    std::printf("%d quads a frame, 32 x 32 texels each, %d frames a round, median of %d rounds\n",
                QuadCount, Frames, rounds);
    std::printf("  %-44s %12.0f quads/s\n", "RenderWindow::draw(sprite), one each",
                median(library));
    std::printf("  %-44s %12.0f quads/s\n", "hand-written glDrawArrays, one each", median(manual));
    std::printf("  %-44s %12.0f quads/s\n", "RenderWindow::draw, one 40000-vertex draw",
                median(batched));
    std::printf("  %-44s %12.0f%%\n", "sprites against hand-written",
                100.0 * median(library) / median(manual));
    std::printf("two 300 x 400 panels, one textured quad each, %d frames a round\n", PanelFrames);
    std::printf("  %-44s %12.0f frames/s\n", "the demo's drawing", median(demo));
    std::printf("  %-44s %12.0f frames/s\n", "hand-written WGL", median(handFrames));
    std::printf("  %-44s %12.0f%%\n", "demo against hand-written",
                100.0 * median(demo) / median(handFrames));
    return 0;
}
