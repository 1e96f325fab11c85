#pragma once

#include "system/InternalApi.hpp"

#include "window/GlContext.hpp"

#include <zk/String.hpp>

#include <windows.h>

#include <functional>
#include <vector>

namespace zk::priv
{

class WindowImpl;

// What one pixel format offers, as the driver describes it.
struct ZK_WINDOW_INTERNAL PixelFormatCandidate
{
    int format;    // the format's index
    int colorBits; // red + green + blue + alpha
    int depthBits;
    int stencilBits;
    int samples; // 0 without multisampling
    bool accelerated;
};

// An OpenGL context of WGL, drawing into a hidden window of its own (the registry's contexts
// and off-screen contexts) or into an existing window. It chooses the best pixel format for
// its settings, creates the newest context version the driver grants and shares its objects
// with the context it is given. A failure on the way leaves it incomplete: it then cannot be
// made current and ignores display().
class ZK_WINDOW_INTERNAL WglContext : public GlContext
{
public:
    // A context on a hidden 1 x 1 window with default settings; `shared` is the context to
    // share with, null for the shared context itself.
    explicit WglContext(WglContext* shared);

    // A context on a hidden window of width x height.
    WglContext(WglContext* shared, const ContextSettings& settings, unsigned int width,
               unsigned int height);

    // A context drawing into the window of `owner`.
    WglContext(WglContext* shared, const ContextSettings& settings, const WindowImpl* owner,
               unsigned int bitsPerPixel);

    // A context drawing into an existing native window, which it does not destroy.
    WglContext(WglContext* shared, const ContextSettings& settings, HWND window,
               unsigned int bitsPerPixel);

    ~WglContext() override;

    void display() override;
    void setVerticalSyncEnabled(bool enabled) override;

    // The window drawn into and the WGL context; null when they could not be made.
    HWND getWindow() const { return m_window; }
    HGLRC getRenderingContext() const { return m_renderingContext; }

    // The address of an OpenGL or WGL function, or null. Functions of OpenGL 1.1 come from
    // OpenGL32.dll.
    static Function getFunction(const char* name);

    // getFunction with wglGetProcAddress's answer given: the small values some drivers return
    // instead of null send the lookup to OpenGL32.dll.
    static Function resolveFunction(const char* name, PROC wglAddress);

    // The best of the candidates for the request (the first of equal scores), 0 when there is
    // none.
    static int pickBestFormat(const std::vector<PixelFormatCandidate>& candidates,
                              unsigned int bitsPerPixel, const ContextSettings& settings);

    // The descriptor handed to ChoosePixelFormat when the driver cannot list its formats.
    static PIXELFORMATDESCRIPTOR makeFallbackDescriptor(unsigned int bitsPerPixel,
                                                        const ContextSettings& settings);

    // Creates a context through an attribute list, trying the version and attributes of
    // `settings` first and falling back step by step (without the attributes, then the next
    // lower version) until `create` succeeds or the version reaches 0. `settings` is left
    // with what the successful attempt asked for. Without the profile extension no attribute
    // can be asked for, which err() is told.
    static HGLRC createWithAttributes(ContextSettings& settings, bool profileExtension,
                                      const std::function<HGLRC(const int* attributes)>& create);

protected:
    bool makeCurrent() override;

private:
    void createHiddenWindow(unsigned int width, unsigned int height);
    void attachToWindow(HWND window);
    void createContext(WglContext* shared, unsigned int bitsPerPixel,
                       const ContextSettings& settings);
    void readFormatSettings(int format, const PIXELFORMATDESCRIPTOR& descriptor);
    static int selectBestPixelFormat(HDC deviceContext, unsigned int bitsPerPixel,
                                     const ContextSettings& settings);

    HWND m_window = nullptr;
    HDC m_deviceContext = nullptr;
    HGLRC m_renderingContext = nullptr;
    bool m_ownsWindow = false;
};

// Loads the WGL extensions the first time it is called in the process.
ZK_WINDOW_INTERNAL void ensureExtensionsInit(HDC deviceContext);

// The system's text for a Win32 error code, with the line break it ends with; empty when the
// system has none.
ZK_WINDOW_INTERNAL String getErrorString(DWORD errorCode);

// Turns vertical sync on or off through the swap-control extension whose loader flag and
// entry point are given; writes "Setting vertical sync failed" when the driver refuses, and
// "Setting vertical sync not supported" once per process when the extension is not usable.
ZK_WINDOW_INTERNAL void setSwapInterval(bool enabled, int swapControlFlag,
                                        BOOL(WINAPI* swapInterval)(int));

} // namespace zk::priv
