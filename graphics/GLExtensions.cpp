/*
 * Ties the initialisation to the current driver, the global version numbers and one process-wide
 * once-only state.
 */
#include "graphics/GLExtensions.hpp"

#include "graphics/GLExtensionsLoad.hpp"

#include "window/GlDriver.hpp"

namespace zk::priv
{

void ensureExtensionsInit()
{
    static GlExtensionsLoad load;
    CurrentGlDriver driver;
    initializeGlExtensions(driver, g_major_version, g_minor_version, load);
}

} // namespace zk::priv
