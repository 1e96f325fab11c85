/*
 * Checks how Shader::loadFromMemory reacts when a driver call for making, compiling or linking
 * fails: one line on stderr, false returned, and no program left. A table pairs a function that
 * swaps one loader entry point with the message expected, and the swapped function makes the next
 * error query of the test's GlCallCounter fail. The entry points are global, so the real ones are
 * saved before the first swap and restored after each load. A second test leaves a real error
 * pending before a load and expects the load to succeed without a word.
 */
#include <zk/Shader.hpp>

#include <zk/Context.hpp>

#include "graphics/gl/GLExtensions.hpp"

#include "CapturedStderr.hpp"
#include "GlCallCounter.hpp"

#include <gtest/gtest.h>

#include <string>

// What Shader does when the driver reports, through glGetError, that making, compiling or
// linking its objects failed. The driver here does not raise such errors: the entry points
// are replaced by ones that run the real function (or give no object) and then have the GL-call
// counter report GL_OUT_OF_MEMORY in the driver's place.
namespace
{
using zk::Shader;

const char* const Vertex = "void main() { gl_Position = ftransform(); }\n";
const char* const Fragment = "void main() { gl_FragColor = vec4(1.0); }\n";

// The replacements, and the real entry points they stand in for.
struct FailingEntryPoints
{
    // Points at a counter on the test's stack, so the replacements may run only while that counter
    // lives.
    static inline GlCallCounter* counter = nullptr;
    static inline decltype(zk_ptrc_glCreateProgramObjectARB) createProgram = nullptr;
    static inline decltype(zk_ptrc_glCreateShaderObjectARB) createShader = nullptr;
    static inline decltype(zk_ptrc_glCompileShaderARB) compile = nullptr;
    static inline decltype(zk_ptrc_glLinkProgramARB) link = nullptr;

    // Must run while the real functions are in place. Called with erringProgram installed, it
    // would store that replacement as the real function, which would then call itself without end.
    static void save()
    {
        createProgram = zk_ptrc_glCreateProgramObjectARB;
        createShader = zk_ptrc_glCreateShaderObjectARB;
        compile = zk_ptrc_glCompileShaderARB;
        link = zk_ptrc_glLinkProgramARB;
    }

    // Puts back all four, whichever one a case replaced, so the cases need no undo step of their
    // own.
    static void restore()
    {
        zk_ptrc_glCreateProgramObjectARB = createProgram;
        zk_ptrc_glCreateShaderObjectARB = createShader;
        zk_ptrc_glCompileShaderARB = compile;
        zk_ptrc_glLinkProgramARB = link;
    }

    static GLhandleARB APIENTRY noProgram()
    {
        counter->failNextErrorQuery(GL_OUT_OF_MEMORY);
        return 0;
    }

    // Makes a real program and still reports an error, so a check of the handle alone would miss
    // the failure.
    static GLhandleARB APIENTRY erringProgram()
    {
        const GLhandleARB program = createProgram();
        counter->failNextErrorQuery(GL_OUT_OF_MEMORY);
        return program;
    }

    static GLhandleARB APIENTRY noShader(GLenum)
    {
        counter->failNextErrorQuery(GL_OUT_OF_MEMORY);
        return 0;
    }

    // The real compile runs first. With the valid sources used here it succeeds, which leaves the
    // error query as the one sign of trouble.
    static void APIENTRY failingCompile(GLhandleARB shader)
    {
        compile(shader);
        counter->failNextErrorQuery(GL_OUT_OF_MEMORY);
    }

    static void APIENTRY failingLink(GLhandleARB program)
    {
        link(program);
        counter->failNextErrorQuery(GL_OUT_OF_MEMORY);
    }
};

TEST(ShaderDriverErrors, ObjectsTheDriverCannotMakeOrBuildLeaveTheShaderEmpty)
{
    zk::Context context;
    ASSERT_TRUE(Shader::isAvailable());
    FailingEntryPoints::save();

    struct Case
    {
        void (*fail)();
        // Null loads the fragment source alone. That is how a case reaches the fragment stage, as
        // with both sources the vertex stage fails first.
        const char* vertex;
        const char* message;
    };
    const Case cases[] = {
        {[]
         {
             zk_ptrc_glCreateProgramObjectARB = &FailingEntryPoints::noProgram;
         },
         Vertex, "Failed to create a shader, OpenGL gave no program object (GL_OUT_OF_MEMORY)\n"},
        {[]
         {
             zk_ptrc_glCreateProgramObjectARB = &FailingEntryPoints::erringProgram;
         },
         Vertex, "Failed to create a shader, OpenGL gave no program object (GL_OUT_OF_MEMORY)\n"},
        {[]
         {
             zk_ptrc_glCreateShaderObjectARB = &FailingEntryPoints::noShader;
         },
         Vertex,
         "Failed to compile vertex shader, OpenGL gave no shader object (GL_OUT_OF_MEMORY)\n"},
        {[]
         {
             zk_ptrc_glCreateShaderObjectARB = &FailingEntryPoints::noShader;
         },
         nullptr,
         "Failed to compile fragment shader, OpenGL gave no shader object (GL_OUT_OF_MEMORY)\n"},
        {[]
         {
             zk_ptrc_glCompileShaderARB = &FailingEntryPoints::failingCompile;
         },
         Vertex, "Failed to compile vertex shader, OpenGL reported GL_OUT_OF_MEMORY\n"},
        {[]
         {
             zk_ptrc_glCompileShaderARB = &FailingEntryPoints::failingCompile;
         },
         nullptr, "Failed to compile fragment shader, OpenGL reported GL_OUT_OF_MEMORY\n"},
        {[]
         {
             zk_ptrc_glLinkProgramARB = &FailingEntryPoints::failingLink;
         },
         Vertex, "Failed to link shader, OpenGL reported GL_OUT_OF_MEMORY\n"},
    };
    for (const Case& c : cases)
    {
        Shader shader;
        // A working program is loaded first, so the handle of 0 expected below shows that the
        // failed load dropped it.
        ASSERT_TRUE(shader.loadFromMemory(Vertex, Fragment));

        GlCallCounter counter;
        ASSERT_TRUE(counter.isActive());
        FailingEntryPoints::counter = &counter;
        c.fail();
        bool loaded = true;
        const std::string message = captureStderr(
            [&]
            {
                loaded = c.vertex ? shader.loadFromMemory(c.vertex, Fragment)
                                  : shader.loadFromMemory(Fragment, Shader::FragmentShader);
            });
        // Done before the checks and while the counter still exists, so the next case's first load
        // runs the real functions again.
        FailingEntryPoints::restore();

        EXPECT_EQ(message, c.message);
        EXPECT_FALSE(loaded) << c.message;
        EXPECT_EQ(shader.getNativeHandle(), 0u) << c.message;
    }
}

TEST(ShaderDriverErrors, AnEarlierErrorOfSomeoneElseIsNotBlamedOnTheShader)
{
    zk::Context context;
    ASSERT_TRUE(Shader::isAvailable());
    // Not a capability that glEnable accepts, so GL records an error that stays pending until
    // someone queries it.
    glEnable(0xFFFF);
    Shader shader;
    bool loaded = false;
    EXPECT_EQ(captureStderr(
                  [&]
                  {
                      loaded = shader.loadFromMemory(Vertex, Fragment);
                  }),
              "");
    EXPECT_TRUE(loaded);
    EXPECT_NE(shader.getNativeHandle(), 0u);
}

} // namespace
