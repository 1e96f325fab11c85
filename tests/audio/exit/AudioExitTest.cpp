// Programs that leave sounds, music, streams and recorders going in statics (destroyed at exit,
// after main's return), or that call exit while music plays, end and say nothing on the way out.
#include "support/ChildProcess.hpp"

#include <gtest/gtest.h>

TEST(AudioExit, ProgramsWithAudioGoingInStaticsEnd)
{
    // A looped sound and its buffer at namespace scope, in either order; music at namespace
    // scope, in a function's static and started on a thread that has ended; a stream of the
    // program's own; a recorder recording; music in a static of a library of the program's own
    // (a DLL in the DLL build, unloaded once the process's other threads are gone); exit()
    // called while a local music plays.
    for (const char* name : {"sound", "buffer-first", "music", "local-music", "thread-music",
                             "stream", "recorder", "library-music", "exit"})
    {
        // Starting the program and opening the output take a fraction of a second; one that has
        // not ended after ten is waiting for ever.
        const ChildRun run = runBesideProgram("exit-with-audio-statics", name, 10000);
        ASSERT_TRUE(run.started) << "exit-with-audio-statics did not start";
        EXPECT_TRUE(run.ended) << name << " kept the process alive";
        EXPECT_EQ(run.exitCode, 0u) << name;
        EXPECT_EQ(run.errors, "") << name;
    }
}
