#pragma once

#include "window/GlContext.hpp"
#include "window/win32/WglContext.hpp"

#include <zk/GlResource.hpp>

#include <windows.h>

#include <GL/gl.h>

#include <array>
#include <cstdint>

// Helpers of the context tests: a resource to hold the registry up, a context whose platform
// activation is counted, a plain Win32 window, and pixel read-back.

// Any GlResource: holds the context registry up for its lifetime.
class TestResource : public zk::GlResource
{
public:
    using GlResource::ensureGlContext;
};

// A context without a platform context: counts its activations, which succeed or fail as told.
class CountingContext : public zk::priv::GlContext
{
public:
    explicit CountingContext(bool succeed = true) : m_succeed(succeed) {}

    void display() override {}
    void setVerticalSyncEnabled(bool) override {}

    int activations() const { return m_activations; }

protected:
    bool makeCurrent() override
    {
        ++m_activations;
        return m_succeed;
    }

private:
    bool m_succeed;
    int m_activations = 0;
};

// The WGL context of a context made by the registry.
inline HGLRC renderingContextOf(const zk::priv::GlContext* context)
{
    return context ? static_cast<const zk::priv::WglContext*>(context)->getRenderingContext()
                   : nullptr;
}

// A borderless top-level window of the test's own class, shown without activation, destroyed
// with the object.
class TestWindow
{
public:
    TestWindow(int clientWidth, int clientHeight)
    {
        static const ATOM atom = registerClass();
        m_handle =
            CreateWindowExW(0, reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(atom)),
                            L"ZELK context test", WS_POPUP, 10, 10, clientWidth, clientHeight,
                            nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ShowWindow(m_handle, SW_SHOWNOACTIVATE);
    }

    ~TestWindow()
    {
        if (m_handle)
            DestroyWindow(m_handle);
    }

    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    HWND handle() const { return m_handle; }

private:
    static ATOM registerClass()
    {
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"ZelkContextTestWindow";
        return RegisterClassW(&windowClass);
    }

    HWND m_handle = nullptr;
};

using Rgba = std::array<std::uint8_t, 4>;

// Clears the current context's buffer to the colour and reads its bottom-left pixel back.
inline Rgba clearAndReadPixel(float red, float green, float blue)
{
    glClearColor(red, green, blue, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    glFinish();
    Rgba pixel = {};
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    return pixel;
}
