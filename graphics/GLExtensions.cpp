#include "graphics/GLExtensions.hpp"

#include "window/GlDriver.hpp"

#include <zk/Err.hpp>

#include <ostream>

namespace zk::priv
{

void ensureExtensionsInit()
{
    static bool initialized = false;
    if (initialized)
        return;

    CurrentGlDriver driver;
    initializeGlExtensions(driver, g_major_version, g_minor_version, initialized);
}

void initializeGlExtensions(GlDriver& driver, int& majorVersion, int& minorVersion,
                            bool& initialized)
{
    if (initialized)
        return;

    loadGlFunctions(driver, majorVersion, minorVersion);
    if (!isGlVersionAtLeast(driver, majorVersion, minorVersion, 1, 1))
    {
        err() << "zelk-graphics requires support for OpenGL 1.1 or greater" << std::endl
              << "Ensure that hardware acceleration is enabled if available" << std::endl;
    }
    initialized = true;
}

} // namespace zk::priv
