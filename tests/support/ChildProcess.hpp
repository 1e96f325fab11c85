#pragma once

#include <windows.h>

#include <string>

// How a helper program run by a test went: whether it started, whether it ended in time, its
// exit code and what it wrote on standard error.
struct ChildRun
{
    bool started = false;
    bool ended = false;
    DWORD exitCode = 0;
    std::string errors;
};

// Starts `program` (an .exe beside the calling test program, named without its extension) with
// one argument and the given standard error; false when it does not start.
bool startBesideProgram(const std::string& program, const std::string& argument,
                        HANDLE standardError, PROCESS_INFORMATION& process);

// Runs `program` (an .exe beside the calling test program, named without its extension) with
// one argument, its standard error into a file, and gives it `patience` milliseconds to end; one
// that has not ended by then is stopped.
ChildRun runBesideProgram(const std::string& program, const std::string& argument, DWORD patience);
