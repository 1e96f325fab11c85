#pragma once

#include "system/InternalApi.hpp"

// What the graphics module includes to use OpenGL beyond version 1.1: the extension flags and
// entry points of the loader, and their one-time initialisation.

#include "graphics/GLLoader.hpp"

#include <zk/Mutex.hpp>

#include <atomic>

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

// Loads the extensions of the current context the first time it is called in the process
// (a context must be current). A thread calling it while another one loads waits until the
// load is complete, so that the flags it reads afterwards are the loaded ones. An OpenGL older
// than 1.1, or one whose version cannot be read, is reported on err(); loading goes on
// regardless.
ZK_GRAPHICS_INTERNAL void ensureExtensionsInit();

// ensureExtensionsInit over `driver`, the version cache and the once-only state, for tests.
ZK_GRAPHICS_INTERNAL void initializeGlExtensions(GlDriver& driver, int& majorVersion,
                                                 int& minorVersion, GlExtensionsLoad& load);

} // namespace zk::priv
