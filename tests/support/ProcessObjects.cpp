/*
 * Takes a snapshot of the handles, windows and memory the process holds, so that two snapshots can
 * be compared. The window counts come from enumeration callbacks that add to a counter passed
 * through LPARAM, and the handle count from probing values one by one. The settling function
 * repeats the whole snapshot until two of its fields match the expected ones or time runs out.
 */
#include "support/ProcessObjects.hpp"

#include <psapi.h>

namespace
{

BOOL CALLBACK countWindow(HWND, LPARAM count)
{
    ++*reinterpret_cast<int*>(count);
    return TRUE;
}

BOOL CALLBACK countOwnWindow(HWND window, LPARAM count)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId())
        ++*reinterpret_cast<int*>(count);
    return TRUE;
}

} // namespace

ProcessObjects countProcessObjects()
{
    ProcessObjects objects{};
    objects.userObjects = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
    objects.gdiObjects = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    GetProcessHandleCount(GetCurrentProcess(), &objects.handleCount);
    objects.openHandles = static_cast<int>(openHandleValues().size());
    EnumThreadWindows(GetCurrentThreadId(), countWindow,
                      reinterpret_cast<LPARAM>(&objects.threadWindows));
    EnumWindows(&countOwnWindow, reinterpret_cast<LPARAM>(&objects.processWindows));
    // The event exists only to show which value the system hands out. It is made after the open
    // handles were counted, so it is not among them, and closing it frees the value again.
    objects.nextHandle = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    CloseHandle(objects.nextHandle);
    PROCESS_MEMORY_COUNTERS memory{};
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof(memory));
    objects.committedBytes = memory.PagefileUsage;
    return objects;
}

ProcessObjects settledProcessObjects(const ProcessObjects& expected, int timeoutMilliseconds)
{
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(timeoutMilliseconds);
    for (;;)
    {
        const ProcessObjects objects = countProcessObjects();
        const bool settled = objects.openHandles == expected.openHandles &&
                             objects.processWindows == expected.processWindows;
        // The limit is checked after a count, so even a timeout of 0 gives one full snapshot.
        if (settled || GetTickCount64() >= deadline)
            return objects;
        Sleep(50);
    }
}

std::vector<std::uintptr_t> openHandleValues()
{
    // Handle values are multiples of 4.
    std::vector<std::uintptr_t> values;
    for (std::uintptr_t value = 4; value < 0x10000; value += 4)
    {
        DWORD flags = 0;
        // The call fails for a value that is not an open handle, which makes it a probe that
        // changes nothing.
        if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags))
            values.push_back(value);
    }
    return values;
}
