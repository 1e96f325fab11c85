/*
 * Replaces the global operator new and delete with versions over malloc and free, so that each new
 * adds one to a shared atomic counter. Deletes leave it alone, so the count never falls when
 * memory is freed.
 */
#include "AllocationCounter.hpp"

#include "LibraryMallocs.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<std::size_t> allocations{0};

void countAllocation()
{
    ++allocations;
}

// Initialised before main; the counter is constant-initialised, so even earlier allocations find
// it ready.
const bool libraryMallocsCounted = countLibraryMallocs(&countAllocation);

void* allocate(std::size_t size)
{
    ++allocations;
    // malloc(0) may return null, which would pass for failure here, so zero bytes become one.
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
    // Counted before malloc, so a failed request counts too.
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
