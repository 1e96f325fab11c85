/*
 * Compares what zk::Context promises with what OpenGL and WGL themselves report: activation,
 * granted settings, size, shared textures, function lookup and the state left after destruction.
 * Constructing a context makes it current on its thread, so the helpers, which have no context
 * parameter, act on whichever was constructed or activated last. The registry state gives the
 * context objects behind the public class, and renderingContextOf turns them into handles to
 * compare with wglGetCurrentContext. Captured stderr shows whether a request was met silently or
 * with a warning.
 */
#include "GlTestSupport.hpp"

#include "window/ContextRegistryState.hpp"

#include "support/StderrCapture.hpp"

#include <zk/Context.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
using zk::Context;
using zk::ContextSettings;
using zk::priv::GlContext;

std::string glString(GLenum name)
{
    const GLubyte* text = glGetString(name);
    // glGetString returns null on an error, and building a std::string from null is undefined, so
    // that case becomes an empty text.
    return text ? reinterpret_cast<const char*>(text) : "";
}

// A 2 x 2 texture of four distinct colours, made under the current context.
GLuint makeTexture()
{
    const std::uint8_t pixels[] = {255, 0, 0,   255, 0,   255, 0, 255,
                                   0,   0, 255, 255, 255, 255, 0, 255};
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The default minifying filter expects mipmaps. With only level 0 uploaded the texture would
    // be incomplete and would not be drawn. Nearest filtering also keeps the four colours
    // unblended.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // Completes the upload before another context or thread uses the texture.
    glFinish();
    return texture;
}

// The texture's pixels read back under the current context, empty if it is unknown there.
std::vector<std::uint8_t> readTexture(GLuint texture)
{
    // A name unknown to the current context's share group gives an empty vector, which can't equal
    // the 16 expected bytes, so missing sharing shows up as a failed comparison.
    if (!glIsTexture(texture))
        return {};
    std::vector<std::uint8_t> pixels(16, 0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// Draws the texture over the whole viewport and reads the bottom-left pixel, which shows the
// texture's first pixel (red).
Rgba drawTextureAndReadPixel(GLuint texture)
{
    // Black differs from all four texture colours, so a quad that is not drawn or not textured
    // can't pass for red.
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    // With both matrices at identity the vertices are already in clip space, where -1 to 1 covers
    // the whole viewport. The immediate mode calls below need a compatibility context.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBegin(GL_QUADS);
    // Texture coordinate (0, 0) is the first uploaded texel and goes to the bottom-left corner,
    // which is also where glReadPixels counts from.
    glTexCoord2f(0.f, 0.f);
    glVertex2f(-1.f, -1.f);
    glTexCoord2f(1.f, 0.f);
    glVertex2f(1.f, -1.f);
    glTexCoord2f(1.f, 1.f);
    glVertex2f(1.f, 1.f);
    glTexCoord2f(0.f, 1.f);
    glVertex2f(-1.f, 1.f);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    glFinish();
    Rgba pixel = {};
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    return pixel;
}

// The same bytes that makeTexture uploads, so the two must be changed together. The rows are red,
// green and then blue, yellow.
const std::vector<std::uint8_t> texturePixels = {255, 0, 0,   255, 0,   255, 0, 255,
                                                 0,   0, 255, 255, 255, 255, 0, 255};

TEST(Context, ADefaultContextIsActiveAndReal)
{
    Context context;
    const zk::priv::ContextRegistryState state = zk::priv::getContextRegistryState();
    // The new context must be the current one itself, not the internal context standing in for it.
    EXPECT_NE(state.currentContext, state.internalContext);
    EXPECT_NE(wglGetCurrentContext(), nullptr);
    EXPECT_EQ(wglGetCurrentContext(), renderingContextOf(state.currentContext));
    EXPECT_NE(glString(GL_RENDERER), "");

    // Mesa grants its newest compatibility context for the default request.
    const ContextSettings& settings = context.getSettings();
    // Major times ten plus minor makes versions comparable as one number: 3.0 becomes 30 and 4.5
    // becomes 45.
    EXPECT_GE(settings.versionMajor * 10 + settings.versionMinor, 30u);
    EXPECT_EQ(settings.flags, 0u);
    std::ostringstream version;
    version << settings.versionMajor << "." << settings.versionMinor;
    // rfind with position 0 can match only at the start, so this is a prefix test: the version
    // string must begin with the reported numbers, with vendor text allowed after them.
    EXPECT_EQ(glString(GL_VERSION).rfind(version.str(), 0), 0u) << glString(GL_VERSION);

    EXPECT_EQ(clearAndReadPixel(0.f, 1.f, 0.f), (Rgba{0, 255, 0, 255}));
}

TEST(Context, AnOffScreenContextHasTheGivenSize)
{
    StderrCapture capture;
    Context context(ContextSettings(24, 8), 64, 32);
    EXPECT_EQ(capture.take(), "");

    // OpenGL sets the viewport to the drawable's size when a context is first made current, so its
    // width and height, elements 2 and 3, show the real size of the surface.
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 64);
    EXPECT_EQ(viewport[3], 32);
    // At least, not exactly: a pixel format may have more bits than were asked for.
    EXPECT_GE(context.getSettings().depthBits, 24u);
    EXPECT_GE(context.getSettings().stencilBits, 8u);

    // Asks the driver, so that the reported setting is checked against the actual depth buffer and
    // not just against the request.
    GLint depthBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    EXPECT_EQ(static_cast<unsigned int>(depthBits), context.getSettings().depthBits);
}

TEST(Context, ActivationSwitchesBetweenContexts)
{
    TestResource resource;
    const GlContext* internal = zk::priv::getContextRegistryState().internalContext;
    Context first;
    // Each handle is taken right after its constructor, while that context is the current one.
    const HGLRC firstHandle = wglGetCurrentContext();
    Context second;
    const HGLRC secondHandle = wglGetCurrentContext();
    EXPECT_NE(firstHandle, secondHandle);

    EXPECT_TRUE(first.setActive(true));
    EXPECT_EQ(wglGetCurrentContext(), firstHandle);
    // Deactivating a context that is not current succeeds and leaves the current one alone.
    EXPECT_TRUE(second.setActive(false));
    EXPECT_EQ(wglGetCurrentContext(), firstHandle);
    // Deactivating the current context falls back to the thread's internal one, so the thread
    // still has a context afterwards.
    EXPECT_TRUE(first.setActive(false));
    EXPECT_EQ(wglGetCurrentContext(), renderingContextOf(internal));
    EXPECT_TRUE(second.setActive(true));
    EXPECT_EQ(wglGetCurrentContext(), secondHandle);
}

TEST(Context, ACoreOrDebugRequestIsGrantedAndReported)
{
    struct Case
    {
        ContextSettings request;
        unsigned int flags;
    };
    const Case cases[] = {
        {ContextSettings(0, 0, 0, 3, 3, ContextSettings::Core), ContextSettings::Core},
        {ContextSettings(0, 0, 0, 3, 0, ContextSettings::Debug), ContextSettings::Debug},
        {ContextSettings(0, 0, 0, 3, 2, ContextSettings::Core | ContextSettings::Debug),
         ContextSettings::Core | ContextSettings::Debug},
    };
    for (const Case& c : cases)
    {
        StderrCapture capture;
        Context context(c.request, 16, 16);
        EXPECT_EQ(context.getSettings().flags, c.flags);
        // The driver may grant a later version than requested, so a request for 3.0, counted as
        // 30, is also met by 4.5, counted as 45.
        EXPECT_GE(context.getSettings().versionMajor * 10 + context.getSettings().versionMinor,
                  c.request.versionMajor * 10 + c.request.versionMinor);
        EXPECT_EQ(capture.take(), "");
    }
}

TEST(Context, AVersionBeyondTheDriverFallsBackAndIsReported)
{
    StderrCapture capture;
    Context context(ContextSettings(0, 0, 0, 9, 9), 16, 16);
    const ContextSettings& got = context.getSettings();
    EXPECT_LT(got.versionMajor, 9u);
    EXPECT_NE(glString(GL_RENDERER), "");

    // The granted values depend on the driver, so this half of the message is built from
    // getSettings(), while the requested half below is fixed text.
    std::ostringstream created;
    created << "Created: version = " << got.versionMajor << "." << got.versionMinor
            << " ; depth bits = " << got.depthBits << " ; stencil bits = " << got.stencilBits
            << " ; AA level = " << got.aaLevel << " ; core = false ; debug = false\n";
    EXPECT_EQ(capture.take(),
              "Warning: The created OpenGL context does not fully meet the settings that were "
              "requested\n"
              "Requested: version = 9.9 ; depth bits = 0 ; stencil bits = 0 ; AA level = 0 ; "
              "core = false ; debug = false\n" +
                  created.str());
}

TEST(Context, TexturesAreSharedBetweenContexts)
{
    // Stays alive to the end of the test, while the contexts made after it take over as the
    // current one.
    Context maker;
    const GLuint texture = makeTexture();
    ASSERT_NE(texture, 0u);

    // A context made later, one made through the legacy path (a version 0 request skips the
    // attribute list and shares through wglShareLists), the thread's internal context and
    // the first context itself all see the same texture.
    Context later(ContextSettings(), 8, 8);
    EXPECT_EQ(readTexture(texture), texturePixels);
    EXPECT_EQ(drawTextureAndReadPixel(texture), (Rgba{255, 0, 0, 255}));

    StderrCapture capture;
    Context legacy(ContextSettings(0, 0, 0, 0, 0), 8, 8);
    EXPECT_EQ(capture.take(), "");
    EXPECT_EQ(readTexture(texture), texturePixels);
    EXPECT_EQ(drawTextureAndReadPixel(texture), (Rgba{255, 0, 0, 255}));

    // Leaves the internal context current, so the next read goes through that one.
    ASSERT_TRUE(legacy.setActive(false));
    EXPECT_EQ(readTexture(texture), texturePixels);

    ASSERT_TRUE(maker.setActive(true));
    EXPECT_EQ(readTexture(texture), texturePixels);
    glDeleteTextures(1, &texture);
}

TEST(Context, TexturesMadeInAThreadAreSeenInAnother)
{
    Context context;
    GLuint texture = 0;
    // The thread's own context is gone before join returns, so the texture must outlive the
    // context it was made in. The join also makes the write to texture visible here without an
    // atomic.
    std::thread maker(
        [&texture]
        {
            Context own;
            texture = makeTexture();
        });
    maker.join();
    ASSERT_NE(texture, 0u);
    ASSERT_TRUE(context.setActive(true));
    EXPECT_EQ(readTexture(texture), texturePixels);
    glDeleteTextures(1, &texture);
}

TEST(Context, FindsOpenGLAndWglFunctions)
{
    Context context;
    struct Case
    {
        const char* name;
        bool found;
    };
    // glClear is exported by OpenGL32.dll, while the later functions come from the driver and can
    // be looked up only with a context current, hence the Context above. The last two names must
    // give null.
    const Case cases[] = {
        {"glClear", true},
        {"glGenFramebuffers", true},
        {"glGetStringi", true},
        {"wglGetExtensionsStringARB", true},
        {"wglCreateContextAttribsARB", true},
        {"glNoSuchFunctionZELK", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Context::getFunction(c.name) != nullptr, c.found) << c.name;

    // OpenGL 1.1 functions are the ones OpenGL32.dll exports.
    EXPECT_EQ(reinterpret_cast<FARPROC>(Context::getFunction("glClear")),
              GetProcAddress(GetModuleHandleA("opengl32.dll"), "glClear"));
}

TEST(Context, DestroyingTheActiveContextLeavesTheInternalOneActive)
{
    // Keeps the registry up once the context below is gone; without it there might be no internal
    // context left to fall back to.
    TestResource resource;
    const GlContext* internal = zk::priv::getContextRegistryState().internalContext;
    HWND hidden = nullptr;
    {
        Context context;
        // The registry holds base class pointers, and the window belongs to the WGL class, so a
        // downcast is needed to reach it. The handle is kept to test it after the context has been
        // destroyed.
        hidden = static_cast<const zk::priv::WglContext*>(
                     zk::priv::getContextRegistryState().currentContext)
                     ->getWindow();
        EXPECT_TRUE(IsWindow(hidden));
    }
    EXPECT_FALSE(IsWindow(hidden));
    EXPECT_EQ(zk::priv::getContextRegistryState().currentContext, internal);
    EXPECT_EQ(wglGetCurrentContext(), renderingContextOf(internal));
    // The internal context must be usable for drawing, not merely current.
    EXPECT_EQ(clearAndReadPixel(1.f, 0.f, 0.f), (Rgba{255, 0, 0, 255}));
}

} // namespace
