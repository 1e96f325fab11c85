/*
 * Samples what the process holds of the system, prints it as table rows and compares two samples.
 * A sample is taken by sampleProcess and shown by printFigures under the header's columns. Two
 * samples go to checkFlat, which prints their signed differences and the handles found only in the
 * later one, then turns growth into failure lines. Object counts have no allowance, memory has
 * one, and a figure that shrank passes.
 */
#include "soak/ProcessFigures.hpp"

#include <psapi.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace
{

// The object type's name of a handle ("Event", "Thread", ...), from ntdll's NtQueryObject.
std::string handleKind(std::uintptr_t value)
{
    using QueryObject = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
    // Looked up at run time and kept for later calls; a failed lookup leaves it null, which the
    // check below answers with "?".
    static const QueryObject query = reinterpret_cast<QueryObject>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryObject")));
    // OBJECT_TYPE_INFORMATION starts with the name as a UNICODE_STRING.
    struct Name
    {
        // In bytes, without a terminator: "Event" has length 10, so the loop below halves it to 5
        // characters.
        USHORT length;
        USHORT maximumLength;
        const wchar_t* buffer;
    };
    // Aligned for the pointer inside Name. The name's characters are written into this same
    // buffer, so the text must be copied out before it goes.
    alignas(8) unsigned char information[1024] = {};
    constexpr int objectTypeInformation = 2;
    // A negative status is a failure, as for a handle closed since the sample was taken.
    if (!query || query(reinterpret_cast<HANDLE>(value), objectTypeInformation, information,
                        sizeof(information), nullptr) < 0)
        return "?";
    const Name* name = reinterpret_cast<const Name*>(information);
    std::string text;
    // A null buffer gives an empty text, and characters outside ASCII become '?'.
    for (USHORT index = 0; name->buffer && index < name->length / 2; ++index)
        text += static_cast<char>(name->buffer[index] < 128 ? name->buffer[index] : '?');
    return text;
}

// Compares handles by value, so one closed and opened again under the same value is not listed.
// The kind is asked for now, not when the sample was taken.
void printNewHandles(const ProcessFigures& from, const ProcessFigures& to)
{
    std::string line;
    for (std::uintptr_t value : to.handleValues)
    {
        if (std::find(from.handleValues.begin(), from.handleValues.end(), value) !=
            from.handleValues.end())
            continue;
        char item[96];
        // Gives for example " 0x1a4 Event"; a longer item is cut to fit the array.
        std::snprintf(item, sizeof(item), " %#llx %s", static_cast<unsigned long long>(value),
                      handleKind(value).c_str());
        line += item;
    }
    if (!line.empty())
        std::printf("new handles:%s\n", line.c_str());
}

double megabytes(std::size_t bytes)
{
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

// The sizes are unsigned, so the smaller is taken from the larger and the sign put back: from 3 MB
// to 1 MB gives -2.0, where a plain subtraction would wrap.
double signedMegabytes(std::size_t from, std::size_t to)
{
    return to >= from ? megabytes(to - from) : -megabytes(from - to);
}

// Any growth fails, even by one; long long takes in both the signed and the unsigned counts.
void checkCount(std::vector<std::string>& failures, const char* what, long long from, long long to)
{
    if (to > from)
        failures.push_back(std::string(what) + " grew from " + std::to_string(from) + " to " +
                           std::to_string(to));
}

void checkMemory(std::vector<std::string>& failures, const char* what, std::size_t from,
                 std::size_t to, std::size_t allowance)
{
    // Leaving here when memory shrank keeps the subtraction below from wrapping. Growth of exactly
    // the allowance still passes.
    if (to <= from + allowance)
        return;
    char line[160];
    std::snprintf(line, sizeof(line), "%s grew by %.1f MB, more than the %.1f MB allowed", what,
                  megabytes(to - from), megabytes(allowance));
    failures.push_back(line);
}

} // namespace

ProcessFigures sampleProcess()
{
    ProcessFigures figures;
    figures.objects = countProcessObjects();
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof(memory);
    // On failure the working set stays 0.
    if (GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof(memory)))
        figures.workingSetBytes = memory.WorkingSetSize;
    figures.handleValues = openHandleValues();
    return figures;
}

void printFiguresHeader()
{
    // The widths here must match those in printFigures and checkFlat, or the columns no longer
    // line up.
    std::printf("%-24s %12s %12s %6s %6s %8s %8s %8s\n", "", "working MB", "private MB", "GDI",
                "USER", "handles", "open", "windows");
}

void printFigures(const char* label, const ProcessFigures& figures)
{
    const ProcessObjects& objects = figures.objects;
    std::printf("%-24s %12.1f %12.1f %6lu %6lu %8lu %8d %8d\n", label,
                megabytes(figures.workingSetBytes), megabytes(objects.committedBytes),
                static_cast<unsigned long>(objects.gdiObjects),
                static_cast<unsigned long>(objects.userObjects),
                static_cast<unsigned long>(objects.handleCount), objects.openHandles,
                objects.processWindows);
}

std::vector<std::string> checkFlat(const char* label, const ProcessFigures& from,
                                   const ProcessFigures& to, std::size_t memoryAllowance)
{
    const ProcessObjects& before = from.objects;
    const ProcessObjects& after = to.objects;
    // The plus flag gives growth a sign as well; the counts are made signed before subtracting, so
    // that a drop prints as a negative number.
    std::printf("%-24s %+12.1f %+12.1f %+6ld %+6ld %+8ld %+8d %+8d\n", label,
                signedMegabytes(from.workingSetBytes, to.workingSetBytes),
                signedMegabytes(before.committedBytes, after.committedBytes),
                static_cast<long>(after.gdiObjects) - static_cast<long>(before.gdiObjects),
                static_cast<long>(after.userObjects) - static_cast<long>(before.userObjects),
                static_cast<long>(after.handleCount) - static_cast<long>(before.handleCount),
                after.openHandles - before.openHandles,
                after.processWindows - before.processWindows);
    // For information only: a new handle is no failure unless a count grew too.
    printNewHandles(from, to);

    std::vector<std::string> failures;
    checkCount(failures, "GDI objects", before.gdiObjects, after.gdiObjects);
    checkCount(failures, "USER objects", before.userObjects, after.userObjects);
    checkCount(failures, "the handle count", before.handleCount, after.handleCount);
    checkCount(failures, "the open handles", before.openHandles, after.openHandles);
    checkCount(failures, "the windows", before.processWindows, after.processWindows);
    // The allowance applies to private memory and the working set separately, so one call can
    // report both.
    checkMemory(failures, "private memory", before.committedBytes, after.committedBytes,
                memoryAllowance);
    checkMemory(failures, "the working set", from.workingSetBytes, to.workingSetBytes,
                memoryAllowance);
    return failures;
}
