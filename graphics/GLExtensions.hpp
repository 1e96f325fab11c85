#pragma once

#include "system/InternalApi.hpp"

// What the graphics module includes to use OpenGL beyond version 1.1: the extension flags and
// entry points of the loader, and their one-time initialisation.

#include "graphics/GLLoader.hpp"

namespace zk::priv
{

class GlDriver;

// Loads the extensions of the current context the first time it is called in the process
// (a context must be current). An OpenGL older than 1.1, or one whose version cannot be
// read, is reported on err(); loading goes on regardless.
ZK_GRAPHICS_INTERNAL void ensureExtensionsInit();

// ensureExtensionsInit over `driver`, the version cache and the once-only flag, for tests.
ZK_GRAPHICS_INTERNAL void initializeGlExtensions(GlDriver& driver, int& majorVersion,
                                                 int& minorVersion, bool& initialized);

} // namespace zk::priv
