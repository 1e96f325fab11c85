#include <zk/Err.hpp>

#include "support/StderrCapture.hpp"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <streambuf>
#include <string>
#include <vector>

namespace
{
using Pieces = std::vector<std::string>;

// A message-mode pipe: every write made on its client end is read back as one piece, so the
// number of writes is visible as well as their bytes.
class MessagePipe
{
public:
    explicit MessagePipe(bool inheritable)
    {
        static int counter = 0;
        const std::string name = "\\\\.\\pipe\\zk-err-test-" +
                                 std::to_string(GetCurrentProcessId()) + "-" +
                                 std::to_string(++counter);
        m_server = CreateNamedPipeA(name.c_str(), PIPE_ACCESS_INBOUND,
                                    PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_NOWAIT, 1, 0,
                                    65536, 0, nullptr);
        SECURITY_ATTRIBUTES attributes = {sizeof(attributes), nullptr, inheritable};
        m_client =
            CreateFileA(name.c_str(), GENERIC_WRITE, 0, &attributes, OPEN_EXISTING, 0, nullptr);
    }

    ~MessagePipe()
    {
        if (m_client != INVALID_HANDLE_VALUE)
            CloseHandle(m_client);
        if (m_server != INVALID_HANDLE_VALUE)
            CloseHandle(m_server);
    }

    MessagePipe(const MessagePipe&) = delete;
    MessagePipe& operator=(const MessagePipe&) = delete;

    bool isOpen() const
    {
        return m_server != INVALID_HANDLE_VALUE && m_client != INVALID_HANDLE_VALUE;
    }

    // Gives the client end away (to a descriptor that will close it).
    HANDLE releaseClient()
    {
        const HANDLE client = m_client;
        m_client = INVALID_HANDLE_VALUE;
        return client;
    }

    HANDLE client() const { return m_client; }

    // The pieces written so far and not yet taken.
    Pieces take()
    {
        Pieces pieces;
        std::string piece;
        for (;;)
        {
            char chunk[4096];
            DWORD count = 0;
            const BOOL whole = ReadFile(m_server, chunk, sizeof(chunk), &count, nullptr);
            const DWORD error = whole ? ERROR_SUCCESS : GetLastError();
            if (!whole && error != ERROR_MORE_DATA)
                break;
            piece.append(chunk, count);
            if (whole)
            {
                pieces.push_back(piece);
                piece.clear();
            }
        }
        return pieces;
    }

private:
    HANDLE m_server = INVALID_HANDLE_VALUE;
    HANDLE m_client = INVALID_HANDLE_VALUE;
};

// Points descriptor 2 at a message pipe for its lifetime, so each write the C runtime makes on
// standard error comes back as one piece.
class StderrWrites
{
public:
    StderrWrites() : m_pipe(false)
    {
        if (!m_pipe.isOpen())
            return;
        const int descriptor =
            _open_osfhandle(reinterpret_cast<intptr_t>(m_pipe.releaseClient()), _O_BINARY);
        std::fflush(stderr);
        m_saved = _dup(2);
        m_active = descriptor >= 0 && _dup2(descriptor, 2) == 0;
        if (descriptor >= 0)
            _close(descriptor);
        _setmode(2, _O_BINARY);
    }

    ~StderrWrites()
    {
        std::fflush(stderr);
        if (m_saved >= 0)
        {
            _dup2(m_saved, 2);
            _close(m_saved);
        }
    }

    StderrWrites(const StderrWrites&) = delete;
    StderrWrites& operator=(const StderrWrites&) = delete;

    bool isActive() const { return m_active; }

    // The writes that have reached descriptor 2 (the C runtime's stream is not flushed).
    Pieces take() { return m_pipe.take(); }

private:
    MessagePipe m_pipe;
    int m_saved = -1;
    bool m_active = false;
};

// Reaches the protected overflow of a stream buffer through a derived class.
struct OverflowAccess : std::streambuf
{
    static int call(std::streambuf& buffer, int character)
    {
        return (buffer.*(&OverflowAccess::overflow))(character);
    }
};

// The folder of this test program, where the helper programs are built too.
std::wstring programFolder()
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

struct ChildRun
{
    bool started = false;
    DWORD exitCode = 1;
    Pieces pieces;
};

// Runs the exit helper with its standard error on a message pipe and collects every write.
ChildRun runExitHelper(const std::wstring& argument)
{
    ChildRun run;
    MessagePipe pipe(true);
    if (!pipe.isOpen())
        return run;

    const std::wstring program = programFolder() + L"err-at-exit.exe";
    std::wstring commandLine = L"\"" + program + L"\" " + argument;
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = pipe.client();
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr,
                        nullptr, &startup, &process))
        return run;
    run.started = true;
    WaitForSingleObject(process.hProcess, 60000);
    GetExitCodeProcess(process.hProcess, &run.exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    run.pieces = pipe.take();
    return run;
}
} // namespace

TEST(Err, AShortMessageIsWrittenInOnePieceAtEndl)
{
    StderrWrites writes;
    ASSERT_TRUE(writes.isActive());

    zk::err() << "Failed to open \""
              << "file.png"
              << "\": code " << 42;
    EXPECT_EQ(writes.take(), Pieces{});
    zk::err() << std::endl;
    EXPECT_EQ(writes.take(), Pieces{"Failed to open \"file.png\": code 42\n"});
}

TEST(Err, SixtyFourBytesAndEndlAreWrittenInTwoPieces)
{
    StderrWrites writes;
    ASSERT_TRUE(writes.isActive());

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

    zk::err() << "once" << std::endl;
    zk::err() << std::flush;
    EXPECT_EQ(writes.take(), Pieces{"once\n"});
}

TEST(Err, OverflowWithEndOfFileWritesWhatIsPending)
{
    StderrWrites writes;
    ASSERT_TRUE(writes.isActive());
    std::streambuf& buffer = *zk::err().rdbuf();

    EXPECT_EQ(OverflowAccess::call(buffer, EOF), 0);
    EXPECT_EQ(writes.take(), Pieces{});

    zk::err() << "pending";
    EXPECT_EQ(OverflowAccess::call(buffer, EOF), 0);
    EXPECT_EQ(writes.take(), Pieces{"pending"});

    // A character is stored and answered as a byte value from 0 to 255.
    EXPECT_EQ(OverflowAccess::call(buffer, 'q'), 'q');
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
        std::fflush(stderr);
        _close(2); // standard error is gone until the capture puts it back

        zk::err() << "lost message" << std::endl;
        zk::err() << std::string(200, 'x') << std::endl;
        EXPECT_TRUE(zk::err().good());
        EXPECT_EQ(zk::err().rdbuf()->pubsync(), 0);
    }
    std::clearerr(stderr);
}

TEST(Err, TheCaptureSeesExactMessages)
{
    StderrCapture capture;
    ASSERT_TRUE(capture.isActive());

    zk::err() << "first line" << std::endl;
    zk::err() << "second " << 2 << std::endl;
    zk::err() << "not yet flushed";
    EXPECT_EQ(capture.take(), "first line\nsecond 2\n");
    zk::err() << std::endl;
    std::fprintf(stderr, "from fprintf\n");
    EXPECT_EQ(capture.take(), "not yet flushed\nfrom fprintf\n");
    EXPECT_EQ(capture.take(), "");
}

TEST(Err, PendingBytesAreWrittenAtNormalExit)
{
    struct Case
    {
        const wchar_t* argument;
        Pieces expected;
    };
    const Case cases[] = {
        {L"", {"abc"}},
        {L"long", {std::string(64, 'x'), std::string(36, 'x')}},
    };
    for (const Case& c : cases)
    {
        const ChildRun run = runExitHelper(c.argument);
        ASSERT_TRUE(run.started) << "err-at-exit.exe did not start";
        EXPECT_EQ(run.exitCode, 0u);
        EXPECT_EQ(run.pieces, c.expected);
    }
}
