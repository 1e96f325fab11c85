#pragma once

#include <zk/Config.hpp>
#include <zk/ContextSettings.hpp>
#include <zk/GlResource.hpp>
#include <zk/NonCopyable.hpp>

#include <memory>

namespace zk
{

namespace priv
{
class GlContext;
}

/// A stand-alone OpenGL context drawing into a hidden window of its own, for OpenGL work
/// without a visible window (off-screen drawing, resource loading on another thread). It
/// shares textures and display lists with every other context of the process.
class ZK_WINDOW_API Context : GlResource, NonCopyable
{
public:
    /// An untyped OpenGL or WGL entry point; null means "not found".
    using Function = void (*)();

    /// A context with default settings on a hidden 1 x 1 window, made active.
    Context();

    /// A context with the given settings on a hidden window of width x height, made active;
    /// what the driver granted is reported on err() when it falls short of the request.
    /// \param settings What is asked of the context.
    /// \param width The width of the hidden window, in pixels.
    /// \param height The height of the hidden window, in pixels.
    Context(const ContextSettings& settings, unsigned int width, unsigned int height);

    /// Destroys the context; if it was active, the thread's hidden context becomes active.
    ~Context();

    /// Activates or deactivates the context on the calling thread; false when the system
    /// refuses to make it current. Deactivating makes the thread's hidden context current.
    /// \param active True to activate, false to deactivate.
    /// \return True on success, false when the system refuses.
    bool setActive(bool active);

    /// The settings the context actually has.
    /// \return The settings.
    const ContextSettings& getSettings() const;

    /// The address of the named OpenGL or WGL function, or null when it is not available.
    /// \param name The function's name, such as "glGenBuffers".
    /// \return The address, or null.
    static Function getFunction(const char* name);

private:
    std::unique_ptr<priv::GlContext> m_context;
};

} // namespace zk
