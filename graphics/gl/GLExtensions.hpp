#pragma once

#include <zk/priv/InternalApi.hpp>

// What the graphics module includes to use OpenGL beyond version 1.1: the extension flags and
// entry points of the loader, and their one-time initialisation.

#include "gl/GLLoader.hpp"

namespace zk::priv
{

// Loads the extensions of the current context the first time it is called in the process
// (a context must be current). A thread calling it while another one loads waits until the
// load is complete, so that the flags it reads afterwards are the loaded ones. An OpenGL older
// than 1.1, or one whose version cannot be read, is reported on err(); loading goes on
// regardless.
ZK_GRAPHICS_INTERNAL void ensureExtensionsInit();

} // namespace zk::priv
