/*
 * Loads the extensions of a real context and tries a few of the entry points. The load has to come
 * before the calls, which go through pointers it fills in, and the context has to live until the
 * last of them.
 */
#include "graphics/gl/GLExtensions.hpp"

#include "graphics/GLFlags.hpp"

#include "support/StderrCapture.hpp"

#include <zk/Context.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

TEST(GLExtensions, LoadsTheExtensionsOfTheCurrentContext)
{
    zk::Context context;
    // The loader reports trouble on stderr, so the capture starts before it runs.
    StderrCapture capture;
    zk::priv::ensureExtensionsInit();
    EXPECT_EQ(capture.take(), "");

    // Mesa's compatibility context lists every one, with all of its entry points.
    EXPECT_EQ(glExtensionFlags(), std::vector<int>(13, 1));
    EXPECT_NE(zk_ptrc_glValidateProgramARB, nullptr);
    EXPECT_NE(zk_ptrc_glRenderbufferStorageEXT, nullptr);
    EXPECT_NE(zk_ptrc_glGetAttribLocationARB, nullptr);

    const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // A result of 0 from this search means that the version string starts with "major.minor".
    EXPECT_EQ(version.rfind(std::to_string(zkogl_GetMajorVersion()) + "." +
                                std::to_string(zkogl_GetMinorVersion()),
                            0),
              0u)
        << version;
    EXPECT_TRUE(zkogl_IsVersionGEQ(1, 1));
    EXPECT_TRUE(zkogl_IsVersionGEQ(3, 0));
    EXPECT_FALSE(zkogl_IsVersionGEQ(zkogl_GetMajorVersion() + 1, 0));

    // The entry points work under the context.
    glBlendEquationEXT(GL_FUNC_SUBTRACT_EXT);
    GLint equation = 0;
    glGetIntegerv(GL_BLEND_EQUATION_EXT, &equation);
    EXPECT_EQ(equation, GL_FUNC_SUBTRACT_EXT);
    // Puts back OpenGL's default equation after the change above.
    glBlendEquationEXT(GL_FUNC_ADD_EXT);

    GLuint framebuffer = 0;
    glGenFramebuffersEXT(1, &framebuffer);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
    // A generated name counts as a framebuffer only once it has been bound, hence the bind before
    // this check.
    EXPECT_TRUE(glIsFramebufferEXT(framebuffer));
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    glDeleteFramebuffersEXT(1, &framebuffer);

    const GLhandleARB program = glCreateProgramObjectARB();
    EXPECT_NE(program, 0u);
    glDeleteObjectARB(program);
}

} // namespace
