/*
 * Holds the parts of a native window that do not depend on the system: the event queue, the size
 * limits, device polling and plain defaults for optional features. popEvent hands out queued
 * events and polls the sources when none is left. Polling compares each device with its state at
 * the previous poll and queues the differences. Dropped paths and composition texts do not travel
 * inside events; they wait in queues of their own, in the same order as the events they belong to.
 */
#include "WindowImpl.hpp"

#include "GamepadManager.hpp"
#include "JoystickManager.hpp"
#include "SensorManager.hpp"

#include <zk/Err.hpp>
#include <zk/Sleep.hpp>

#include <cmath>
#include <utility>

namespace zk::priv
{

namespace
{

Event joystickConnectEvent(Event::Kind kind, unsigned int index)
{
    Event event;
    event.kind = kind;
    event.joystickConnect.joystickId = index;
    return event;
}

Event joystickMoveEvent(unsigned int index, Joystick::Axis axis, float position)
{
    Event event;
    event.kind = Event::JoystickAxisMoved;
    event.joystickMove = {index, axis, position};
    return event;
}

Event joystickButtonEvent(Event::Kind kind, unsigned int index, unsigned int button)
{
    Event event;
    event.kind = kind;
    event.joystickButton = {index, button};
    return event;
}

} // namespace

WindowImpl::WindowImpl()
{
    // The starting states are recorded so that the first poll reports only later changes; a
    // joystick already attached raises no JoystickAttached event.
    JoystickManager& joysticks = JoystickManager::getInstance();
    joysticks.update();
    for (unsigned int index = 0; index < Joystick::MaxJoysticks; ++index)
        m_joystickStates[index] = joysticks.getState(index);
    if (GamepadManager::isActive())
    {
        GamepadManager& gamepads = GamepadManager::getInstance();
        gamepads.update();
        for (unsigned int index = 0; index < Gamepad::MaxGamepads; ++index)
            m_gamepadStates[index] = gamepads.getState(index);
    }
}

bool WindowImpl::popEvent(Event& event, bool block)
{
    // Sources are polled only once the queue is empty, so events that already wait are delivered
    // first.
    if (m_events.empty())
    {
        pollSources();
        while (block && m_events.empty())
        {
            // The pause keeps the waiting loop from using a whole processor core; an event may be
            // noticed about 10 ms late.
            sleep(milliseconds(10));
            pollSources();
        }
    }

    if (m_events.empty())
        return false;

    event = m_events.front();
    m_events.pop();
    // The range test needs the composition kinds to stay next to each other in Event::Kind. The
    // text changes on delivery, not on queueing, so it fits the event the caller has just
    // received.
    if (event.kind >= Event::CompositionStarted && event.kind <= Event::CompositionEnded)
        takeComposition(event.kind);
    return true;
}

namespace
{

// The size brought within the limits (a component of 0 sets none).
unsigned int limited(unsigned int size, unsigned int minimum, unsigned int maximum)
{
    // A size of 500 with minimum 640 and no maximum gives 640. setSizeLimit refuses a minimum
    // above the maximum, so at most one of the two tests can apply.
    if (minimum != 0 && size < minimum)
        return minimum;
    if (maximum != 0 && size > maximum)
        return maximum;
    return size;
}

bool exceeds(unsigned int minimum, unsigned int maximum)
{
    // A maximum of 0 means no limit, so no minimum can exceed it.
    return maximum != 0 && minimum > maximum;
}

} // namespace

bool WindowImpl::setSizeLimit(const Vector2<unsigned int>& size, bool maximum)
{
    // The new limit is paired with the stored opposite one and checked before anything is written.
    // With a stored minimum of 800 x 600, a maximum of 640 x 0 is refused because 800 exceeds 640,
    // and the old limits stay.
    const Vector2<unsigned int>& minimumSize = maximum ? m_minimumSize : size;
    const Vector2<unsigned int>& maximumSize = maximum ? size : m_maximumSize;
    if (exceeds(minimumSize.x, maximumSize.x) || exceeds(minimumSize.y, maximumSize.y))
    {
        err() << "The window's minimum size (" << minimumSize.x << " x " << minimumSize.y
              << ") cannot exceed its maximum size (" << maximumSize.x << " x " << maximumSize.y
              << ")" << std::endl;
        return false;
    }
    (maximum ? m_maximumSize : m_minimumSize) = size;
    return true;
}

Vector2<unsigned int> WindowImpl::limitSize(const Vector2<unsigned int>& size) const
{
    return Vector2<unsigned int>(limited(size.x, m_minimumSize.x, m_maximumSize.x),
                                 limited(size.y, m_minimumSize.y, m_maximumSize.y));
}

void WindowImpl::setFileDropEnabled(bool)
{
}

std::vector<String> WindowImpl::takeDroppedFiles()
{
    // Each call takes the paths of one drop, the oldest, so it must run once for each FilesDropped
    // event delivered.
    if (m_drops.empty())
        return {};
    std::vector<String> paths = std::move(m_drops.front());
    m_drops.pop();
    return paths;
}

void WindowImpl::pushDrop(std::vector<String> paths, const Vector2<int>& position)
{
    Event event;
    event.kind = Event::FilesDropped;
    // The count has to be read before the paths are moved into the queue below.
    event.drop.count = static_cast<std::uint32_t>(paths.size());
    event.drop.x = position.x;
    event.drop.y = position.y;
    // One entry goes in for each event, which keeps m_drops in step with the event queue.
    m_drops.push(std::move(paths));
    pushEvent(event);
}

// A back-end without these window states keeps its windows as they are.
WindowImpl::SizeState WindowImpl::getSizeState() const
{
    return Normal;
}

void WindowImpl::setSizeState(SizeState)
{
}

void WindowImpl::setBorderlessFullscreen(bool)
{
}

bool WindowImpl::isBorderlessFullscreen() const
{
    return false;
}

void WindowImpl::setAlwaysOnTop(bool)
{
}

bool WindowImpl::isAlwaysOnTop() const
{
    return false;
}

bool WindowImpl::setOpacity(float)
{
    // A back-end that does not override this reports failure, so the caller learns that nothing
    // changed.
    err() << "This window cannot be made translucent" << std::endl;
    return false;
}

void WindowImpl::takeComposition(Event::Kind kind)
{
    if (kind == Event::CompositionUpdated)
    {
        // Each CompositionUpdated event must have been queued through pushComposition: taking the
        // front of an empty queue is undefined.
        m_compositionText = std::move(m_compositionTexts.front());
        m_compositionTexts.pop();
    }
    else
    {
        // Both the start and the end of a composition leave no text behind.
        m_compositionText.clear();
    }
}

const String& WindowImpl::getCompositionText() const
{
    return m_compositionText;
}

bool WindowImpl::setTextCompositionPosition(const Vector2<int>&)
{
    err() << "This window has no input method" << std::endl;
    return false;
}

void WindowImpl::pushComposition(const ComposedText& composed)
{
    Event event;
    event.kind = Event::CompositionUpdated;
    event.composition.length = static_cast<std::uint32_t>(composed.text.getSize());
    event.composition.cursor = composed.cursor;
    // The text is queued together with its event, for takeComposition to pick up on delivery.
    m_compositionTexts.push(composed.text);
    pushEvent(event);
}

void WindowImpl::setMouseCursorGrabbed(bool)
{
}

bool WindowImpl::setRelativeMouseMode(bool)
{
    err() << "This window cannot report raw mouse motion" << std::endl;
    return false;
}

bool WindowImpl::isRelativeMouseMode() const
{
    return false;
}

float WindowImpl::getContentScale() const
{
    return 1.f;
}

void WindowImpl::setJoystickThreshold(float threshold)
{
    m_joystickThreshold = threshold;
}

void WindowImpl::pushEvent(const Event& event)
{
    m_events.push(event);
}

void WindowImpl::pollSources()
{
    // Changes of joysticks, sensors and gamepads are queued ahead of what processEvents adds in
    // the same poll.
    processJoystickEvents();
    processSensorEvents();
    if (GamepadManager::isActive())
        processGamepadEvents();
    processEvents();
}

void WindowImpl::processJoystickEvents()
{
    JoystickManager& joysticks = JoystickManager::getInstance();
    joysticks.update();
    for (unsigned int index = 0; index < Joystick::MaxJoysticks; ++index)
    {
        // This must be a copy, since the stored state is overwritten on the next line.
        const JoystickState previous = m_joystickStates[index];
        m_joystickStates[index] = joysticks.getState(index);
        pushJoystickChanges(index, previous, m_joystickStates[index],
                            joysticks.getCapabilities(index));
    }
}

void WindowImpl::pushJoystickChanges(unsigned int index, const JoystickState& previous,
                                     const JoystickState& current,
                                     const JoystickCapabilities& capabilities)
{
    if (previous.connected != current.connected)
        pushEvent(joystickConnectEvent(
            current.connected ? Event::JoystickAttached : Event::JoystickDetached, index));

    // A detached joystick raises just the one event: buttons held at that moment get no
    // JoystickButtonUp.
    if (!current.connected)
        return;

    for (unsigned int axis = 0; axis < Joystick::MaxAxes; ++axis)
    {
        // Axes the device does not have are left out.
        if (!capabilities.axes[axis])
            continue;
        // The change is measured from the previous poll, not from the last position reported.
        const float difference = current.axes[axis] - previous.axes[axis];
        if (std::fabs(static_cast<double>(difference)) >= static_cast<double>(m_joystickThreshold))
            pushEvent(
                joystickMoveEvent(index, static_cast<Joystick::Axis>(axis), current.axes[axis]));
    }

    // The reported count is capped at the size of the button arrays.
    const unsigned int buttonCount = capabilities.buttonCount < Joystick::MaxButtons
                                         ? capabilities.buttonCount
                                         : Joystick::MaxButtons;
    for (unsigned int button = 0; button < buttonCount; ++button)
        if (previous.buttons[button] != current.buttons[button])
            pushEvent(joystickButtonEvent(current.buttons[button] ? Event::JoystickButtonDown
                                                                  : Event::JoystickButtonUp,
                                          index, button));
}

void WindowImpl::processGamepadEvents()
{
    GamepadManager& gamepads = GamepadManager::getInstance();
    gamepads.update();
    for (unsigned int index = 0; index < Gamepad::MaxGamepads; ++index)
    {
        const GamepadState& current = gamepads.getState(index);
        // The comparison must come before the store: previous is passed by reference, and storing
        // first would make both states equal and hide every change.
        pushGamepadChanges(index, m_gamepadStates[index], current);
        m_gamepadStates[index] = current;
    }
}

void WindowImpl::pushGamepadChanges(unsigned int index, const GamepadState& previous,
                                    const GamepadState& current)
{
    // One Event serves for all the pushes. The queue keeps a copy, and the kind and its matching
    // member are set again before each push.
    Event event;
    if (previous.connected != current.connected)
    {
        event.kind = current.connected ? Event::GamepadConnected : Event::GamepadDisconnected;
        event.gamepadConnect.gamepadId = index;
        pushEvent(event);
    }

    if (!current.connected)
        return;

    // The threshold is shared with the joysticks and scaled down for gamepad axes: a setting of 5
    // becomes 0.05 here.
    const double threshold = static_cast<double>(m_joystickThreshold) / 100.0;
    for (int axis = 0; axis < Gamepad::AxisCount; ++axis)
    {
        const float difference = current.axes[axis] - previous.axes[axis];
        // The test for zero keeps an axis at rest silent even with a threshold of 0.
        if (difference == 0.f || std::fabs(static_cast<double>(difference)) < threshold)
            continue;
        event.kind = Event::GamepadAxisMoved;
        event.gamepadMove = {index, static_cast<Gamepad::Axis>(axis), current.axes[axis]};
        pushEvent(event);
    }

    for (int button = 0; button < Gamepad::ButtonCount; ++button)
    {
        if (previous.buttons[button] == current.buttons[button])
            continue;
        event.kind = current.buttons[button] ? Event::GamepadButtonDown : Event::GamepadButtonUp;
        event.gamepadButton = {index, static_cast<Gamepad::Button>(button)};
        pushEvent(event);
    }
}

void WindowImpl::processSensorEvents()
{
    SensorManager& sensors = SensorManager::getInstance();
    sensors.update();
    for (int type = 0; type < Sensor::Count; ++type)
    {
        const Sensor::Type sensor = static_cast<Sensor::Type>(type);
        // A disabled sensor keeps its old stored value, so after it is enabled again the first
        // comparison is with the reading from before.
        if (!sensors.isEnabled(sensor))
            continue;
        const Vector3f previous = m_sensorValues[type];
        m_sensorValues[type] = sensors.getValue(sensor);
        pushSensorChange(sensor, previous, m_sensorValues[type]);
    }
}

void WindowImpl::pushSensorChange(Sensor::Type type, const Vector3f& previous,
                                  const Vector3f& current)
{
    // There is no threshold here: any difference between two readings raises an event.
    if (previous == current)
        return;

    Event event;
    event.kind = Event::SensorReading;
    event.sensor = {type, current.x, current.y, current.z};
    pushEvent(event);
}

} // namespace zk::priv
