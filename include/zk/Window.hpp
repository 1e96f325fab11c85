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
#include <vector>

struct HWND__;

namespace zk
{

class Cursor;
class Monitor;
struct Event;

/// A native window handle (HWND).
using WindowHandle = HWND__*;

namespace priv
{
class GlContext;
class WindowImpl;
} // namespace priv

/// A native window with an OpenGL context of its own: either a new top-level window made from
/// a video mode, a title and style bits, or a window of the application that it adopts. It
/// hands out the window's events and presents frames, optionally at a limited rate. At most one
/// window is fullscreen at a time.
class ZK_WINDOW_API Window : GlResource, NonCopyable
{
public:
    /// A closed window: no native window, no context.
    Window();

    /// Creates a new native window; see create.
    /// \param mode The client area's size, and the display's mode when fullscreen.
    /// \param title The title.
    /// \param style Style bits.
    /// \param settings What is asked of the context.
    Window(VideoMode mode, const String& title, unsigned int style = Style::Default,
           const ContextSettings& settings = ContextSettings());

    /// Adopts an existing native window; see create.
    /// \param handle The native window.
    /// \param settings What is asked of the context.
    explicit Window(WindowHandle handle, const ContextSettings& settings = ContextSettings());

    /// Closes the window.
    virtual ~Window();

    /// (Re)creates the window as a new native window of the mode's client size. A fullscreen
    /// request is made windowed while another window is fullscreen, and an unavailable
    /// fullscreen mode is replaced by the best available one, each with a message. A resizable
    /// or closable window always gets a title bar.
    /// \param mode The client area's size, and the display's mode when fullscreen.
    /// \param title The title.
    /// \param style Style bits.
    /// \param settings What is asked of the context.
    void create(VideoMode mode, const String& title, unsigned int style = Style::Default,
                const ContextSettings& settings = ContextSettings());

    /// (Re)creates the window in exclusive fullscreen on the given monitor: the monitor is put
    /// in the mode and the window covers it from its top-left corner. The rules of the other
    /// create apply: while another window is fullscreen the window is made windowed (with the
    /// default style, centred on the monitor), and a mode the monitor does not list is replaced
    /// by the best one it lists, each with a message. A monitor the desktop no longer has (or a
    /// default Monitor) is refused with a message, and the window is then closed.
    /// \param mode The monitor's new mode, and the client area's size.
    /// \param title The title.
    /// \param monitor The monitor, from Monitor::getMonitors.
    /// \param settings What is asked of the context.
    void create(VideoMode mode, const String& title, const Monitor& monitor,
                const ContextSettings& settings = ContextSettings());

    /// (Re)creates the window on an existing native window, whose messages then also produce
    /// this window's events; the application keeps pumping them.
    /// \param handle The native window.
    /// \param settings What is asked of the context.
    void create(WindowHandle handle, const ContextSettings& settings = ContextSettings());

    /// Destroys the context, then the native window (an adopted one is given back).
    void close();

    /// Whether the window is open: created and not closed since.
    /// \return True while it is open.
    bool isOpen() const;

    /// The settings the context actually has; the defaults while there is no context.
    /// \return The settings.
    const ContextSettings& getSettings() const;

    /// Takes the oldest pending event; false when there is none or the window is closed.
    /// \param event Receives the event.
    /// \return True when an event was taken.
    bool pollEvent(Event& event);

    /// Waits for an event; false only when the window is closed.
    /// \param event Receives the event.
    /// \return True when an event was taken.
    bool waitEvent(Event& event);

    /// The outer window's position on the screen; (0, 0) when closed.
    /// \return The position of the top-left corner, in screen pixels.
    Vector2<int> getPosition() const;
    /// Moves the outer window on the screen.
    /// \param position The new position of the top-left corner, in screen pixels.
    void setPosition(const Vector2<int>& position);

    /// The size of the drawable area, as last known (no system call).
    /// \return The size in pixels.
    Vector2<unsigned int> getSize() const;

    /// Resizes the drawable area, within the minimum and maximum sizes; getSize reports the new
    /// size at once.
    /// \param size The new size in pixels.
    void setSize(const Vector2<unsigned int>& size);

    /// Minimises the window to the taskbar.
    void minimize();
    /// Maximises the window over its monitor's work area.
    void maximize();
    /// Gives a minimised or maximised window its normal size and place back.
    void restore();
    /// Whether the window is minimised; false when closed.
    /// \return True while it is minimised.
    bool isMinimized() const;
    /// Whether the window is maximised; false when closed.
    /// \return True while it is maximised.
    bool isMaximized() const;

    /// The smallest drawable area the user can give the window by resizing it or that setSize
    /// gives it; a component of 0 sets no limit (the default). A window smaller than that is
    /// enlarged at once. A size larger than the maximum in a component is refused with a
    /// message.
    /// \param size The smallest size in pixels.
    void setMinimumSize(const Vector2<unsigned int>& size);
    /// The largest drawable area the user can give the window by resizing it or that setSize
    /// gives it; a component of 0 sets no limit (the default). A window larger than that is
    /// reduced at once. A size smaller than the minimum in a component is refused with a
    /// message.
    /// \param size The largest size in pixels.
    void setMaximumSize(const Vector2<unsigned int>& size);

    /// Borderless fullscreen (off after creation): the window loses its frame and covers the
    /// whole monitor it is on, without changing the display's mode. Turning it off gives the
    /// window its frame, size and place back. Refused with a message for a window in exclusive
    /// fullscreen (Style::Fullscreen).
    /// \param enabled True to cover the monitor, false to go back.
    void setBorderlessFullscreen(bool enabled);
    /// Whether the window is in borderless fullscreen; false when closed.
    /// \return True while it covers its monitor.
    bool isBorderlessFullscreen() const;

    /// Keeps the window above every window that is not itself always on top (off after
    /// creation).
    /// \param onTop True to keep it on top, false to let others cover it.
    void setAlwaysOnTop(bool onTop);
    /// Whether the window is kept on top; false when closed.
    /// \return True while it is always on top.
    bool isAlwaysOnTop() const;

    /// How opaque the whole window is, from 0 (invisible) to 1 (opaque, the default). A value
    /// outside 0 to 1 is refused with a message, and so is a closed window.
    /// \param opacity The opacity.
    /// \return True when the window took it.
    bool setOpacity(float opacity);

    /// Sets the title.
    /// \param title The new title.
    void setTitle(const String& title);

    /// Sets the icon from width x height 32-bit RGBA pixels.
    /// \param width The icon's width.
    /// \param height The icon's height.
    /// \param pixels The pixels, rows from top to bottom.
    void setIcon(unsigned int width, unsigned int height, const unsigned char* pixels);
    /// Shows or hides the window.
    /// \param visible True to show it, false to hide it.
    void setVisible(bool visible);
    /// Shows or hides the mouse cursor over the window.
    /// \param visible True to show it, false to hide it.
    void setMouseCursorVisible(bool visible);

    /// Shows the cursor over the window's drawable area from now on (the arrow after creation);
    /// while the cursor is hidden, it is the one shown again. The window keeps only the native
    /// cursor, so the Cursor must outlive its use here (see Cursor). A cursor that holds none
    /// is refused with a message.
    /// \param cursor The cursor.
    void setMouseCursor(const Cursor& cursor);

    /// Confines the mouse cursor to the drawable area while the window has the focus (off after
    /// creation). The confinement follows the window's moves and resizes, is lifted while the
    /// focus is elsewhere and comes back with it; lifting it puts back the confinement that was
    /// in place before (the whole screen, usually).
    /// \param grabbed True to confine the cursor, false to free it.
    void setMouseCursorGrabbed(bool grabbed);

    /// Relative mouse mode, for mouse-look (off after creation). While it is on and the window
    /// has the focus, the cursor is hidden and confined to the drawable area, and every movement
    /// of the mouse also arrives as a RawMouseMotion event carrying the device's own counts,
    /// before the system's acceleration (raw input). While the focus is elsewhere, and once the
    /// mode is off, the cursor is shown and confined as setMouseCursorVisible and
    /// setMouseCursorGrabbed say; turning the mode off also puts the cursor back where it was
    /// when the mode was turned on. False, with a message, when the window is closed or the
    /// system refuses raw input (the mode is then unchanged).
    /// \param enabled True to turn the mode on, false to turn it off.
    /// \return True when the mode is as asked.
    bool setRelativeMouseMode(bool enabled);

    /// Whether relative mouse mode is on; false when closed.
    /// \return True while it is on.
    bool isRelativeMouseMode() const;

    /// Lets files be dropped on the window from the shell (off after creation). Each drop then
    /// arrives as a FilesDropped event; getDroppedFiles gives its paths.
    /// \param enabled True to accept drops, false to refuse them.
    void setFileDropEnabled(bool enabled);

    /// The paths of the files dropped by the last FilesDropped event that pollEvent or
    /// waitEvent handed out, in the order the shell gave them; empty before any.
    /// \return The paths.
    const std::vector<String>& getDroppedFiles() const;

    /// Whether auto-repeated key presses produce events (on after creation).
    /// \param enabled True to let them produce events.
    void setKeyRepeatEnabled(bool enabled);

    /// The smallest joystick axis change that produces an event.
    /// \param threshold The change, on the axes' scale of -100 to 100.
    void setJoystickThreshold(float threshold);

    /// Asks for the input focus to go to the window.
    void requestFocus();

    /// Whether the window has input focus; false when closed.
    /// \return True when it has the focus.
    bool hasFocus() const;

    /// The native window; null when closed.
    /// \return The handle.
    WindowHandle getSystemHandle() const;

    /// Synchronises buffer swaps with the display's refresh (off after creation).
    /// \param enabled True to synchronise.
    void setVerticalSyncEnabled(bool enabled);

    /// Makes display wait so that frames last at least 1/limit seconds; 0 removes the limit.
    /// \param limit The most frames per second, or 0.
    void setFramerateLimit(unsigned int limit);

    /// Makes the window's context current on the calling thread (or releases it); false when
    /// there is no context or the system refuses, the latter with a message.
    /// \param active True to make it current, false to release it.
    /// \return True on success.
    bool setActive(bool active = true) const;

    /// Shows what was drawn (swaps the buffers), then waits as the frame-rate limit asks.
    void display();

    /// How much larger than at 96 dots per inch the system wants the window's content drawn (1
    /// at 96 DPI, 1.5 at 144 DPI): the DPI of the monitor the window is on. The process is
    /// declared aware of each monitor's DPI where the system allows it, so sizes stay in real
    /// pixels and the scale is the application's to apply; it follows the window to monitors of
    /// another DPI, each change announced by a ScaleChanged event. 1 when closed.
    /// \return The content scale.
    float getContentScale() const;

    /// The text an input method is composing, as of the last CompositionUpdated event this
    /// window handed out (its length and cursor are in the event); empty before any, once
    /// CompositionStarted or CompositionEnded is handed out, and when closed.
    /// \return The composed text.
    const String& getCompositionText() const;

    /// Places the input method's candidate list and composition window at this point of the
    /// drawable area, usually the caret of the text being typed, so that they do not hide it.
    /// False, with a message, when the window is closed or the system has no input method
    /// context for it.
    /// \param position The point in the drawable area's pixels.
    /// \return True when the input method took the position.
    bool setTextCompositionPosition(const Vector2<int>& position);

protected:
    /// Called at the end of every create, once the context is active.
    virtual void onCreate();

    /// Called whenever the size changes: after setSize, and for a size event before the caller
    /// sees it.
    virtual void onResize();

private:
    void open(VideoMode mode, const String& title, unsigned int style,
              const ContextSettings& settings, const Monitor* monitor);
    bool filterEvent(const Event& event);
    void initialize();

    std::unique_ptr<priv::WindowImpl> m_impl;
    std::unique_ptr<priv::GlContext> m_context;
    Clock m_clock;
    Time m_frameTimeLimit;
    Vector2<unsigned int> m_size;
    std::vector<String> m_droppedFiles;
};

} // namespace zk
