#pragma once

#include "support/ProcessObjects.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What the process holds of the system at one moment, as the soak programs print it. Under
// Wine the committed (private) bytes count only what the Windows side of the process
// committed: the memory of the native OpenGL driver shows in the working set alone.
struct ProcessFigures
{
    ProcessObjects objects{};
    std::size_t workingSetBytes = 0;
    std::vector<std::uintptr_t> handleValues; // the open handles, to name the new ones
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
