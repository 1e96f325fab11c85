#pragma once

#include <zk/Config.hpp>
#include <zk/Clock.hpp>
#include <zk/ContextSettings.hpp>
#include <zk/GlResource.hpp>
#include <zk/NonCopyable.hpp>
#include <zk/String.hpp>
#include <zk/Time.hpp>
#include <zk/Vector2.hpp>
#include <zk/VideoMode.hpp>
#include <zk/WindowStyle.hpp>

#include <memory>

struct HWND__;

namespace zk
{

struct Event;

// A native window handle (HWND).
using WindowHandle = HWND__*;

namespace priv
{
class GlContext;
class WindowImpl;
} // namespace priv

// A native window with an OpenGL context of its own: either a new top-level window made from
// a video mode, a title and style bits, or a window of the application that it adopts. It
// hands out the window's events and presents frames, optionally at a limited rate. At most one
// window is fullscreen at a time.
class ZK_WINDOW_API Window : GlResource, NonCopyable
{
public:
    // A closed window: no native window, no context.
    Window();

    // Creates a new native window; see create.
    Window(VideoMode mode, const String& title, unsigned int style = Style::Default,
           const ContextSettings& settings = ContextSettings());

    // Adopts an existing native window; see create.
    explicit Window(WindowHandle handle, const ContextSettings& settings = ContextSettings());

    // Closes the window.
    virtual ~Window();

    // (Re)creates the window as a new native window of the mode's client size. A fullscreen
    // request is made windowed while another window is fullscreen, and an unavailable
    // fullscreen mode is replaced by the best available one, each with a message. A resizable
    // or closable window always gets a title bar.
    void create(VideoMode mode, const String& title, unsigned int style = Style::Default,
                const ContextSettings& settings = ContextSettings());

    // (Re)creates the window on an existing native window, whose messages then also produce
    // this window's events; the application keeps pumping them.
    void create(WindowHandle handle, const ContextSettings& settings = ContextSettings());

    // Destroys the context, then the native window (an adopted one is given back).
    void close();

    bool isOpen() const;

    // The settings the context actually has; the defaults while there is no context.
    const ContextSettings& getSettings() const;

    // Takes the oldest pending event; false when there is none or the window is closed.
    bool pollEvent(Event& event);

    // Waits for an event; false only when the window is closed.
    bool waitEvent(Event& event);

    // The outer window's position on the screen; (0, 0) when closed.
    Vector2<int> getPosition() const;
    void setPosition(const Vector2<int>& position);

    // The size of the drawable area, as last known (no system call).
    Vector2<unsigned int> getSize() const;

    // Resizes the drawable area; getSize reports the new size at once.
    void setSize(const Vector2<unsigned int>& size);

    void setTitle(const String& title);

    // Sets the icon from width x height 32-bit RGBA pixels.
    void setIcon(unsigned int width, unsigned int height, const unsigned char* pixels);
    void setVisible(bool visible);
    void setMouseCursorVisible(bool visible);

    // Whether auto-repeated key presses produce events (on after creation).
    void setKeyRepeatEnabled(bool enabled);

    // The smallest joystick axis change that produces an event.
    void setJoystickThreshold(float threshold);

    void requestFocus();

    // Whether the window has input focus; false when closed.
    bool hasFocus() const;

    // The native window; null when closed.
    WindowHandle getSystemHandle() const;

    // Synchronises buffer swaps with the display's refresh (off after creation).
    void setVerticalSyncEnabled(bool enabled);

    // Makes display wait so that frames last at least 1/limit seconds; 0 removes the limit.
    void setFramerateLimit(unsigned int limit);

    // Makes the window's context current on the calling thread (or releases it); false when
    // there is no context or the system refuses, the latter with a message.
    bool setActive(bool active = true) const;

    // Shows what was drawn (swaps the buffers), then waits as the frame-rate limit asks.
    void display();

protected:
    // Called at the end of every create, once the context is active.
    virtual void onCreate();

    // Called whenever the size changes: after setSize, and for a size event before the caller
    // sees it.
    virtual void onResize();

private:
    bool filterEvent(const Event& event);
    void initialize();

    std::unique_ptr<priv::WindowImpl> m_impl;
    std::unique_ptr<priv::GlContext> m_context;
    Clock m_clock;
    Time m_frameTimeLimit;
    Vector2<unsigned int> m_size;
};

} // namespace zk
