#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// What the process holds of the system, counted several ways: Wine answers 0 for the system's
// own counters of objects and handles, so the handles are also found one by one, the windows
// listed, the next handle value taken (handles are given out lowest free first) and the
// committed memory read (a Mesa context commits megabytes).
struct ProcessObjects
{
    DWORD userObjects;
    DWORD gdiObjects;
    DWORD handleCount;  // the system's count
    int openHandles;    // handle values found open
    int threadWindows;  // windows of the calling thread
    int processWindows; // top-level windows of the process
    HANDLE nextHandle;  // the value the next handle gets
    std::size_t committedBytes;
};

ProcessObjects countProcessObjects();

// The count once the open handles and the process's windows are back to `expected`, or the last
// count after `timeoutMilliseconds`: after threads end, the system may hold a handle of its own
// for a moment (seen once under Wine on a loaded machine: one handle more).
ProcessObjects settledProcessObjects(const ProcessObjects& expected, int timeoutMilliseconds);

// The values of the open handles, lowest first (the first 16 384 values, which hold all that a
// test program opens).
std::vector<std::uintptr_t> openHandleValues();
