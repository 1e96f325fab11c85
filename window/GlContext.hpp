#pragma once

#include <zk/priv/InternalApi.hpp>

#include <zk/ContextSettings.hpp>
#include <zk/NonCopyable.hpp>

#include <memory>

namespace zk::priv
{

class WindowImpl;

// An OpenGL context, and the process-wide registry of contexts: one hidden shared context
// every context shares its objects with, one hidden internal context per thread (destroyed
// when the thread ends), and the context each thread has current. Contexts are made only through the factories below; the
// registry is up from globalInit to globalCleanup.
class ZK_WINDOW_INTERNAL GlContext : NonCopyable
{
public:
    using Function = void (*)();

    // Bring the shared context up / tear every registry-owned context down (the first and
    // last GlResource call them).
    static void globalInit();
    static void globalCleanup();

    // If no context is current on the calling thread, makes the thread's internal context
    // current.
    static void ensureContext();

    // A context with default settings on a hidden window, sharing with the shared context.
    static std::unique_ptr<GlContext> create();

    // A context drawing into the window of `owner`, checked against `settings`.
    static std::unique_ptr<GlContext> create(const ContextSettings& settings,
                                             const WindowImpl* owner, unsigned int bitsPerPixel);

    // An off-screen context on a hidden window of width x height, checked against `settings`.
    static std::unique_ptr<GlContext> create(const ContextSettings& settings, unsigned int width,
                                             unsigned int height);

    // The address of an OpenGL or WGL function, or null.
    static Function getFunction(const char* name);

    // Run on a thread that ends: destroys its internal context and releases whatever context
    // it had current, so that other threads can make that one current.
    static void releaseThreadContexts();

    virtual ~GlContext();

    // The settings the context actually has.
    const ContextSettings& getSettings() const { return m_settings; }

    // Activates or deactivates the context on the calling thread; false when the system
    // refuses to make it current. Deactivating falls back to the thread's internal context.
    bool setActive(bool active);

    // Swaps the buffers.
    virtual void display() = 0;

    virtual void setVerticalSyncEnabled(bool enabled) = 0;

    // Scores a candidate pixel format against the request: 0 is a perfect match, each bit or
    // sample missing costs 100000, each one in excess 1, and no acceleration 100000000.
    static int evaluateFormat(unsigned int bitsPerPixel, const ContextSettings& settings,
                              int colorBits, int depthBits, int stencilBits, int antialiasing,
                              bool accelerated);

protected:
    GlContext() = default;

    // Makes this context current on the calling thread at the platform level.
    virtual bool makeCurrent() = 0;

    // Makes the context current if it is not, then reads its version and attributes; false,
    // reading nothing, when it cannot be made current.
    bool initialize();

    // Compares what the context got with what was requested and reports the difference.
    void checkSettings(const ContextSettings& requested);

    ContextSettings m_settings;

private:
    // The back-end's contexts (made in win32/), sharing their objects with `shared`, null for
    // the shared context itself: on a hidden 1 x 1 window with default settings, on a hidden
    // window of width x height, or drawing into the window of `owner`.
    static std::unique_ptr<GlContext> createPlatformContext(GlContext* shared);
    static std::unique_ptr<GlContext> createPlatformContext(GlContext* shared,
                                                            const ContextSettings& settings,
                                                            unsigned int width,
                                                            unsigned int height);
    static std::unique_ptr<GlContext> createPlatformContext(GlContext* shared,
                                                            const ContextSettings& settings,
                                                            const WindowImpl* owner,
                                                            unsigned int bitsPerPixel);

    // The back-end's lookup of an OpenGL or platform function; null when there is none.
    static Function getPlatformFunction(const char* name);

    static GlContext* getInternalContext();

    // Has releaseThreadContexts run when the calling thread ends (in win32/).
    static void releaseContextsAtThreadEnd();

    // Leaves the calling thread without a current context at the platform level (in win32/).
    static void releasePlatformContext();

    // Makes the thread's internal context current; false when the system refuses.
    static bool activateInternalContext();
};

} // namespace zk::priv
