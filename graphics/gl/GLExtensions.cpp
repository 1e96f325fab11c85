#include "gl/GLExtensions.hpp"

#include "gl/GLExtensionsLoad.hpp"

#include <zk/priv/GlDriver.hpp>

namespace zk::priv
{

void ensureExtensionsInit()
{
    static GlExtensionsLoad load;
    CurrentGlDriver driver;
    initializeGlExtensions(driver, g_major_version, g_minor_version, load);
}

} // namespace zk::priv
