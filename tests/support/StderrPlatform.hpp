#pragma once

#include "support/StderrWrites.hpp"

#include <cstdint>
#include <string>

// What the standard-error helpers need of the platform: the C runtime's descriptors, a
// temporary file read through a handle of its own, a channel that keeps the boundaries of
// writes, and starting a helper program. StderrPlatform.cpp is Windows', posix/ the others'.
namespace stderr_platform
{

int duplicateDescriptor(int descriptor);

// Makes `target` refer to the file of `source`.
bool redirectDescriptor(int source, int target);

void closeDescriptor(int descriptor);

// Writes through the descriptor reach its file byte for byte, with no CR added before LF.
void useBinaryMode(int descriptor);

// A new empty temporary file open for writing: its descriptor, or -1; its path in `path`.
int createTemporaryFile(std::string& path);

// A handle of its own that reads the file as it grows; -1 when it cannot be opened.
std::intptr_t openGrowingFile(const std::string& path);

// The bytes added to the file since the last read.
std::string readNewBytes(std::intptr_t file);

void closeGrowingFile(std::intptr_t file);

void removeFile(const std::string& path);

// A channel whose reading end gives back each write made on its writing end as one piece:
// a message-mode pipe on Windows, a pair of sequenced-packet sockets elsewhere.
struct PieceChannel
{
    std::intptr_t reader = -1;
    std::intptr_t writer = -1;
};

// Opens both ends; `inheritable` lets a program started afterwards write on it.
bool openPieceChannel(PieceChannel& channel, bool inheritable);

// A C runtime descriptor for the writing end, which it then owns; -1 on failure.
int takeWriterDescriptor(PieceChannel& channel);

// The pieces written so far and not yet taken.
StderrPieces takePieces(PieceChannel& channel);

void closePieceChannel(PieceChannel& channel);

// Runs the helper program `name` beside this test program with one argument, its standard
// error on the channel's writing end, until it ends; false when it does not start.
bool runProgram(const std::string& name, const std::string& argument, PieceChannel& channel,
                int& exitCode);

} // namespace stderr_platform
