#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

// Counts of what the process holds of the system that work under Wine too, where
// GetGuiResources and GetProcessHandleCount answer 0.

// The values of the process's open handles. Handle values are multiples of 4, handed out from
// the lowest free one, so the first 16 384 cover everything a test holds.
inline std::vector<std::uintptr_t> openHandleValues()
{
    std::vector<std::uintptr_t> values;
    for (std::uintptr_t value = 4; value < 0x10000; value += 4)
    {
        DWORD flags = 0;
        if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags))
            values.push_back(value);
    }
    return values;
}

inline BOOL CALLBACK countWindowOfProcess(HWND window, LPARAM count)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId())
        ++*reinterpret_cast<int*>(count);
    return TRUE;
}

// The top-level windows of the process, hidden ones included.
inline int processWindowCount()
{
    int count = 0;
    EnumWindows(&countWindowOfProcess, reinterpret_cast<LPARAM>(&count));
    return count;
}
