#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What the process holds of the system at one moment, as the soak programs print it.
// GetGuiResources and GetProcessHandleCount answer 0 under Wine, so the handles are also
// counted by probing every handle value and the windows by enumerating them. Under Wine the
// private bytes count only what the Windows side of the process committed: the memory of the
// native OpenGL driver shows in the working set alone.
struct ProcessFigures
{
    std::size_t workingSetBytes = 0;
    std::size_t privateBytes = 0; // PROCESS_MEMORY_COUNTERS::PagefileUsage
    DWORD gdiObjects = 0;
    DWORD userObjects = 0;
    DWORD handleCount = 0;
    int probedHandles = 0;
    int windows = 0;
    std::vector<std::uintptr_t> handleValues; // the probed handles
};

ProcessFigures sampleProcess();

void printFiguresHeader();

// One row of the table that printFiguresHeader heads.
void printFigures(const char* label, const ProcessFigures& figures);

// Prints a row `label` of what grew from `from` to `to`, then the kind of each handle that is
// new, and returns a line for each object count that grew and for private memory or the
// working set grown by more than `memoryAllowance` bytes; empty when the figures held.
std::vector<std::string> checkFlat(const char* label, const ProcessFigures& from,
                                   const ProcessFigures& to, std::size_t memoryAllowance);
