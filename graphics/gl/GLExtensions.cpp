#include "gl/GLExtensions.hpp"

#include "gl/GLExtensionsLoad.hpp"

#include <zk/priv/GlDriver.hpp>
#include <zk/priv/Immortal.hpp>

namespace zk::priv
{

void ensureExtensionsInit()
{
    // Never destroyed: resources used at exit may still load the extensions.
    static Immortal<GlExtensionsLoad> load;
    CurrentGlDriver driver;
    initializeGlExtensions(driver, g_major_version, g_minor_version, load.get());
}

} // namespace zk::priv
