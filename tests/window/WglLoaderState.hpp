/*
 * Lets tests read and temporarily replace the process-wide state of the WGL extension loader. A
 * LoaderStateGuard first makes sure that the real loader has run, then copies its flags and entry
 * points, and writes them back when it goes out of scope. It therefore has to be created before a
 * test changes any of them.
 */
#pragma once

#include "GlTestSupport.hpp"

#include "window/win32/WglExtensions.hpp"

#include <vector>

// The loader's five flags, in table order.
inline std::vector<int> wglExtensionFlags()
{
    // The order is relied on by the guard's destructor, which writes the flags back by index, and
    // by the vectors the tests compare with.
    return {zkwgl_ext_EXT_swap_control, zkwgl_ext_ARB_multisample, zkwgl_ext_ARB_pixel_format,
            zkwgl_ext_ARB_create_context, zkwgl_ext_ARB_create_context_profile};
}

// Brings the registry up once, which runs the real loader.
inline std::vector<int> loadedWglExtensionFlags()
{
    // Held only for the duration of the call; the flags are globals and outlast it.
    TestResource resource;
    return wglExtensionFlags();
}

// Restores the loader's real state after a test that fed it made-up answers.
class LoaderStateGuard
{
public:
    LoaderStateGuard()
        : m_flags(loadedWglExtensionFlags()), m_create(zk_ptrc_wglCreateContextAttribsARB),
          m_choose(zk_ptrc_wglChoosePixelFormatARB),
          m_attribf(zk_ptrc_wglGetPixelFormatAttribfvARB),
          m_attribi(zk_ptrc_wglGetPixelFormatAttribivARB), m_getSwap(zk_ptrc_wglGetSwapIntervalEXT),
          m_swap(zk_ptrc_wglSwapIntervalEXT)
    {
    }

    ~LoaderStateGuard()
    {
        zkwgl_ext_EXT_swap_control = m_flags[0];
        zkwgl_ext_ARB_multisample = m_flags[1];
        zkwgl_ext_ARB_pixel_format = m_flags[2];
        zkwgl_ext_ARB_create_context = m_flags[3];
        zkwgl_ext_ARB_create_context_profile = m_flags[4];
        zk_ptrc_wglCreateContextAttribsARB = m_create;
        zk_ptrc_wglChoosePixelFormatARB = m_choose;
        zk_ptrc_wglGetPixelFormatAttribfvARB = m_attribf;
        zk_ptrc_wglGetPixelFormatAttribivARB = m_attribi;
        zk_ptrc_wglGetSwapIntervalEXT = m_getSwap;
        zk_ptrc_wglSwapIntervalEXT = m_swap;
    }

    // A copy would write the saved state back a second time, at the end of its own scope.
    LoaderStateGuard(const LoaderStateGuard&) = delete;
    LoaderStateGuard& operator=(const LoaderStateGuard&) = delete;

private:
    // Must stay the first member. Members are initialised in order of declaration, and this one
    // brings the registry up, so the pointers below are copied after the real loader has set them.
    std::vector<int> m_flags;
    decltype(zk_ptrc_wglCreateContextAttribsARB) m_create;
    decltype(zk_ptrc_wglChoosePixelFormatARB) m_choose;
    decltype(zk_ptrc_wglGetPixelFormatAttribfvARB) m_attribf;
    decltype(zk_ptrc_wglGetPixelFormatAttribivARB) m_attribi;
    decltype(zk_ptrc_wglGetSwapIntervalEXT) m_getSwap;
    decltype(zk_ptrc_wglSwapIntervalEXT) m_swap;
};
