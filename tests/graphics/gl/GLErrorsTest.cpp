/*
 * Checks how OpenGL error codes are turned into names and messages on stderr, and how recorded
 * errors are cleared. The reporting functions take the code as an argument, so that test needs no
 * context. The clearing test uses a real context first, then a counter on the OpenGL calls to see
 * how often the driver is asked.
 */
#include "graphics/gl/GLErrors.hpp"

#include "graphics/CapturedStderr.hpp"
#include "graphics/GlCallCounter.hpp"

#include <zk/Context.hpp>

#include <windows.h>

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <string>

namespace
{

TEST(GLErrors, AnErrorIsReportedByItsNameAfterWhatFailed)
{
    struct Case
    {
        unsigned int error;
        std::string name;
    };
    // A code without a known name is written in hexadecimal with at least four digits: 0x1 is
    // padded to 0x0001, while 0xABCDE keeps its five.
    const Case cases[] = {
        {GL_NO_ERROR, "GL_NO_ERROR"},
        {GL_INVALID_ENUM, "GL_INVALID_ENUM"},
        {GL_INVALID_VALUE, "GL_INVALID_VALUE"},
        {GL_INVALID_OPERATION, "GL_INVALID_OPERATION"},
        {GL_STACK_OVERFLOW, "GL_STACK_OVERFLOW"},
        {GL_STACK_UNDERFLOW, "GL_STACK_UNDERFLOW"},
        {GL_OUT_OF_MEMORY, "GL_OUT_OF_MEMORY"},
        {0x0506, "GL_INVALID_FRAMEBUFFER_OPERATION"},
        {0x0507, "0x0507"},
        {0x1, "0x0001"},
        {0xABCDE, "0xABCDE"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(zk::priv::glErrorName(c.error), c.name);

        // Starts as false, so the GL_NO_ERROR case passes only if the check really returned true.
        bool success = false;
        const std::string message = captureStderr(
            [&]
            {
                success = zk::priv::checkGlError(c.error, "Failed to draw");
            });
        EXPECT_EQ(success, c.error == GL_NO_ERROR) << c.name;
        EXPECT_EQ(message,
                  c.error == GL_NO_ERROR ? "" : "Failed to draw, OpenGL reported " + c.name + "\n");

        EXPECT_EQ(captureStderr(
                      [&]
                      {
                          zk::priv::reportNoGlObject(c.error, "Failed to make", "shader object");
                      }),
                  "Failed to make, OpenGL gave no shader object (" + c.name + ")\n");
    }
}

TEST(GLErrors, ClearingReadsTheErrorsRecordedSoFar)
{
    zk::Context context;
    // Neither call is given a value OpenGL accepts, so an error is waiting when the clearing
    // starts.
    glEnable(0xFFFF);
    glTexParameteri(GL_TEXTURE_2D, 0xFFFF, 0);
    zk::priv::clearGlErrors();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // Nothing recorded: one question.
    GlCallCounter counter;
    // If the counter were not in place, the counts below would say nothing about the driver.
    ASSERT_TRUE(counter.isActive());
    zk::priv::clearGlErrors();
    EXPECT_EQ(counter.count("glGetError"), 1u);

    // One recorded: read, then the driver's "none".
    counter.clear();
    counter.failNextErrorQuery(GL_OUT_OF_MEMORY);
    zk::priv::clearGlErrors();
    EXPECT_EQ(counter.count("glGetError"), 2u);
}

} // namespace
