#pragma once

#include <zk/priv/InternalApi.hpp>

#include <zk/Mutex.hpp>

#include <atomic>

// The once-only load of the extension flags and entry points, over any driver's answers: what
// ensureExtensionsInit (GLExtensions.hpp) does with the current context's driver.
namespace zk::priv
{

class GlDriver;

// The once-only state of the extension load: whether it is done, and the lock that a caller
// arriving while another thread loads waits on.
struct GlExtensionsLoad
{
    Mutex mutex;
    std::atomic<bool> done{false};
};

// Loads the extensions through `driver` unless `load` is done, filling the version cache; a
// thread calling it while another one loads waits until the load is complete. An OpenGL older
// than 1.1, or one whose version cannot be read, is reported on err(); loading goes on
// regardless.
ZK_GRAPHICS_INTERNAL void initializeGlExtensions(GlDriver& driver, int& majorVersion,
                                                 int& minorVersion, GlExtensionsLoad& load);

} // namespace zk::priv
