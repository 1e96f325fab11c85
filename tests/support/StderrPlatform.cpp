/*
 * Backs the standard error helpers with Win32 handles and C runtime descriptors. Some functions
 * redirect a descriptor to a temporary file and read that file through a separate handle as it
 * grows. Others open a message-mode pipe, turn its writing end into a descriptor or hand it to a
 * started program, and read the writes back message by message. Handles travel as integers, with
 * INVALID_HANDLE_VALUE marking an end that is not open.
 */
#include "support/StderrPlatform.hpp"

#include "support/ChildProcess.hpp"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

namespace
{
HANDLE handleOf(std::intptr_t value)
{
    return reinterpret_cast<HANDLE>(value);
}

std::intptr_t valueOf(HANDLE handle)
{
    return reinterpret_cast<std::intptr_t>(handle);
}

void closeHandle(std::intptr_t& value)
{
    // INVALID_HANDLE_VALUE is -1, the default of both channel ends, so an end that was not opened
    // or is already closed is skipped.
    if (handleOf(value) != INVALID_HANDLE_VALUE)
        CloseHandle(handleOf(value));
    value = valueOf(INVALID_HANDLE_VALUE);
}
} // namespace

namespace stderr_platform
{

int duplicateDescriptor(int descriptor)
{
    return _dup(descriptor);
}

bool redirectDescriptor(int source, int target)
{
    // _dup2 returns 0 on success, not the target descriptor as POSIX dup2 does.
    return _dup2(source, target) == 0;
}

void closeDescriptor(int descriptor)
{
    _close(descriptor);
}

void useBinaryMode(int descriptor)
{
    _setmode(descriptor, _O_BINARY);
}

int createTemporaryFile(std::string& path)
{
    char directory[MAX_PATH];
    char name[MAX_PATH];
    const DWORD length = GetTempPathA(MAX_PATH, directory);
    // GetTempPathA returns the needed size when the buffer is too small, hence the upper check.
    // With 0 as its number, GetTempFileNameA creates the file itself, so _open needs no create
    // flag.
    if (length == 0 || length >= MAX_PATH || GetTempFileNameA(directory, "zke", 0, name) == 0)
        return -1;
    path = name;
    return _open(name, _O_WRONLY | _O_BINARY | _O_TRUNC);
}

std::intptr_t openGrowingFile(const std::string& path)
{
    // The file is already open for writing, so this open would fail without FILE_SHARE_WRITE.
    return valueOf(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, 0, nullptr));
}

std::string readNewBytes(std::intptr_t file)
{
    std::string bytes;
    char chunk[4096];
    DWORD count = 0;
    while (ReadFile(handleOf(file), chunk, sizeof(chunk), &count, nullptr) && count > 0)
        bytes.append(chunk, count);
    return bytes;
}

void closeGrowingFile(std::intptr_t file)
{
    closeHandle(file);
}

void removeFile(const std::string& path)
{
    DeleteFileA(path.c_str());
}

bool openPieceChannel(PieceChannel& channel, bool inheritable)
{
    static int counter = 0;
    const std::string name = "\\\\.\\pipe\\zk-err-test-" + std::to_string(GetCurrentProcessId()) +
                             "-" + std::to_string(++counter);
    // PIPE_NOWAIT makes a read of an empty pipe fail at once, which is what ends the loop in
    // takePieces.
    channel.reader = valueOf(CreateNamedPipeA(
        name.c_str(), PIPE_ACCESS_INBOUND, PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_NOWAIT,
        1, 0, 65536, 0, nullptr));
    SECURITY_ATTRIBUTES attributes = {sizeof(attributes), nullptr, inheritable};
    channel.writer = valueOf(
        CreateFileA(name.c_str(), GENERIC_WRITE, 0, &attributes, OPEN_EXISTING, 0, nullptr));
    return handleOf(channel.reader) != INVALID_HANDLE_VALUE &&
           handleOf(channel.writer) != INVALID_HANDLE_VALUE;
}

int takeWriterDescriptor(PieceChannel& channel)
{
    const int descriptor = _open_osfhandle(channel.writer, _O_BINARY);
    // The descriptor now owns the handle, so the channel forgets it and closePieceChannel cannot
    // close it a second time.
    if (descriptor >= 0)
        channel.writer = valueOf(INVALID_HANDLE_VALUE);
    return descriptor;
}

StderrPieces takePieces(PieceChannel& channel)
{
    StderrPieces pieces;
    std::string piece;
    for (;;)
    {
        char chunk[4096];
        DWORD count = 0;
        const BOOL whole =
            ReadFile(handleOf(channel.reader), chunk, sizeof(chunk), &count, nullptr);
        const DWORD error = whole ? ERROR_SUCCESS : GetLastError();
        // ERROR_MORE_DATA means the message is longer than the chunk: a write of 10000 bytes
        // arrives as 4096, 4096 and 1808, joined into one piece.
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

void closePieceChannel(PieceChannel& channel)
{
    closeHandle(channel.writer);
    closeHandle(channel.reader);
}

bool runProgram(const std::string& name, const std::string& argument, PieceChannel& channel,
                int& exitCode)
{
    PROCESS_INFORMATION process;
    if (!startBesideProgram(name, argument, handleOf(channel.writer), process))
        return false;
    WaitForSingleObject(process.hProcess, 60000);
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    exitCode = static_cast<int>(code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

} // namespace stderr_platform
