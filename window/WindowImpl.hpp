#pragma once

#include <zk/priv/InternalApi.hpp>

#include "GamepadState.hpp"
#include "JoystickState.hpp"
#include "TextComposition.hpp"

#include <zk/Cursor.hpp>
#include <zk/Event.hpp>
#include <zk/Joystick.hpp>
#include <zk/NonCopyable.hpp>
#include <zk/Rect.hpp>
#include <zk/Sensor.hpp>
#include <zk/String.hpp>
#include <zk/Vector2.hpp>
#include <zk/Vector3.hpp>
#include <zk/VideoMode.hpp>
#include <zk/Window.hpp>

#include <zk/String.hpp>

#include <memory>
#include <queue>
#include <vector>

namespace zk
{
struct ContextSettings;
} // namespace zk

namespace zk::priv
{

// The monitor a window is made on: the display device whose mode a fullscreen window changes,
// and its place on the virtual screen.
struct WindowMonitor
{
    String device;
    Rect<int> bounds;
};

// The platform window behind a Window: its event queue, the operations a back-end provides,
// and the joystick and sensor events that no system message announces, found by comparing
// snapshots each time the queue runs dry. Used by one thread at a time.
class ZK_WINDOW_INTERNAL WindowImpl : NonCopyable
{
public:
    // A new window of the platform's back-end; on the monitor when one is given (centred on it,
    // or covering it in fullscreen), else on the primary one.
    static std::unique_ptr<WindowImpl> create(VideoMode mode, const String& title,
                                              unsigned int style, const ContextSettings& settings,
                                              const WindowMonitor* monitor = nullptr);

    // The platform's back-end over a window the application made.
    static std::unique_ptr<WindowImpl> create(WindowHandle handle);

    virtual ~WindowImpl() = default;

    // The native window, which the OpenGL context draws into.
    virtual WindowHandle getSystemHandle() const = 0;
    virtual Vector2<int> getPosition() const = 0;
    virtual void setPosition(const Vector2<int>& position) = 0;

    // The size of the drawable (client) area.
    virtual Vector2<unsigned int> getSize() const = 0;
    virtual void setSize(const Vector2<unsigned int>& size) = 0;
    virtual void setTitle(const String& title) = 0;

    // Sets the icon from width x height 32-bit RGBA pixels.
    virtual void setIcon(unsigned int width, unsigned int height, const unsigned char* pixels) = 0;
    virtual void setVisible(bool visible) = 0;
    virtual void setMouseCursorVisible(bool visible) = 0;

    // The cursor shown over the drawable area while the cursor is visible; not owned.
    virtual void setMouseCursor(CursorHandle cursor) = 0;

    // Whether auto-repeated key presses produce events.
    virtual void setKeyRepeatEnabled(bool enabled) = 0;

    // Whether the window is minimised, maximised or neither.
    enum SizeState
    {
        Normal,
        Minimized,
        Maximized
    };
    virtual SizeState getSizeState() const;
    virtual void setSizeState(SizeState state);

    // Sets the smallest (or, with `maximum`, largest) drawable area; 0 in a component for no
    // limit. Refuses, with a message and false, a minimum above the maximum.
    bool setSizeLimit(const Vector2<unsigned int>& size, bool maximum);

    // The size brought within the limits.
    Vector2<unsigned int> limitSize(const Vector2<unsigned int>& size) const;
    const Vector2<unsigned int>& getMinimumSize() const { return m_minimumSize; }
    const Vector2<unsigned int>& getMaximumSize() const { return m_maximumSize; }

    // Frameless over the whole monitor, without a mode change.
    virtual void setBorderlessFullscreen(bool enabled);
    virtual bool isBorderlessFullscreen() const;
    virtual void setAlwaysOnTop(bool onTop);
    virtual bool isAlwaysOnTop() const;

    // The whole window's opacity, 0 to 1 (checked by the caller).
    virtual bool setOpacity(float opacity);

    // Accepts files dropped from the shell; a back-end without drops ignores it.
    virtual void setFileDropEnabled(bool enabled);

    // The paths of the oldest FilesDropped event not yet taken, in the order they came.
    std::vector<String> takeDroppedFiles();

    // Confines the cursor to the drawable area while the window has the focus; a back-end
    // without confinement ignores it.
    virtual void setMouseCursorGrabbed(bool grabbed);

    // Hides and confines the cursor while the window has the focus and reports raw mouse
    // motion; false (with a message) when the back-end cannot.
    virtual bool setRelativeMouseMode(bool enabled);
    virtual bool isRelativeMouseMode() const;
    // The content scale: the window's DPI over 96; 1 for a back-end that cannot tell.
    virtual float getContentScale() const;

    // The text of the last CompositionUpdated event taken; empty once CompositionStarted or
    // CompositionEnded is taken.
    const String& getCompositionText() const;

    // Places the input method's windows at the point of the drawable area; false (with a
    // message) when the back-end cannot.
    virtual bool setTextCompositionPosition(const Vector2<int>& position);
    virtual void requestFocus() = 0;
    virtual bool hasFocus() const = 0;

    // Takes the oldest event out of the queue into `event` and returns true. When the queue is
    // empty the joysticks, the sensors, the gamepads (once Gamepad is in use) and the native
    // messages are polled, in that order; if
    // `block` is set that repeats every 10 ms until an event arrives. Without `block`, false
    // when nothing arrived (`event` is then left as it was).
    bool popEvent(Event& event, bool block);

    // The smallest axis change that produces an event, from the next joystick poll on.
    void setJoystickThreshold(float threshold);

protected:
    // Takes the snapshot of the joysticks connected now, which therefore produce no event.
    WindowImpl();

    // Appends a copy of the event at the back of the queue.
    void pushEvent(const Event& event);

    // Appends a CompositionUpdated event of the text's length and cursor, keeping the text for
    // getCompositionText once the event is taken.
    void pushComposition(const ComposedText& composed);

    // Handles the platform's pending messages, pushing their events before it returns; must
    // not block.
    virtual void processEvents() = 0;

    // Pushes the events that tell how joystick `index` went from `previous` to `current`:
    // the connection change, then the present axes that moved by the threshold or more, then
    // the buttons that changed. Nothing but the connection change for a joystick now
    // disconnected.
    void pushJoystickChanges(unsigned int index, const JoystickState& previous,
                             const JoystickState& current,
                             const JoystickCapabilities& capabilities);

    // Pushes the events that tell how pad `index` went from `previous` to `current`: the
    // connection change, then the axes that moved by the threshold (the joystick threshold
    // over 100) or more, then the buttons that changed. Nothing but the connection change for a
    // pad now disconnected.
    void pushGamepadChanges(unsigned int index, const GamepadState& previous,
                            const GamepadState& current);

    // Pushes a FilesDropped event at the position, its paths kept for takeDroppedFiles.
    void pushDrop(std::vector<String> paths, const Vector2<int>& position);

    // Pushes a reading of the sensor when any component of its value changed (a NaN component
    // always counts as changed).
    void pushSensorChange(Sensor::Type type, const Vector3f& previous, const Vector3f& current);

private:
    void processJoystickEvents();
    void processSensorEvents();
    void processGamepadEvents();
    void pollSources();
    void takeComposition(Event::Kind kind);

    std::queue<Event> m_events;
    std::queue<std::vector<String>> m_drops; // the paths of the FilesDropped events queued
    JoystickState m_joystickStates[Joystick::MaxJoysticks];
    Vector3f m_sensorValues[Sensor::Count];
    GamepadState m_gamepadStates[Gamepad::MaxGamepads];
    float m_joystickThreshold = 0.1f;
    Vector2<unsigned int> m_minimumSize;   // 0: no limit
    Vector2<unsigned int> m_maximumSize;   // 0: no limit
    std::queue<String> m_compositionTexts; // of the queued CompositionUpdated events
    String m_compositionText;
};

} // namespace zk::priv
