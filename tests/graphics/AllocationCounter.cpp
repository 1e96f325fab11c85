#include "AllocationCounter.hpp"

#include "support/ImportTable.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<std::size_t> allocations{0};

// Built as DLLs, the library allocates through its own copy of operator new, which calls the C
// runtime's malloc through the graphics DLL's import table: that entry counts as well.
using Malloc = void* (*)(std::size_t);
Malloc originalMalloc = nullptr;

void* countedMalloc(std::size_t size)
{
    ++allocations;
    return originalMalloc(size);
}

bool redirectLibraryMalloc()
{
    const std::vector<void*> modules = countedModules(L"zelk-graphics.dll");
    if (modules.size() < 2)
        return false;
    void** entry = findImport(modules.back(), "msvcrt.dll", "malloc");
    if (!entry)
        return false;
    originalMalloc = reinterpret_cast<Malloc>(*entry);
    writeImport(entry, reinterpret_cast<void*>(&countedMalloc));
    return true;
}

const bool libraryMallocCounted = redirectLibraryMalloc();

void* allocate(std::size_t size)
{
    ++allocations;
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}
} // namespace

std::size_t allocationCount()
{
    return allocations.load();
}

void* operator new(std::size_t size)
{
    return allocate(size);
}

void* operator new[](std::size_t size)
{
    return allocate(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    ++allocations;
    return std::malloc(size == 0 ? 1 : size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    ++allocations;
    return std::malloc(size == 0 ? 1 : size);
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}
