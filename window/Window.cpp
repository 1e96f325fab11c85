/*
 * Implements the public window on top of two owned objects, a native window and the drawing
 * context made for it. Both come from one of the create overloads and go in close, which each
 * overload calls first, so a Window can be opened again. Most calls are forwarded to the native
 * window and do nothing, or return a default, while the window is closed. Events pass through
 * filterEvent on their way to the caller, which keeps the cached size and the dropped files up to
 * date.
 */
#include <zk/Window.hpp>

#include "GlContext.hpp"
#include "WindowImpl.hpp"

#include <zk/Cursor.hpp>
#include <zk/Err.hpp>
#include <zk/Event.hpp>
#include <zk/Monitor.hpp>
#include <zk/Sleep.hpp>

#include <algorithm>

namespace zk
{
namespace
{

// The window that holds fullscreen, or null. It is claimed in open and given up in close, and it
// does not own the window.
const Window* fullscreenWindow = nullptr;

} // namespace

Window::Window() = default;

Window::Window(VideoMode mode, const String& title, unsigned int style,
               const ContextSettings& settings)
{
    create(mode, title, style, settings);
}

Window::Window(WindowHandle handle, const ContextSettings& settings)
{
    create(handle, settings);
}

Window::~Window()
{
    // Closing also gives up the fullscreen claim, which would otherwise point at a destroyed
    // window.
    close();
}

void Window::create(VideoMode mode, const String& title, unsigned int style,
                    const ContextSettings& settings)
{
    // The null monitor makes open check the mode against VideoMode's fullscreen list.
    open(mode, title, style, settings, nullptr);
}

void Window::create(VideoMode mode, const String& title, const Monitor& monitor,
                    const ContextSettings& settings)
{
    // A fresh description of the same device: its place may have changed since it was read.
    const std::vector<Monitor> monitors = Monitor::getMonitors();
    const auto found = std::find_if(monitors.begin(), monitors.end(),
                                    [&](const Monitor& listed)
                                    {
                                        return listed.getName() == monitor.getName();
                                    });
    // An empty name means a Monitor that describes no device, so it is refused even if a listed
    // monitor has an empty name too.
    if (monitor.getName().isEmpty() || found == monitors.end())
    {
        // The old window goes even when the request fails, just as it would on success.
        close();
        err() << "The monitor \"" << monitor.getName().toAnsiString() << "\" is not on the desktop"
              << std::endl;
        return;
    }
    // The pointer refers into the local list, which lives until open returns.
    open(mode, title, Style::Fullscreen, settings, &*found);
}

void Window::open(VideoMode mode, const String& title, unsigned int style,
                  const ContextSettings& settings, const Monitor* monitor)
{
    // Closing comes before the fullscreen test, so a fullscreen window that is created again gives
    // up its own claim and is not counted as a second one.
    close();

    if (style & Style::Fullscreen)
    {
        if (fullscreenWindow)
        {
            err() << "Creating two fullscreen windows is not allowed, switching to windowed mode"
                  << std::endl;
            // With a monitor the style was Fullscreen alone, and removing it would leave no style,
            // so Default takes its place. Otherwise the caller's remaining flags are kept.
            style = monitor ? static_cast<unsigned int>(Style::Default)
                            : style & ~static_cast<unsigned int>(Style::Fullscreen);
        }
        else
        {
            const std::vector<VideoMode> modes =
                monitor ? monitor->getModes() : VideoMode::getFullscreenModes();
            // The match must be exact, depth included. Both lists are sorted best first, so
            // front() is the deepest, then largest mode.
            if (std::find(modes.begin(), modes.end(), mode) == modes.end())
            {
                err() << "The requested video mode is not available, switching to a valid mode"
                      << std::endl;
                // With no fullscreen mode at all the requested one is kept: the display change
                // then fails with its own message.
                if (!modes.empty())
                    mode = modes.front();
            }
            fullscreenWindow = this;
        }
    }

    // Resizing or a close button brings the title bar with it, whether or not the caller asked for
    // one.
    if (style & (Style::Resize | Style::Close))
        style |= Style::Titlebar;

    priv::WindowMonitor place;
    // The monitor's place is passed on even after the fall back to windowed mode.
    if (monitor)
        place = {monitor->getName(), Rect<int>(monitor->getPosition().x, monitor->getPosition().y,
                                               static_cast<int>(monitor->getSize().x),
                                               static_cast<int>(monitor->getSize().y))};
    // The window must exist first, because the context is created from it.
    m_impl = priv::WindowImpl::create(mode, title, style, settings, monitor ? &place : nullptr);
    m_context = priv::GlContext::create(settings, m_impl.get(), mode.bitsPerPixel);
    initialize();
}

// Wraps a window that exists already: there is no mode to choose, so the desktop's colour depth
// serves for the context, and fullscreen is not claimed.
void Window::create(WindowHandle handle, const ContextSettings& settings)
{
    close();

    m_impl = priv::WindowImpl::create(handle);
    m_context =
        priv::GlContext::create(settings, m_impl.get(), VideoMode::getDesktopMode().bitsPerPixel);
    initialize();
}

void Window::close()
{
    // The context goes before the window it draws into.
    m_context.reset();
    m_impl.reset();

    // Another window's claim must survive the closing of this one.
    if (fullscreenWindow == this)
        fullscreenWindow = nullptr;
}

bool Window::isOpen() const
{
    return m_impl != nullptr;
}

const ContextSettings& Window::getSettings() const
{
    // The function returns a reference, so a closed window needs an object that outlives the call.
    static const ContextSettings empty;
    return m_context ? m_context->getSettings() : empty;
}

bool Window::pollEvent(Event& event)
{
    // The false argument makes popEvent return at once when nothing is queued.
    if (m_impl && m_impl->popEvent(event, false))
        return filterEvent(event);
    return false;
}

bool Window::waitEvent(Event& event)
{
    // Here popEvent waits until an event arrives; on a closed window the call returns false
    // without waiting.
    if (m_impl && m_impl->popEvent(event, true))
        return filterEvent(event);
    return false;
}

Vector2<int> Window::getPosition() const
{
    return m_impl ? m_impl->getPosition() : Vector2<int>();
}

void Window::setPosition(const Vector2<int>& position)
{
    if (m_impl)
        m_impl->setPosition(position);
}

Vector2<unsigned int> Window::getSize() const
{
    // This is the cached size, written by initialize, setSize and filterEvent, not a query to the
    // system.
    return m_size;
}

void Window::setSize(const Vector2<unsigned int>& size)
{
    if (!m_impl)
        return;

    // The limits apply to requests from the program too. The cache and onResize follow at once,
    // without waiting for a SizeChanged event.
    const Vector2<unsigned int> limited = m_impl->limitSize(size);
    m_impl->setSize(limited);
    m_size = limited;
    onResize();
}

void Window::setTitle(const String& title)
{
    if (m_impl)
        m_impl->setTitle(title);
}

void Window::setIcon(unsigned int width, unsigned int height, const unsigned char* pixels)
{
    if (m_impl)
        m_impl->setIcon(width, height, pixels);
}

void Window::setVisible(bool visible)
{
    if (m_impl)
        m_impl->setVisible(visible);
}

void Window::setMouseCursorVisible(bool visible)
{
    if (m_impl)
        m_impl->setMouseCursorVisible(visible);
}

void Window::setMouseCursor(const Cursor& cursor)
{
    if (!m_impl)
        return;
    if (cursor.getSystemHandle())
        m_impl->setMouseCursor(cursor.getSystemHandle());
    else
        err() << "Failed to set the mouse cursor (the cursor holds none)" << std::endl;
}

void Window::minimize()
{
    if (m_impl)
        m_impl->setSizeState(priv::WindowImpl::Minimized);
}

void Window::maximize()
{
    if (m_impl)
        m_impl->setSizeState(priv::WindowImpl::Maximized);
}

void Window::restore()
{
    if (m_impl)
        m_impl->setSizeState(priv::WindowImpl::Normal);
}

bool Window::isMinimized() const
{
    return m_impl && m_impl->getSizeState() == priv::WindowImpl::Minimized;
}

bool Window::isMaximized() const
{
    return m_impl && m_impl->getSizeState() == priv::WindowImpl::Maximized;
}

void Window::setMinimumSize(const Vector2<unsigned int>& size)
{
    // The limit is stored before limitSize runs, so the check already uses it. A window of 800 x
    // 600 given a minimum of 1000 x 500 becomes 1000 x 600; one that fits is not resized.
    if (m_impl && m_impl->setSizeLimit(size, false) && m_impl->limitSize(m_size) != m_size)
        setSize(m_size);
}

void Window::setMaximumSize(const Vector2<unsigned int>& size)
{
    if (m_impl && m_impl->setSizeLimit(size, true) && m_impl->limitSize(m_size) != m_size)
        setSize(m_size);
}

void Window::setBorderlessFullscreen(bool enabled)
{
    if (m_impl)
        m_impl->setBorderlessFullscreen(enabled);
}

bool Window::isBorderlessFullscreen() const
{
    return m_impl && m_impl->isBorderlessFullscreen();
}

void Window::setAlwaysOnTop(bool onTop)
{
    if (m_impl)
        m_impl->setAlwaysOnTop(onTop);
}

bool Window::isAlwaysOnTop() const
{
    return m_impl && m_impl->isAlwaysOnTop();
}

bool Window::setOpacity(float opacity)
{
    // The range test is negated as a whole so that NaN, which fails every comparison, is refused
    // as well.
    if (!(opacity >= 0.f && opacity <= 1.f))
    {
        err() << "Window opacity must lie between 0 and 1, not " << opacity << std::endl;
        return false;
    }
    if (m_impl)
        return m_impl->setOpacity(opacity);
    err() << "Cannot set the opacity of a closed window" << std::endl;
    return false;
}

void Window::setMouseCursorGrabbed(bool grabbed)
{
    if (m_impl)
        m_impl->setMouseCursorGrabbed(grabbed);
}

bool Window::setRelativeMouseMode(bool enabled)
{
    if (m_impl)
        return m_impl->setRelativeMouseMode(enabled);
    err() << "Cannot change the relative mouse mode of a closed window" << std::endl;
    return false;
}

bool Window::isRelativeMouseMode() const
{
    return m_impl && m_impl->isRelativeMouseMode();
}

void Window::setFileDropEnabled(bool enabled)
{
    if (m_impl)
        m_impl->setFileDropEnabled(enabled);
}

const std::vector<String>& Window::getDroppedFiles() const
{
    // The list stays as it is until the next FilesDropped event is handed out.
    return m_droppedFiles;
}

void Window::setKeyRepeatEnabled(bool enabled)
{
    if (m_impl)
        m_impl->setKeyRepeatEnabled(enabled);
}

void Window::setJoystickThreshold(float threshold)
{
    if (m_impl)
        m_impl->setJoystickThreshold(threshold);
}

void Window::requestFocus()
{
    if (m_impl)
        m_impl->requestFocus();
}

bool Window::hasFocus() const
{
    return m_impl && m_impl->hasFocus();
}

WindowHandle Window::getSystemHandle() const
{
    return m_impl ? m_impl->getSystemHandle() : nullptr;
}

void Window::setVerticalSyncEnabled(bool enabled)
{
    // The context is made active before its setting is changed, and success also proves that
    // m_context is not null.
    if (setActive(true))
        m_context->setVerticalSyncEnabled(enabled);
}

void Window::setFramerateLimit(unsigned int limit)
{
    // A limit of 50 gives an interval of 20 ms; 0 gives Time::Zero, which display takes as no
    // limit.
    m_frameTimeLimit = limit > 0 ? seconds(1.f / static_cast<float>(limit)) : Time::Zero;
}

bool Window::setActive(bool active) const
{
    // A window without a context fails silently; only a refused activation is reported.
    if (!m_context)
        return false;

    if (m_context->setActive(active))
        return true;

    err() << "Failed to activate the window's context" << std::endl;
    return false;
}

float Window::getContentScale() const
{
    return m_impl ? m_impl->getContentScale() : 1.f;
}

const String& Window::getCompositionText() const
{
    static const String empty;
    return m_impl ? m_impl->getCompositionText() : empty;
}

bool Window::setTextCompositionPosition(const Vector2<int>& position)
{
    if (m_impl)
        return m_impl->setTextCompositionPosition(position);
    err() << "Cannot place the text composition of a closed window" << std::endl;
    return false;
}

void Window::display()
{
    if (setActive(true))
        m_context->display();

    // The wait counts from the end of the previous frame, so the whole frame interval is held.
    if (m_frameTimeLimit != Time::Zero)
    {
        // With a 20 ms interval and 5 ms spent since the last restart, this sleeps for 15 ms.
        sleep(m_frameTimeLimit - m_clock.getElapsedTime());
        m_clock.restart();
    }
}

void Window::onCreate()
{
}

void Window::onResize()
{
}

bool Window::filterEvent(const Event& event)
{
    // The paths are taken when the event is delivered, so getDroppedFiles matches the event the
    // caller is handling. Both callers have just popped from m_impl, so it is not null.
    if (event.kind == Event::FilesDropped)
        m_droppedFiles = m_impl->takeDroppedFiles();
    if (event.kind == Event::SizeChanged)
    {
        // The cache is updated first so that onResize can already read the new size.
        m_size = Vector2<unsigned int>(event.size.width, event.size.height);
        onResize();
    }
    return true;
}

void Window::initialize()
{
    // A new window starts from the same settings each time, whatever an earlier window of this
    // object had.
    setVisible(true);
    setMouseCursorVisible(true);
    setVerticalSyncEnabled(false);
    setKeyRepeatEnabled(true);
    setFramerateLimit(0);
    // The real size is read back from the native window, before onCreate can ask for it.
    m_size = m_impl->getSize();
    m_clock.restart();
    setActive(true);
    onCreate();
}

} // namespace zk
