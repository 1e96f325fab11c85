/*
 * Finds out which version and attributes an OpenGL context really has and warns when they fall
 * short of the request. readVersionAndFlags puts the questions to the driver, while meetsRequest
 * and reportSettings work only on the values they are given.
 */
#include "window/ContextRules.hpp"

#include "window/GlDriver.hpp"

#include <zk/Err.hpp>

#include <cstdint>
#include <cstring>
#include <ostream>

namespace
{

// A negative answer becomes 0; cast directly, -1 would turn into 4294967295 and the extension loop
// would run that many times.
unsigned int toUnsigned(int value)
{
    return value > 0 ? static_cast<unsigned int>(value) : 0u;
}

// std::boolalpha stays set on a stream, so it is undone at the end for whatever is written there
// next.
void writeSettingsLine(std::ostream& out, const char* prefix, const zk::ContextSettings& settings)
{
    out << prefix << settings.versionMajor << "." << settings.versionMinor
        << " ; depth bits = " << settings.depthBits << " ; stencil bits = " << settings.stencilBits
        << " ; AA level = " << settings.aaLevel << std::boolalpha
        << " ; core = " << ((settings.flags & zk::ContextSettings::Core) != 0)
        << " ; debug = " << ((settings.flags & zk::ContextSettings::Debug) != 0) << std::noboolalpha
        << std::endl;
}

} // namespace

namespace zk::priv
{

void readVersionAndFlags(GlDriver& driver, ContextSettings& settings)
{
    // Drivers older than 3.0 answer these queries with an invalid enum error. The version string
    // then supplies the numbers, and 1.1 is assumed only if that cannot be parsed either.
    int major = driver.getInteger(GlMajorVersion);
    int minor = driver.getInteger(GlMinorVersion);

    // Before OpenGL 3.0 the version is known only from the version string.
    if (driver.getError() == GlInvalidEnum &&
        !parseVersionString(driver.getString(GlVersion), major, minor))
    {
        settings.versionMajor = 1;
        settings.versionMinor = 1;
        settings.flags = ContextSettings::Default;
        return;
    }

    settings.versionMajor = toUnsigned(major);
    settings.versionMinor = toUnsigned(minor);
    settings.flags = ContextSettings::Default;
    if (settings.versionMajor <= 2)
        return;

    if ((driver.getInteger(GlContextFlags) & GlContextFlagDebugBit) != 0)
        settings.flags |= ContextSettings::Debug;

    // Profiles came with OpenGL 3.2, so 3.1 is judged by its extensions, and 3.0 takes neither
    // branch and stays without Core.
    if (settings.versionMajor == 3 && settings.versionMinor == 1)
    {
        // A 3.1 context is core unless it offers the compatibility extension.
        settings.flags |= ContextSettings::Core;
        // Without this function the extensions cannot be listed one by one, and the context stays
        // marked as core.
        if (!driver.getFunction("glGetStringi"))
            return;

        const unsigned int count = toUnsigned(driver.getInteger(GlNumExtensions));
        for (unsigned int index = 0; index < count; ++index)
        {
            const char* name = driver.getStringi(GlExtensions, index);
            if (name && std::strstr(name, "GL_ARB_compatibility"))
            {
                settings.flags &= ~static_cast<std::uint32_t>(ContextSettings::Core);
                break;
            }
        }
    }
    else if (settings.versionMajor > 3 || settings.versionMinor >= 2)
    {
        // Reached for 3.2 and later; the major version is tested by itself because 4.0 and 4.1
        // have a minor version below 2.
        if ((driver.getInteger(GlContextProfileMask) & GlContextCoreProfileBit) != 0)
            settings.flags |= ContextSettings::Core;
    }
}

bool meetsRequest(const ContextSettings& requested, const ContextSettings& created)
{
    // Joins the version into one number, so that 4.0 (40) satisfies a request for 3.3 (33). The
    // order holds as long as minor versions stay below 10.
    const auto version = [](const ContextSettings& settings)
    {
        return static_cast<int>(settings.versionMajor) * 10 +
               static_cast<int>(settings.versionMinor);
    };
    // The flags must be equal, so a debug context does not meet a request made without Debug. The
    // other values are minimums: 24 depth bits meet a request for 16.
    return created.flags == requested.flags && version(created) >= version(requested) &&
           created.stencilBits >= requested.stencilBits && created.aaLevel >= requested.aaLevel &&
           created.depthBits >= requested.depthBits;
}

void reportSettings(const char* vendor, const char* renderer, const ContextSettings& requested,
                    const ContextSettings& created)
{
    if (vendor && renderer && std::strcmp(vendor, "Microsoft Corporation") == 0 &&
        std::strcmp(renderer, "GDI Generic") == 0)
    {
        err() << "Warning: Detected \"Microsoft Corporation GDI Generic\" OpenGL implementation"
              << std::endl
              << "The current OpenGL implementation is not hardware-accelerated" << std::endl;
    }

    // Comes after the driver warning, which is therefore printed even when the request is met.
    if (meetsRequest(requested, created))
        return;

    err() << "Warning: The created OpenGL context does not fully meet the settings that were "
             "requested"
          << std::endl;
    writeSettingsLine(err(), "Requested: version = ", requested);
    writeSettingsLine(err(), "Created: version = ", created);
}

} // namespace zk::priv
