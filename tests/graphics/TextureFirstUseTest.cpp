#include <zk/Context.hpp>
#include <zk/Texture.hpp>

#include "support/StderrCapture.hpp"

#include <gtest/gtest.h>

#include <windows.h>

#include <GL/gl.h>

#include <cstdint>

namespace
{

// The first texture a process makes reads the driver's maximum texture size once. The context
// current before stays current through it, and drawing still reaches that context's 64 x 64
// surface, not a 1 x 1 one.
TEST(TextureFirstUse, LeavesTheCurrentContextCurrent)
{
    StderrCapture capture;
    zk::Context context(zk::ContextSettings(), 64, 64);
    const HGLRC before = wglGetCurrentContext();
    ASSERT_NE(before, nullptr);

    zk::Texture texture;
    EXPECT_TRUE(texture.create(16, 16));
    EXPECT_EQ(wglGetCurrentContext(), before);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 64);
    EXPECT_EQ(viewport[3], 64);

    glClearColor(1.f, 0.f, 1.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    std::uint8_t pixel[4] = {};
    glReadPixels(40, 40, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[1], 0);
    EXPECT_EQ(pixel[2], 255);
    EXPECT_EQ(capture.take(), "");
}

} // namespace
