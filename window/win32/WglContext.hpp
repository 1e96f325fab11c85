#pragma once

#include <zk/priv/InternalApi.hpp>

#include "GlContext.hpp"

#include <windows.h>

namespace zk::priv
{

class WindowImpl;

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

protected:
    bool makeCurrent() override;

private:
    void createHiddenWindow(unsigned int width, unsigned int height);
    bool replaceLostHiddenWindow();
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
    int m_pixelFormat = 0;
    unsigned int m_hiddenWidth = 0;
    unsigned int m_hiddenHeight = 0;
};

// Loads the WGL extensions the first time it is called in the process.
ZK_WINDOW_INTERNAL void ensureExtensionsInit(HDC deviceContext);

// Turns vertical sync on or off through the swap-control extension whose loader flag and
// entry point are given; writes "Setting vertical sync failed" when the driver refuses, and
// "Setting vertical sync not supported" once per process when the extension is not usable.
ZK_WINDOW_INTERNAL void setSwapInterval(bool enabled, int swapControlFlag,
                                        BOOL(WINAPI* swapInterval)(int));

} // namespace zk::priv
