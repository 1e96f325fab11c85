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
