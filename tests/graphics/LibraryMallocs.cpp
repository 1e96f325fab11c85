#include "LibraryMallocs.hpp"

#include "support/ImportTable.hpp"

#include <cstddef>

namespace
{
// The graphics DLL's own operator new calls the C runtime's malloc through the DLL's import
// table: that entry is pointed here.
using Malloc = void* (*)(std::size_t);
Malloc originalMalloc = nullptr;
void (*mallocCounter)() = nullptr;

void* countedMalloc(std::size_t size)
{
    mallocCounter();
    return originalMalloc(size);
}
} // namespace

bool countLibraryMallocs(void (*counter)())
{
    const std::vector<void*> modules = countedModules(L"zelk-graphics.dll");
    if (modules.size() < 2)
        return false;
    void** entry = findImport(modules.back(), "msvcrt.dll", "malloc");
    if (!entry)
        return false;
    mallocCounter = counter;
    originalMalloc = reinterpret_cast<Malloc>(*entry);
    writeImport(entry, reinterpret_cast<void*>(&countedMalloc));
    return true;
}
