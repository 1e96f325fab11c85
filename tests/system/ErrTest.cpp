/*
 * Pins down when bytes given to zk::err() reach standard error: an area of 64 bytes goes out when
 * a further byte needs room, on a flush and at normal exit. StderrWrites hands back the separate
 * writes since the last take(), so a test can tell one write from two, while StderrCapture gives
 * the joined text. The stream is shared by the whole process, so a test must end with nothing
 * pending, or the next would find the leftover in its first piece. The exit behaviour needs a
 * process that ends, hence the helper program.
 */
#include <zk/Err.hpp>

#include "support/StderrCapture.hpp"
#include "support/StderrWrites.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <streambuf>
#include <string>
#include <vector>

namespace
{
using Pieces = StderrPieces;

// Reaches the protected overflow of a stream buffer through a derived class.
struct OverflowAccess : std::streambuf
{
    // Naming overflow through OverflowAccess satisfies the protected access check, yet the pointer
    // has type member of std::streambuf, so it applies to a buffer of another class and the
    // virtual call still reaches that class's override.
    static int call(std::streambuf& buffer, int character)
    {
        return (buffer.*(&OverflowAccess::overflow))(character);
    }
};
} // namespace

TEST(Err, AShortMessageIsWrittenInOnePieceAtEndl)
{
    StderrWrites writes;
    ASSERT_TRUE(writes.isActive());

    zk::err() << "Failed to open \""
              << "file.png"
              << "\": code " << 42;
    // The 34 bytes put so far fit the area, so several insertions must not cause a write of their
    // own.
    EXPECT_EQ(writes.take(), Pieces{});
    zk::err() << std::endl;
    EXPECT_EQ(writes.take(), Pieces{"Failed to open \"file.png\": code 42\n"});
}

TEST(Err, SixtyFourBytesAndEndlAreWrittenInTwoPieces)
{
    StderrWrites writes;
    ASSERT_TRUE(writes.isActive());

    // Exactly 64 bytes fill the area without overrunning it. The newline is byte 65: it pushes the
    // full area out first and then leaves alone with the flush.
    const std::string message(64, 'm');
    zk::err() << message;
    EXPECT_EQ(writes.take(), Pieces{});
    zk::err() << std::endl;
    EXPECT_EQ(writes.take(), (Pieces{message, "\n"}));
}

TEST(Err, LongMessagesGoOutInPiecesOf64AsTheAreaFills)
{
    StderrWrites writes;
    ASSERT_TRUE(writes.isActive());

    std::string message;
    for (int i = 0; i < 150; ++i)
        message += static_cast<char>('a' + i % 26);

    zk::err() << message;
    // 150 bytes are 64 + 64 + 22; the last 22 wait for the endl below.
    EXPECT_EQ(writes.take(), (Pieces{message.substr(0, 64), message.substr(64, 64)}));
    zk::err() << std::endl;
    EXPECT_EQ(writes.take(), Pieces{message.substr(128) + "\n"});

    // The 65th byte starts the next area only once it is put.
    zk::err() << std::string(64, 'y');
    EXPECT_EQ(writes.take(), Pieces{});
    zk::err() << 'z';
    EXPECT_EQ(writes.take(), Pieces{std::string(64, 'y')});
    zk::err().flush();
    EXPECT_EQ(writes.take(), Pieces{"z"});
}

TEST(Err, FlushingAnEmptyBufferWritesNothing)
{
    StderrWrites writes;
    ASSERT_TRUE(writes.isActive());

    zk::err().flush();
    zk::err() << std::flush;
    EXPECT_EQ(zk::err().rdbuf()->pubsync(), 0);
    EXPECT_EQ(writes.take(), Pieces{});

    // endl has already emptied the area, so the flush after it must not add an empty piece.
    zk::err() << "once" << std::endl;
    zk::err() << std::flush;
    EXPECT_EQ(writes.take(), Pieces{"once\n"});
}

TEST(Err, OverflowWithEndOfFileWritesWhatIsPending)
{
    StderrWrites writes;
    ASSERT_TRUE(writes.isActive());
    std::streambuf& buffer = *zk::err().rdbuf();

    // The answer 0 differs from EOF and so means success, even with nothing to write.
    EXPECT_EQ(OverflowAccess::call(buffer, EOF), 0);
    EXPECT_EQ(writes.take(), Pieces{});

    zk::err() << "pending";
    EXPECT_EQ(OverflowAccess::call(buffer, EOF), 0);
    EXPECT_EQ(writes.take(), Pieces{"pending"});

    // A character is stored and answered as a byte value from 0 to 255.
    EXPECT_EQ(OverflowAccess::call(buffer, 'q'), 'q');
    // As a signed char 0xE9 would be -23, so the answer has to be widened as an unsigned byte.
    EXPECT_EQ(OverflowAccess::call(buffer, 0xE9), 0xE9);
    EXPECT_EQ(writes.take(), Pieces{});
    EXPECT_EQ(OverflowAccess::call(buffer, EOF), 0);
    EXPECT_EQ(writes.take(), Pieces{"q\xE9"});
}

TEST(Err, TheStreamNeverFailsBecauseOfItsDestination)
{
    {
        StderrCapture capture;
        ASSERT_TRUE(capture.isActive());
        closeStderrDescriptor(); // standard error is gone until the capture puts it back

        zk::err() << "lost message" << std::endl;
        // More than 64 bytes, so the area also has to be emptied while the text is being put, not
        // just at endl.
        zk::err() << std::string(200, 'x') << std::endl;
        EXPECT_TRUE(zk::err().good());
        EXPECT_EQ(zk::err().rdbuf()->pubsync(), 0);
    }
    // A failed write may leave the error flag set on the C stream, which outlives this test.
    std::clearerr(stderr);
}

TEST(Err, TheCaptureSeesExactMessages)
{
    StderrCapture capture;
    ASSERT_TRUE(capture.isActive());

    zk::err() << "first line" << std::endl;
    zk::err() << "second " << 2 << std::endl;
    zk::err() << "not yet flushed";
    // The third text is still pending here and shows up only in the next take().
    EXPECT_EQ(capture.take(), "first line\nsecond 2\n");
    zk::err() << std::endl;
    std::fprintf(stderr, "from fprintf\n");
    EXPECT_EQ(capture.take(), "not yet flushed\nfrom fprintf\n");
    EXPECT_EQ(capture.take(), "");
}

// The stream is written at exit, also what a global writes when it is destroyed, before or
// after the stream's own exit flush (the order of the two is the linker's).
TEST(Err, PendingBytesAreWrittenAtNormalExit)
{
    struct Case
    {
        const char* argument;
        Pieces expected;
    };
    // The 100 bytes of "long" split into 64 written on overflow and 36 written at exit.
    const Case cases[] = {
        {"", {"abc"}},
        {"long", {std::string(64, 'x'), std::string(36, 'x')}},
    };
    for (const Case& c : cases)
    {
        const HelperRun run = runHelperProgram("err-at-exit", c.argument);
        ASSERT_TRUE(run.started) << "err-at-exit did not start";
        EXPECT_EQ(run.exitCode, 0) << c.argument;
        EXPECT_EQ(run.pieces, c.expected) << c.argument;
    }

    const HelperRun late = runHelperProgram("err-at-exit", "late");
    ASSERT_TRUE(late.started) << "err-at-exit did not start";
    EXPECT_EQ(late.exitCode, 0);
    // The pieces are joined because their number depends on the order of destruction; only the
    // text as a whole is fixed.
    std::string written;
    for (const std::string& piece : late.pieces)
        written += piece;
    EXPECT_EQ(written, "abcFailed to save image \"late.png\"");
}
