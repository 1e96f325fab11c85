// Programs that keep textures, render textures, windows, contexts and shaders in statics built
// before the library's own state (so destroyed after it) end when main returns, and say nothing
// on the way out.
#include "support/ChildProcess.hpp"

#include <gtest/gtest.h>

TEST(Exit, ProgramsWithLibraryObjectsInEarlyStaticsEnd)
{
    // Set up in main, each held by a static built before the library's own: a texture in a
    // vector at namespace scope, in a function's static vector, made on a thread that has
    // ended, in a static of a library of the program's own (unloaded as the process ends, in
    // the DLL build); a render texture, a render window, a context and a shader behind
    // pointers; a font at namespace scope and a function's static font, asked for a glyph, and
    // one drawn.
    for (const char* name :
         {"texture", "local-texture", "thread-texture", "library-texture", "render-texture",
          "window", "context", "shader", "font", "local-font", "drawn-font"})
    {
        // Starting the program takes a fraction of a second; one that has not ended after ten
        // is waiting for ever.
        const ChildRun run = runBesideProgram("exit-with-statics", name, 10000);
        ASSERT_TRUE(run.started) << "exit-with-statics did not start";
        EXPECT_TRUE(run.ended) << name << " kept the process alive";
        EXPECT_EQ(run.exitCode, 0u) << name;
        EXPECT_EQ(run.errors, "") << name;
    }
}
