/*
 * Backs the standard error helpers with POSIX descriptors, using -1 for one that is not open. The
 * temporary file is opened a second time for reading, so the reader has an offset apart from the
 * writer's. The channel is a socket pair that keeps each write as one packet. A helper program is
 * forked with the writing end as its descriptor 2, and its packets wait in the socket until they
 * are taken.
 */
#include "support/StderrPlatform.hpp"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
void closeEnd(std::intptr_t& end)
{
    if (end >= 0)
        close(static_cast<int>(end));
    end = -1;
}

// The folder of this test program, where the helper programs are built too.
std::string programFolder()
{
    char path[PATH_MAX];
    // readlink adds no terminating null, so the string is built from the returned length. A
    // program at /a/b/test gives the folder /a/b/ with its slash.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path));
    if (length <= 0)
        return "./";
    const std::string program(path, static_cast<std::size_t>(length));
    return program.substr(0, program.find_last_of('/') + 1);
}
} // namespace

namespace stderr_platform
{

int duplicateDescriptor(int descriptor)
{
    return dup(descriptor);
}

bool redirectDescriptor(int source, int target)
{
    return dup2(source, target) == target;
}

void closeDescriptor(int descriptor)
{
    close(descriptor);
}

void useBinaryMode(int)
{
}

int createTemporaryFile(std::string& path)
{
    const char* directory = std::getenv("TMPDIR");
    std::string pattern = std::string(directory && *directory ? directory : "/tmp") + "/zkeXXXXXX";
    // mkstemp replaces the X characters in place, so the pattern holds the real path afterwards.
    const int descriptor = mkstemp(&pattern[0]);
    if (descriptor >= 0)
        path = pattern;
    return descriptor;
}

std::intptr_t openGrowingFile(const std::string& path)
{
    return open(path.c_str(), O_RDONLY | O_CLOEXEC);
}

std::string readNewBytes(std::intptr_t file)
{
    std::string bytes;
    char chunk[4096];
    ssize_t count = 0;
    // A read at the end of the file returns 0 and keeps the offset, so the next call continues
    // with the bytes added since.
    while ((count = read(static_cast<int>(file), chunk, sizeof(chunk))) > 0)
        bytes.append(chunk, static_cast<std::size_t>(count));
    return bytes;
}

void closeGrowingFile(std::intptr_t file)
{
    closeEnd(file);
}

void removeFile(const std::string& path)
{
    unlink(path.c_str());
}

// The ends are closed in programs started later: the helper gets the writing end as its
// descriptor 2 only.
bool openPieceChannel(PieceChannel& channel, bool)
{
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0)
        return false;
    channel.reader = ends[0];
    channel.writer = ends[1];
    return true;
}

int takeWriterDescriptor(PieceChannel& channel)
{
    const int descriptor = static_cast<int>(channel.writer);
    channel.writer = -1;
    return descriptor;
}

StderrPieces takePieces(PieceChannel& channel)
{
    StderrPieces pieces;
    for (;;)
    {
        char chunk[65536];
        // MSG_DONTWAIT makes recv return -1 when no packet is waiting, instead of blocking the
        // test.
        const ssize_t count =
            recv(static_cast<int>(channel.reader), chunk, sizeof(chunk), MSG_DONTWAIT);
        if (count <= 0)
            break;
        pieces.emplace_back(chunk, static_cast<std::size_t>(count));
    }
    return pieces;
}

void closePieceChannel(PieceChannel& channel)
{
    closeEnd(channel.writer);
    closeEnd(channel.reader);
}

bool runProgram(const std::string& name, const std::string& argument, PieceChannel& channel,
                int& exitCode)
{
    const std::string program = programFolder() + name;
    // Checked before the fork, because a failed execv in the child would show up only as exit code
    // 127.
    if (access(program.c_str(), X_OK) != 0)
        return false;
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0)
    {
        // The copy made by dup2 does not inherit close-on-exec, so descriptor 2 survives execv
        // while the original end closes.
        dup2(static_cast<int>(channel.writer), 2);
        char* const arguments[] = {const_cast<char*>(program.c_str()),
                                   const_cast<char*>(argument.c_str()), nullptr};
        execv(program.c_str(), arguments);
        // _exit leaves without running the exit handlers and stream flushes the child copied from
        // the parent.
        _exit(127);
    }
    closeEnd(channel.writer);
    int status = 0;
    // A signal can interrupt the wait before the child ends, so it is repeated on EINTR.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
}

} // namespace stderr_platform
