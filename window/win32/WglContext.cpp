/*
 * Creates OpenGL contexts through WGL, makes them current and presents their windows. Each
 * constructor first obtains a window and its device context; createContext then settles the pixel
 * format, records what that format offers and creates the rendering context. Failures are reported
 * and leave handles null, which the later steps test before going on. The extension flags and
 * entry points are shared by all contexts and loaded once, so which creation path runs depends on
 * whether that load has happened. The GlContext functions near the end connect the
 * platform-neutral interface to this class.
 */
#include "win32/WglContext.hpp"

#include "WindowImpl.hpp"
#include "win32/Win32Error.hpp"
#include "win32/WglExtensions.hpp"
#include "win32/WglRules.hpp"

#include <zk/Err.hpp>
#include <zk/Lock.hpp>
#include <zk/Mutex.hpp>
#include <zk/VideoMode.hpp>

#include <memory>
#include <ostream>
#include <vector>

namespace
{

constexpr WORD DescriptorSize = sizeof(PIXELFORMATDESCRIPTOR);

} // namespace

namespace zk::priv
{

WglContext::WglContext(WglContext* shared)
{
    m_ownsWindow = true;
    createHiddenWindow(1, 1);
    // No color depth is passed in for a hidden window, so the desktop's is used.
    if (m_deviceContext)
        createContext(shared, VideoMode::getDesktopMode().bitsPerPixel, ContextSettings());
}

WglContext::WglContext(WglContext* shared, const ContextSettings& settings, unsigned int width,
                       unsigned int height)
{
    m_ownsWindow = true;
    createHiddenWindow(width, height);
    if (m_deviceContext)
        createContext(shared, VideoMode::getDesktopMode().bitsPerPixel, settings);
}

// A null owner becomes a null window, which attachToWindow reports and which leaves the context
// incomplete.
WglContext::WglContext(WglContext* shared, const ContextSettings& settings, const WindowImpl* owner,
                       unsigned int bitsPerPixel)
    : WglContext(shared, settings, owner ? owner->getSystemHandle() : nullptr, bitsPerPixel)
{
}

WglContext::WglContext(WglContext* shared, const ContextSettings& settings, HWND window,
                       unsigned int bitsPerPixel)
{
    // The destructor will release the device context but leave the window to its owner.
    m_ownsWindow = false;
    attachToWindow(window);
    if (m_deviceContext)
        createContext(shared, bitsPerPixel, settings);
}

WglContext::~WglContext()
{
    if (m_renderingContext)
    {
        // wglGetCurrentContext answers for the calling thread only, so a context current here is
        // unbound before it is deleted. The device context goes next, while its window still
        // exists.
        if (wglGetCurrentContext() == m_renderingContext)
            wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(m_renderingContext);
    }
    if (m_deviceContext)
        ReleaseDC(m_window, m_deviceContext);
    if (m_window && m_ownsWindow)
        DestroyWindow(m_window);
}

void WglContext::createHiddenWindow(unsigned int width, unsigned int height)
{
    // Kept so that replaceLostHiddenWindow() can make a window of the same size later.
    m_hiddenWidth = width;
    m_hiddenHeight = height;
    // STATIC is a system window class, so nothing has to be registered. A popup without a border
    // has a client area of exactly width x height.
    const HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_DISABLED, 0, 0,
                                        static_cast<int>(width), static_cast<int>(height), nullptr,
                                        nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!window)
    {
        reportLastError("Failed to create the hidden window of an OpenGL context");
        return;
    }
    ShowWindow(window, SW_HIDE);
    attachToWindow(window);
}

void WglContext::attachToWindow(HWND window)
{
    // Without a window, GetDC would hand out the whole screen's device context.
    m_window = window;
    if (!m_window)
    {
        err() << "Failed to create an OpenGL context: there is no window to draw into" << std::endl;
        return;
    }
    m_deviceContext = GetDC(m_window);
    if (!m_deviceContext)
        err() << "Failed to get the device context of an OpenGL context's window" << std::endl;
}

void WglContext::createContext(WglContext* shared, unsigned int bitsPerPixel,
                               const ContextSettings& settings)
{
    // Starts as the request; the steps below overwrite it with what the format and the context
    // provide.
    m_settings = settings;

    // The shared context is made without extensions; by the time a context has a partner to
    // share with, a context is current and the extensions can be fetched.
    if (shared)
        ensureExtensionsInit(m_deviceContext);

    // A window's pixel format cannot change once set: a window that already has one (from an
    // earlier context) keeps it.
    const int existingFormat = GetPixelFormat(m_deviceContext);
    // Format indices start at 1, so 0 means none: from GetPixelFormat that the window has no
    // format yet, from the selection that nothing fitted.
    const int format = existingFormat != 0
                           ? existingFormat
                           : selectBestPixelFormat(m_deviceContext, bitsPerPixel, settings);
    if (format == 0)
    {
        reportLastError("Failed to find a suitable pixel format for device context")
            << "Cannot create OpenGL context" << std::endl;
        return;
    }

    PIXELFORMATDESCRIPTOR descriptor{};
    descriptor.nSize = DescriptorSize;
    descriptor.nVersion = 1;
    DescribePixelFormat(m_deviceContext, format, DescriptorSize, &descriptor);
    // Done before creation, so that createWithAttributes receives the format's real depth, stencil
    // and sample values instead of the requested ones.
    readFormatSettings(format, descriptor);

    if (existingFormat == 0 && !SetPixelFormat(m_deviceContext, format, &descriptor))
    {
        reportLastError("Failed to set pixel format for device context")
            << "Cannot create OpenGL context" << std::endl;
        return;
    }
    // Recorded only once the window has the format; replaceLostHiddenWindow() gives this same
    // format to a new window, as the context requires.
    m_pixelFormat = format;

    const HGLRC shareHandle = shared ? shared->m_renderingContext : nullptr;

    if (zkwgl_ext_ARB_create_context == 1)
    {
        const bool profileExtension = zkwgl_ext_ARB_create_context_profile == 1;
        // The share handle goes directly into the creation call, so this path needs no
        // wglShareLists. A null result leads to the legacy path below.
        m_renderingContext = createWithAttributes(m_settings, profileExtension,
                                                  [this, shareHandle](const int* attributes)
                                                  {
                                                      return wglCreateContextAttribsARB(
                                                          m_deviceContext, shareHandle, attributes);
                                                  });
    }

    if (m_renderingContext)
        return;

    // Legacy creation, sharing through wglShareLists.
    m_settings.versionMajor = 1;
    m_settings.versionMinor = 1;
    m_settings.flags = ContextSettings::Default;
    m_renderingContext = wglCreateContext(m_deviceContext);
    if (!m_renderingContext)
    {
        reportLastError("Failed to create an OpenGL context for this window");
        return;
    }

    if (shareHandle)
    {
        // One mutex for the process keeps two threads from sharing lists at once. Sharing follows
        // creation directly because the joining context must not yet hold objects of its own. When
        // it fails, the context is kept and works unshared.
        static Mutex mutex;
        Lock lock(mutex);
        if (!wglShareLists(shareHandle, m_renderingContext))
        {
            reportLastError("Failed to share the OpenGL context");
        }
    }
}

// Records the depth, stencil and multisampling the chosen format really offers.
void WglContext::readFormatSettings(int format, const PIXELFORMATDESCRIPTOR& descriptor)
{
    // The plain descriptor has no field for samples, so without the extension the antialiasing
    // level is recorded as 0.
    if (zkwgl_ext_ARB_pixel_format != 1)
    {
        m_settings.depthBits = descriptor.cDepthBits;
        m_settings.stencilBits = descriptor.cStencilBits;
        m_settings.aaLevel = 0;
        return;
    }

    const int bufferAttributes[] = {WGL_DEPTH_BITS_ARB, WGL_STENCIL_BITS_ARB};
    int bufferValues[2] = {0, 0};
    // The arguments 0 and 2 are the main layer plane and the number of attributes asked for; the
    // values come back in the order of the attributes.
    if (wglGetPixelFormatAttribivARB(m_deviceContext, format, 0, 2, bufferAttributes, bufferValues))
    {
        m_settings.depthBits = static_cast<unsigned int>(bufferValues[0]);
        m_settings.stencilBits = static_cast<unsigned int>(bufferValues[1]);
    }
    else
    {
        reportLastError("Failed to retrieve pixel format information");
        m_settings.depthBits = descriptor.cDepthBits;
        m_settings.stencilBits = descriptor.cStencilBits;
    }

    m_settings.aaLevel = 0;
    if (zkwgl_ext_ARB_multisample != 1)
        return;

    const int sampleAttributes[] = {WGL_SAMPLE_BUFFERS_ARB, WGL_SAMPLES_ARB};
    int sampleValues[2] = {0, 0};
    if (wglGetPixelFormatAttribivARB(m_deviceContext, format, 0, 2, sampleAttributes, sampleValues))
    {
        // The sample count matters only when there is a sample buffer: buffers 1 and samples 4
        // give 4, buffers 0 gives 0 whatever the count.
        m_settings.aaLevel = sampleValues[0] ? static_cast<unsigned int>(sampleValues[1]) : 0u;
    }
    else
    {
        reportLastError("Failed to retrieve pixel format multisampling information");
    }
}

// Lists the formats that can draw to a window, gathers the properties of each and lets
// pickBestFormat choose. Without the extension, or when nothing is chosen, the system's own
// ChoosePixelFormat decides. Returns 0 when that fails too.
int WglContext::selectBestPixelFormat(HDC deviceContext, unsigned int bitsPerPixel,
                                      const ContextSettings& settings)
{
    if (zkwgl_ext_ARB_pixel_format == 1)
    {
        // Pairs of attribute and required value, ended by a zero.
        const int attributes[] = {WGL_DRAW_TO_WINDOW_ARB,
                                  1,
                                  WGL_SUPPORT_OPENGL_ARB,
                                  1,
                                  WGL_DOUBLE_BUFFER_ARB,
                                  1,
                                  WGL_PIXEL_TYPE_ARB,
                                  WGL_TYPE_RGBA_ARB,
                                  0,
                                  0};
        int formats[512];
        UINT count = 0;
        const bool listed =
            wglChoosePixelFormatARB(deviceContext, attributes, nullptr, 512, formats, &count) &&
            count > 0;

        std::vector<PixelFormatCandidate> candidates;
        // The count is of matching formats and may exceed the array: with 600 matches only the
        // first 512 were written, so the index is held below 512.
        for (UINT index = 0; listed && index < count && index < 512; ++index)
        {
            const int format = formats[index];
            const int formatAttributes[] = {
                WGL_RED_BITS_ARB,   WGL_GREEN_BITS_ARB,   WGL_BLUE_BITS_ARB,   WGL_ALPHA_BITS_ARB,
                WGL_DEPTH_BITS_ARB, WGL_STENCIL_BITS_ARB, WGL_ACCELERATION_ARB};
            int values[7] = {};
            if (!wglGetPixelFormatAttribivARB(deviceContext, format, 0, 7, formatAttributes,
                                              values))
            {
                reportLastError("Failed to retrieve pixel format information");
                // A failed query ends the listing, but the candidates gathered so far still
                // compete.
                break;
            }

            int samples = 0;
            if (zkwgl_ext_ARB_multisample == 1)
            {
                const int sampleAttributes[] = {WGL_SAMPLE_BUFFERS_ARB, WGL_SAMPLES_ARB};
                int sampleValues[2] = {0, 0};
                if (!wglGetPixelFormatAttribivARB(deviceContext, format, 0, 2, sampleAttributes,
                                                  sampleValues))
                {
                    reportLastError("Failed to retrieve pixel format multisampling information");
                    break;
                }
                samples = sampleValues[0] ? sampleValues[1] : 0;
            }

            // Color bits include alpha: 8 bits in each of four channels give 32. Depth and stencil
            // follow, and the last member tells whether the format is fully accelerated.
            candidates.push_back({format, values[0] + values[1] + values[2] + values[3], values[4],
                                  values[5], samples, values[6] == WGL_FULL_ACCELERATION_ARB});
        }

        const int best = pickBestFormat(candidates, bitsPerPixel, settings);
        if (best != 0)
            return best;
    }

    const PIXELFORMATDESCRIPTOR descriptor = makeFallbackDescriptor(bitsPerPixel, settings);
    return ChoosePixelFormat(deviceContext, &descriptor);
}

bool WglContext::makeCurrent()
{
    if (!m_deviceContext || !m_renderingContext)
        return false;
    // Only a window made here is replaced; a window owned elsewhere is never substituted. The
    // check runs at each call because the thread that made the window may have ended since the
    // last one.
    if (m_ownsWindow && !IsWindow(m_window) && !replaceLostHiddenWindow())
        return false;
    return wglMakeCurrent(m_deviceContext, m_renderingContext) != FALSE;
}

// A hidden window belongs to the thread that made it and goes when that thread ends; the
// context then draws through a new one, made on the calling thread with the same pixel format
// (a WGL context can be made current with any device context of its format).
bool WglContext::replaceLostHiddenWindow()
{
    // Both handles died with the old window. Clearing them first means that, if no new window can
    // be made, makeCurrent() stops at its null test and the destructor does not release stale
    // handles.
    m_window = nullptr;
    m_deviceContext = nullptr;
    createHiddenWindow(m_hiddenWidth, m_hiddenHeight);
    if (!m_deviceContext)
        return false;
    PIXELFORMATDESCRIPTOR descriptor{};
    descriptor.nSize = DescriptorSize;
    descriptor.nVersion = 1;
    DescribePixelFormat(m_deviceContext, m_pixelFormat, DescriptorSize, &descriptor);
    // The new window has no format yet, and wglMakeCurrent needs the one the context was created
    // with.
    if (!SetPixelFormat(m_deviceContext, m_pixelFormat, &descriptor))
    {
        reportLastError("Failed to set pixel format for device context");
        return false;
    }
    return true;
}

void WglContext::display()
{
    if (m_deviceContext && m_renderingContext)
        SwapBuffers(m_deviceContext);
}

void WglContext::setVerticalSyncEnabled(bool enabled)
{
    // Must come first: the flag and the entry point passed below are filled in by the loader. The
    // interval applies to the context current on the calling thread, so this one has to be
    // current.
    ensureExtensionsInit(m_deviceContext);
    setSwapInterval(enabled, zkwgl_ext_EXT_swap_control, wglSwapIntervalEXT);
}

GlContext::Function WglContext::getFunction(const char* name)
{
    // wglGetProcAddress needs a current context and does not supply the OpenGL 1.1 functions, so
    // the name is passed along with its result for resolveFunction to settle.
    return resolveFunction(name, wglGetProcAddress(name));
}

// The registry's back-end: its contexts are WGL's.

std::unique_ptr<GlContext> GlContext::createPlatformContext(GlContext* shared)
{
    // The downcast relies on shared being null or a context made by one of these factories, which
    // create nothing but WglContext objects.
    return std::make_unique<WglContext>(static_cast<WglContext*>(shared));
}

std::unique_ptr<GlContext> GlContext::createPlatformContext(GlContext* shared,
                                                            const ContextSettings& settings,
                                                            unsigned int width, unsigned int height)
{
    return std::make_unique<WglContext>(static_cast<WglContext*>(shared), settings, width, height);
}

std::unique_ptr<GlContext> GlContext::createPlatformContext(GlContext* shared,
                                                            const ContextSettings& settings,
                                                            const WindowImpl* owner,
                                                            unsigned int bitsPerPixel)
{
    return std::make_unique<WglContext>(static_cast<WglContext*>(shared), settings, owner,
                                        bitsPerPixel);
}

GlContext::Function GlContext::getPlatformFunction(const char* name)
{
    return WglContext::getFunction(name);
}

void ensureExtensionsInit(HDC deviceContext)
{
    static bool initialized = false;
    if (!initialized)
    {
        // Set before loading, so the load is attempted once whatever its outcome; device contexts
        // passed later are ignored.
        initialized = true;
        zkwgl_LoadFunctions(deviceContext);
    }
}

void setSwapInterval(bool enabled, int swapControlFlag, BOOL(WINAPI* swapInterval)(int))
{
    static bool warned = false;
    if (swapControlFlag == 1 && swapInterval)
    {
        // An interval of 1 makes each swap wait for a vertical blank, 0 lets it happen at once.
        if (!swapInterval(enabled ? 1 : 0))
            err() << "Setting vertical sync failed" << std::endl;
    }
    else if (!warned)
    {
        err() << "Setting vertical sync not supported" << std::endl;
        warned = true;
    }
}

} // namespace zk::priv
