#pragma once

#include <zk/Config.hpp>

namespace zk
{

/// Base class of every object that owns OpenGL resources (windows, textures, shaders,
/// stand-alone contexts). While at least one exists the library's hidden OpenGL contexts are
/// up: the first one brings them up and the last one tears them down, so OpenGL objects made
/// under any context can be used under every other.
class ZK_WINDOW_API GlResource
{
protected:
    /// Registers one more resource, then makes sure the calling thread has a current context.
    GlResource();

    /// A copy is one more resource of its own.
    /// \param copy The resource copied.
    GlResource(const GlResource& copy);

    /// Assigning changes nothing about the number of live resources.
    /// \param right The resource assigned.
    /// \return This resource.
    GlResource& operator=(const GlResource& right);

    /// Registers one resource fewer; the last one tears the hidden contexts down.
    ~GlResource();

    /// Makes sure a context is current on the calling thread, the thread's hidden one if no
    /// other is.
    static void ensureGlContext();
};

} // namespace zk
