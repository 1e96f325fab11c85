/*
 * Runs the extension load once per GlExtensionsLoad, with double-checked locking so that later
 * callers skip the mutex.
 */
#include "gl/GLExtensionsLoad.hpp"

#include "gl/GLLoader.hpp"

#include <zk/Err.hpp>
#include <zk/Lock.hpp>

#include <ostream>

namespace zk::priv
{

void initializeGlExtensions(GlDriver& driver, int& majorVersion, int& minorVersion,
                            GlExtensionsLoad& load)
{
    if (load.done.load(std::memory_order_acquire))
        return;

    Lock lock(load.mutex);
    // Another thread may have finished the load while this one waited for the mutex.
    if (load.done.load(std::memory_order_relaxed))
        return;

    loadGlFunctions(driver, majorVersion, minorVersion);
    if (!isGlVersionAtLeast(driver, majorVersion, minorVersion, 1, 1))
    {
        err() << "zelk-graphics requires support for OpenGL 1.1 or greater" << std::endl
              << "Ensure that hardware acceleration is enabled if available" << std::endl;
    }
    // Stored last, so a thread that reads true also sees the flags, pointers and version written
    // before it.
    load.done.store(true, std::memory_order_release);
}

} // namespace zk::priv
