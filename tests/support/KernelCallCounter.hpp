#pragma once

#include "support/ImportTable.hpp"

#include <windows.h>

#include <atomic>
#include <vector>

// Counts the calls of one kernel32 function made through the import tables of the test program
// and, when the library is built as DLLs, of the library's DLL of the given name, for as long
// as it lives; the calls go on to the system's function. One counter per function type at a
// time.
template <typename Function> class KernelCallCounter;

template <typename Result, typename... Arguments>
class KernelCallCounter<Result(WINAPI*)(Arguments...)>
{
public:
    KernelCallCounter(const char* name, const wchar_t* libraryDll)
    {
        for (void* module : countedModules(libraryDll))
            if (void** entry = findImport(module, "kernel32.dll", name))
            {
                original = reinterpret_cast<Result(WINAPI*)(Arguments...)>(*entry);
                m_entries.push_back(entry);
                writeImport(entry, reinterpret_cast<void*>(&forward));
            }
        calls = 0;
    }

    ~KernelCallCounter()
    {
        for (void** entry : m_entries)
            writeImport(entry, reinterpret_cast<void*>(original));
    }

    KernelCallCounter(const KernelCallCounter&) = delete;
    KernelCallCounter& operator=(const KernelCallCounter&) = delete;

    // Whether some module imports the function, so that its calls are seen.
    bool isActive() const { return !m_entries.empty(); }

    int count() const { return calls.load(); }
    void reset() { calls = 0; }

private:
    static Result WINAPI forward(Arguments... arguments)
    {
        ++calls;
        return original(arguments...);
    }

    static inline Result(WINAPI* original)(Arguments...) = nullptr;
    static inline std::atomic<int> calls{0};
    std::vector<void**> m_entries;
};
