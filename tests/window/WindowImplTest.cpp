/*
 * Tests the part of a window that does not depend on the platform: its event queue, joystick
 * polling, sensor comparison and composition text. A test sets up fake joysticks, builds a
 * ScriptedWindow, changes a device's reading and pops events; a pop that finds the queue empty
 * makes the base class poll, which reaches processEvents and pushes the next batch of the script.
 * drain gathers what a poll brought as Summary values, which the tests compare with lists built by
 * small helpers. Set-up order matters: a joystick connected before the window is built belongs to
 * its starting state and gives no event.
 */
#include "window/WindowImpl.hpp"

#include "FakeJoysticks.hpp"
#include "support/KernelCallCounter.hpp"
#include "support/StderrCapture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using zk::Event;
using zk::Joystick;
using zk::priv::JoystickCapabilities;
using zk::priv::JoystickState;
using zk::test::FakeDevice;
using zk::test::FakeJoysticks;

namespace
{

// A window back-end without a native window: each poll of its messages pushes the next batch
// of a script, then, if asked, a CloseRequested event that marks the end of the poll.
class ScriptedWindow : public zk::priv::WindowImpl
{
public:
    // Batch i is pushed by the poll that finds polls equal to i; later polls add nothing from the
    // script.
    std::vector<std::vector<Event>> script;
    // drain sets this and does not reset it, so after a first drain even an idle poll yields one
    // event, the mark.
    bool marksPolls = false;
    // Both the index of the next batch and the number of finished polls, which tests read to learn
    // whether a pop had to poll.
    int polls = 0;

    using WindowImpl::pushComposition;
    using WindowImpl::pushEvent;
    using WindowImpl::pushJoystickChanges;
    using WindowImpl::pushSensorChange;

    // The overrides from here to hasFocus do nothing or return empty values, so no test here needs
    // a native window.
    HWND getSystemHandle() const override { return nullptr; }
    zk::Vector2<int> getPosition() const override { return {}; }
    void setPosition(const zk::Vector2<int>&) override {}
    zk::Vector2<unsigned int> getSize() const override { return {}; }
    void setSize(const zk::Vector2<unsigned int>&) override {}
    void setTitle(const zk::String&) override {}
    void setIcon(unsigned int, unsigned int, const unsigned char*) override {}
    void setVisible(bool) override {}
    void setMouseCursorVisible(bool) override {}
    void setMouseCursor(zk::CursorHandle) override {}
    void setKeyRepeatEnabled(bool) override {}
    void requestFocus() override {}
    bool hasFocus() const override { return false; }

protected:
    // Counts the poll last, so the batch index is the number of polls finished before this one:
    // the fourth call sees polls at 3 and pushes script[3].
    void processEvents() override
    {
        if (static_cast<std::size_t>(polls) < script.size())
            for (const Event& event : script[static_cast<std::size_t>(polls)])
                pushEvent(event);
        // The mark must come after the batch, because drain stops at the first one. It relies on a
        // default-constructed Event having the kind CloseRequested.
        if (marksPolls)
            pushEvent(Event());
        ++polls;
    }
};

// The code point doubles as a label, so a test can tell which of several queued events it has been
// given.
Event textEvent(std::uint32_t codePoint)
{
    Event event;
    event.kind = Event::TextInput;
    event.text.codePoint = codePoint;
    return event;
}

// What an event says, in a form that tests compare and print.
struct Summary
{
    int kind;
    unsigned int id;   // joystick, or the code point of a text event
    unsigned int item; // button or axis
    // Stays 0 for kinds without a position, as item does where it has no meaning, so that equality
    // can compare all fields.
    float position;

    // Positions are compared exactly, so an expected value must be the very float that the window
    // reports. A NaN position would not even equal itself.
    bool operator==(const Summary& other) const
    {
        return kind == other.kind && id == other.id && item == other.item &&
               position == other.position;
    }
};

// GoogleTest finds this operator by argument-dependent lookup and uses it to print both lists when
// a comparison fails.
std::ostream& operator<<(std::ostream& out, const Summary& s)
{
    return out << "{kind " << s.kind << ", " << s.id << ", " << s.item << ", " << s.position << "}";
}

// Reads only the members that belong to the event's kind. Kinds without a case here, such as
// sensor readings, are reduced to the kind alone, so tests that need their values pop the event
// themselves.
Summary summarise(const Event& event)
{
    switch (event.kind)
    {
    case Event::TextInput:
        return {event.kind, event.text.codePoint, 0, 0.f};
    case Event::JoystickAttached:
    case Event::JoystickDetached:
        return {event.kind, event.joystickConnect.joystickId, 0, 0.f};
    case Event::JoystickButtonDown:
    case Event::JoystickButtonUp:
        return {event.kind, event.joystickButton.joystickId, event.joystickButton.button, 0.f};
    case Event::JoystickAxisMoved:
        return {event.kind, event.joystickMove.joystickId,
                static_cast<unsigned int>(event.joystickMove.axis), event.joystickMove.position};
    default:
        return {event.kind, 0, 0, 0.f};
    }
}

// Everything one poll brings (the queue being empty before): pops up to the poll's end mark.
std::vector<Summary> drain(ScriptedWindow& window)
{
    // Events pushed by hand before the call are returned first; the emptied queue then causes the
    // one marked poll.
    window.marksPolls = true;
    std::vector<Summary> events;
    Event event;
    // The mark is popped but not stored, which leaves the queue empty for the next drain.
    while (window.popEvent(event, false) && event.kind != Event::CloseRequested)
        events.push_back(summarise(event));
    return events;
}

// This and the next four helpers build expected values, with 0 in the same unused fields as
// summarise.
Summary attached(unsigned int joystick)
{
    return {Event::JoystickAttached, joystick, 0, 0.f};
}
Summary detached(unsigned int joystick)
{
    return {Event::JoystickDetached, joystick, 0, 0.f};
}
Summary moved(unsigned int joystick, Joystick::Axis axis, float position)
{
    return {Event::JoystickAxisMoved, joystick, static_cast<unsigned int>(axis), position};
}
Summary pressed(unsigned int joystick, unsigned int button)
{
    return {Event::JoystickButtonDown, joystick, button, 0.f};
}
Summary released(unsigned int joystick, unsigned int button)
{
    return {Event::JoystickButtonUp, joystick, button, 0.f};
}

using Events = std::vector<Summary>;

// Equal values, or two NaNs.
bool same(float a, float b)
{
    // The second half is needed because NaN == NaN is false.
    return a == b || (std::isnan(a) && std::isnan(b));
}

} // namespace

// The event gets recognisable contents first, so a popEvent that cleared its argument before
// finding the queue empty would be caught.
TEST(WindowImpl, ReturnsFalseAndLeavesTheEventAloneWhenNothingHappened)
{
    ScriptedWindow window;
    Event event;
    event.kind = Event::MouseMotion;
    event.mouseMove = {5, 7};
    EXPECT_FALSE(window.popEvent(event, false));
    EXPECT_EQ(window.polls, 1);
    EXPECT_EQ(event.kind, Event::MouseMotion);
    EXPECT_EQ(event.mouseMove.x, 5);
    EXPECT_EQ(event.mouseMove.y, 7);
}

TEST(WindowImpl, AnEmptyPollReadsTheClockOnce)
{
    FakeJoysticks fake;
    ScriptedWindow window;
    KernelCallCounter<decltype(&QueryPerformanceCounter)> clockReads("QueryPerformanceCounter",
                                                                     L"zelk-system.dll");
    // Without a working counter the counts below would prove nothing, so the test stops here.
    ASSERT_TRUE(clockReads.isActive());

    Event event;
    for (int poll = 1; poll <= 3; ++poll)
    {
        EXPECT_FALSE(window.popEvent(event, false));
        // The count is cumulative: 1, 2 and 3 reads after the three polls.
        EXPECT_EQ(clockReads.count(), poll);
    }
    EXPECT_EQ(window.polls, 3);
}

TEST(WindowImpl, HandsOutQueuedEventsInArrivalOrderBeforePollingAgain)
{
    ScriptedWindow window;
    window.pushEvent(textEvent('a'));
    window.pushEvent(textEvent('b'));
    window.pushEvent(textEvent('c'));
    window.script = {{textEvent('d')}};

    Event event;
    for (std::uint32_t expected : {'a', 'b', 'c'})
    {
        ASSERT_TRUE(window.popEvent(event, false));
        EXPECT_EQ(event.kind, Event::TextInput);
        EXPECT_EQ(event.text.codePoint, expected);
    }
    // Three pops and still no poll: queued events are used up first.
    EXPECT_EQ(window.polls, 0);

    // The fourth pop finds the queue empty and polls.
    ASSERT_TRUE(window.popEvent(event, false));
    EXPECT_EQ(event.text.codePoint, static_cast<std::uint32_t>('d'));
    EXPECT_EQ(window.polls, 1);
}

// The number is large so that a queue of fixed capacity, or one that drops old events, would fail.
// ASSERT ends the test at the first wrong event instead of printing thousands of failures.
TEST(WindowImpl, KeepsEveryQueuedEvent)
{
    ScriptedWindow window;
    for (std::uint32_t i = 0; i < 100000; ++i)
        window.pushEvent(textEvent(i));
    Event event;
    for (std::uint32_t i = 0; i < 100000; ++i)
    {
        ASSERT_TRUE(window.popEvent(event, false));
        ASSERT_EQ(event.text.codePoint, i);
    }
    EXPECT_FALSE(window.popEvent(event, false));
}

TEST(WindowImpl, BlockingPopPollsUntilAnEventArrives)
{
    ScriptedWindow window;
    // Three empty batches make the blocking pop go round again; the fourth ends the wait, hence 4
    // polls.
    window.script = {{}, {}, {}, {textEvent('x'), textEvent('y')}};
    Event event;
    ASSERT_TRUE(window.popEvent(event, true));
    EXPECT_EQ(event.text.codePoint, static_cast<std::uint32_t>('x'));
    EXPECT_EQ(window.polls, 4);

    // What the same poll brought is handed out without polling again.
    ASSERT_TRUE(window.popEvent(event, true));
    EXPECT_EQ(event.text.codePoint, static_cast<std::uint32_t>('y'));
    EXPECT_EQ(window.polls, 4);
}

TEST(WindowImpl, PollsJoysticksThenSensorsThenNativeMessages)
{
    FakeJoysticks fake;
    StderrCapture quiet;
    ScriptedWindow window;
    fake.plugIn(6);
    fake.refreshConnections();
    window.script = {{textEvent('n')}};
    // Sensors bring no events here, so the visible order is the joystick's attachment, then the
    // native message.
    EXPECT_EQ(drain(window), (Events{attached(6), {Event::TextInput, 'n', 0, 0.f}}));
}

// The window takes its first snapshots when it is built. Buttons 0 and 1 and X at 90 are already
// in them, so the first poll finds no difference.
TEST(WindowImpl, ReportsNoEventForJoysticksConnectedBeforeTheWindow)
{
    FakeJoysticks fake;
    fake.plugIn(0).reading.dwButtons = 0x3;
    fake[0].reading.dwXpos = FakeJoysticks::raw(90.f);
    fake.refreshConnections();
    StderrCapture quiet;
    ScriptedWindow window;
    EXPECT_EQ(drain(window), Events{});
}

// A new joystick is compared with a neutral state, so whatever is off centre or held down when it
// appears is reported along with the attachment.
TEST(WindowImpl, ReportsAJoystickPluggedInWithItsAxesAndButtons)
{
    FakeJoysticks fake;
    StderrCapture quiet;
    ScriptedWindow window;

    FakeDevice& device = fake.plugIn(2);
    JOYINFOEX& r = device.reading;
    r.dwXpos = FakeJoysticks::raw(50.f);
    r.dwYpos = FakeJoysticks::raw(0.f);
    r.dwZpos = FakeJoysticks::raw(-0.1f);
    r.dwRpos = FakeJoysticks::raw(0.05f);
    r.dwUpos = FakeJoysticks::raw(80.f); // the device has no U axis
    r.dwPOV = 9000;                      // PovX 100, PovY about 0
    r.dwButtons = 0x12;                  // buttons 1 and 4; the device has 4
    fake.refreshConnections();

    // Attachment comes first, then axes, then buttons. Y at 0, R at 0.05 and PovY at about 0 stay
    // below the default threshold of 0.1; U is absent, and button 4 lies beyond the device's
    // buttons 0 to 3.
    EXPECT_EQ(drain(window),
              (Events{attached(2), moved(2, Joystick::X, 50.f), moved(2, Joystick::Z, -0.1f),
                      moved(2, Joystick::PovX, 100.f), pressed(2, 1)}));
}

TEST(WindowImpl, ReportsAxisChangesOfAtLeastTheThreshold)
{
    FakeJoysticks fake;
    FakeDevice& device = fake.plugIn(0);
    fake.refreshConnections();
    StderrCapture quiet;
    ScriptedWindow window;

    struct Case
    {
        float x; // the new position
        bool reported;
    };
    // Each row starts from the position of the row before, since the snapshot moves on at every
    // poll, reported or not. From 0.2 to 0 is a change of 0.2 and counts; from 0 to -0.05 does
    // not.
    const Case cases[] = {
        {0.1f, true},   // a change equal to the threshold counts
        {0.15f, false}, // 0.05 ...
        {0.2f, false},  // ... and 0.05 again: each poll compares with the one before
        {0.f, true},    {-0.05f, false}, {-50.f, true}, {50.f, true},
    };
    for (const Case& c : cases)
    {
        device.reading.dwXpos = FakeJoysticks::raw(c.x);
        const Events expected = c.reported ? Events{moved(0, Joystick::X, c.x)} : Events{};
        EXPECT_EQ(drain(window), expected) << "to " << c.x;
    }
}

TEST(WindowImpl, AppliesANewThresholdFromTheNextPoll)
{
    FakeJoysticks fake;
    FakeDevice& device = fake.plugIn(1);
    fake.refreshConnections();
    StderrCapture quiet;
    ScriptedWindow window;

    window.setJoystickThreshold(10.f);
    // From 0 to 9.95 stays under the threshold of 10; the next move, from 9.95 to 19.95, reaches
    // it.
    device.reading.dwYpos = FakeJoysticks::raw(9.95f);
    EXPECT_EQ(drain(window), Events{});
    device.reading.dwYpos = FakeJoysticks::raw(19.95f);
    EXPECT_EQ(drain(window), Events{moved(1, Joystick::Y, 19.95f)});

    // A threshold of 0 reports every present axis on every poll, changed or not.
    window.setJoystickThreshold(0.f);
    EXPECT_EQ(drain(window),
              (Events{moved(1, Joystick::X, 0.f), moved(1, Joystick::Y, 19.95f),
                      moved(1, Joystick::Z, 0.f), moved(1, Joystick::R, 0.f),
                      moved(1, Joystick::PovX, 0.f), moved(1, Joystick::PovY, 0.f)}));
}

// Neither the four held buttons nor the axis at 70 produce release or motion events, so whoever
// reads the events must take a detachment as the end of all input from that joystick.
TEST(WindowImpl, ReportsOnlyTheDetachmentOfAnUnpluggedJoystick)
{
    FakeJoysticks fake;
    FakeDevice& device = fake.plugIn(5);
    device.reading.dwButtons = 0xF;
    device.reading.dwXpos = FakeJoysticks::raw(70.f);
    fake.refreshConnections();
    StderrCapture quiet;
    ScriptedWindow window;

    // No refreshConnections follows: the poll itself notices that a known device has gone.
    device.connected = false;
    EXPECT_EQ(drain(window), Events{detached(5)});
    // The detachment is reported once, not on every poll while the device is away.
    EXPECT_EQ(drain(window), Events{});
}

TEST(WindowImpl, ReportsButtonChangesBetweenPolls)
{
    FakeJoysticks fake;
    // With 32 buttons the top bit of the mask, button 31, is a real button.
    FakeDevice& device = fake.plugIn(3, 32);
    fake.refreshConnections();
    StderrCapture quiet;
    ScriptedWindow window;

    device.reading.dwButtons = 0x80000001;
    EXPECT_EQ(drain(window), (Events{pressed(3, 0), pressed(3, 31)}));
    // Only bit 0 changes, so button 31, still held, is not reported again.
    device.reading.dwButtons = 0x80000000;
    EXPECT_EQ(drain(window), (Events{released(3, 0)}));

    // Pressed and released again between two polls: nothing to see.
    EXPECT_EQ(drain(window), Events{});
}

// Joystick 7 is plugged in first, yet joystick 1 comes first, and the events of one joystick stay
// together.
TEST(WindowImpl, HandlesJoysticksInIndexOrder)
{
    FakeJoysticks fake;
    StderrCapture quiet;
    ScriptedWindow window;
    fake.plugIn(7).reading.dwButtons = 0x1;
    fake.plugIn(1).reading.dwButtons = 0x1;
    fake.refreshConnections();
    EXPECT_EQ(drain(window), (Events{attached(1), pressed(1, 0), attached(7), pressed(7, 0)}));
}

TEST(WindowImpl, GivesEachWindowItsOwnSnapshots)
{
    FakeJoysticks fake;
    FakeDevice& device = fake.plugIn(0);
    fake.refreshConnections();
    StderrCapture quiet;
    ScriptedWindow first;
    ScriptedWindow second;

    device.reading.dwButtons = 0x1;
    // Draining the first window must not use up the change for the second, which compares with its
    // own snapshot.
    EXPECT_EQ(drain(first), Events{pressed(0, 0)});
    EXPECT_EQ(drain(second), Events{pressed(0, 0)});
    EXPECT_EQ(drain(first), Events{});
    EXPECT_EQ(drain(second), Events{});
}

// Calls pushJoystickChanges directly with two states, so exact floats can be compared without
// passing through a device's raw integer reading.
TEST(WindowImpl, ComparesTheSinglePrecisionDifferenceWithTheThreshold)
{
    ScriptedWindow window;
    JoystickCapabilities capabilities;
    // Only X is marked as present, so no other axis can add events.
    capabilities.axes[Joystick::X] = true;
    JoystickState before;
    before.connected = true;
    JoystickState after = before;

    struct Case
    {
        float from;
        float to;
        bool reported;
    };
    // The comparison is inclusive: from -0.05 to 0.05 is exactly 0.1f and is reported. A
    // difference with NaN is NaN, which is not at least anything, so that row gives no event.
    const Case cases[] = {
        {0.f, 0.1f, true},
        {0.3f, 0.4f, false}, // 0.4f - 0.3f is a little less than 0.1f
        {-0.05f, 0.05f, true},
        {100.f, -100.f, true},
        {std::numeric_limits<float>::quiet_NaN(), 1.f, false},
    };
    for (const Case& c : cases)
    {
        before.axes[Joystick::X] = c.from;
        after.axes[Joystick::X] = c.to;
        window.pushJoystickChanges(0, before, after, capabilities);
        const Events expected = c.reported ? Events{moved(0, Joystick::X, c.to)} : Events{};
        EXPECT_EQ(drain(window), expected) << c.from << " to " << c.to;
    }
}

TEST(WindowImpl, ReportsSensorValuesThatChanged)
{
    ScriptedWindow window;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        zk::Vector3f previous;
        zk::Vector3f current;
        bool reported;
    };
    // Any component that differs by != counts, without a threshold. That is why -0 against 0 is no
    // change while NaN against NaN is one.
    const Case cases[] = {
        {{0.f, 0.f, 0.f}, {0.f, 0.f, 0.f}, false},
        {{1.f, 2.f, 3.f}, {1.f, 2.f, 3.f}, false},
        {{1.f, 2.f, 3.f}, {1.f, 2.f, 3.5f}, true},
        {{1.f, 2.f, 3.f}, {-1.f, 2.f, 3.f}, true},
        {{0.f, 0.f, 0.f}, {-0.f, 0.f, 0.f}, false},
        {{nan, 0.f, 0.f}, {nan, 0.f, 0.f}, true}, // NaN never equals itself
    };
    for (const Case& c : cases)
    {
        window.pushSensorChange(zk::Sensor::Gyroscope, c.previous, c.current);
        Event event;
        // Preset to another kind, so the check for SensorReading shows that popEvent really filled
        // the event.
        event.kind = Event::CloseRequested;
        const bool got = window.popEvent(event, false);
        EXPECT_EQ(got, c.reported) << c.current.x << ", " << c.current.y << ", " << c.current.z;
        if (got)
        {
            EXPECT_EQ(event.kind, Event::SensorReading);
            EXPECT_EQ(event.sensor.type, zk::Sensor::Gyroscope);
            EXPECT_TRUE(same(event.sensor.x, c.current.x));
            EXPECT_TRUE(same(event.sensor.y, c.current.y));
            EXPECT_TRUE(same(event.sensor.z, c.current.z));
        }
    }
}

TEST(WindowImpl, ProducesNoSensorEventsOnThisPlatform)
{
    ScriptedWindow window;
    for (int type = 0; type < zk::Sensor::Count; ++type)
    {
        // Captures what setEnabled may print for a sensor type.
        StderrCapture quiet;
        zk::Sensor::setEnabled(static_cast<zk::Sensor::Type>(type), true);
    }
    for (int poll = 0; poll < 3; ++poll)
        EXPECT_EQ(drain(window), Events{});
    EXPECT_EQ(window.polls, 3);
}

// The event carries only the text's length and the cursor; the text itself is read from the
// window. It must therefore change when an update is popped, not when it is pushed, or the first
// update would already show "kan".
TEST(WindowImpl, EachCompositionUpdateBringsItsOwnTextWhenTaken)
{
    ScriptedWindow window;
    Event started;
    started.kind = Event::CompositionStarted;
    Event ended;
    ended.kind = Event::CompositionEnded;
    window.pushEvent(started);
    window.pushComposition({zk::String("ka"), 2});
    window.pushEvent(textEvent('x'));
    window.pushComposition({zk::String("kan"), 1});
    window.pushEvent(ended);

    Event event;
    ASSERT_TRUE(window.popEvent(event, false));
    EXPECT_EQ(event.kind, Event::CompositionStarted);
    EXPECT_TRUE(window.getCompositionText().isEmpty());

    // The text stays that of the last update taken, whatever follows in the queue.
    ASSERT_TRUE(window.popEvent(event, false));
    EXPECT_EQ(event.kind, Event::CompositionUpdated);
    EXPECT_EQ(event.composition.length, 2u);
    EXPECT_EQ(event.composition.cursor, 2u);
    EXPECT_EQ(window.getCompositionText(), zk::String("ka"));
    ASSERT_TRUE(window.popEvent(event, false));
    EXPECT_EQ(event.kind, Event::TextInput);
    EXPECT_EQ(window.getCompositionText(), zk::String("ka"));

    ASSERT_TRUE(window.popEvent(event, false));
    EXPECT_EQ(event.composition.length, 3u);
    EXPECT_EQ(event.composition.cursor, 1u);
    EXPECT_EQ(window.getCompositionText(), zk::String("kan"));

    ASSERT_TRUE(window.popEvent(event, false));
    EXPECT_EQ(event.kind, Event::CompositionEnded);
    // Taking the end event clears the text, so a finished composition leaves nothing behind.
    EXPECT_TRUE(window.getCompositionText().isEmpty());
}

// The base class answers for features that a back-end does not override: it prints one line and
// returns false. take also empties the capture, so each check sees only the latest message.
TEST(WindowImpl, ABackEndWithoutAFeatureRefusesIt)
{
    ScriptedWindow window;
    StderrCapture capture;
    EXPECT_FALSE(window.setTextCompositionPosition(zk::Vector2<int>(10, 10)));
    EXPECT_EQ(capture.take(), "This window has no input method\n");
    EXPECT_FALSE(window.setRelativeMouseMode(true));
    EXPECT_EQ(capture.take(), "This window cannot report raw mouse motion\n");
    // The refused request leaves the mode off, and asking for it prints nothing, as the next
    // capture shows.
    EXPECT_FALSE(window.isRelativeMouseMode());
    EXPECT_FALSE(window.setOpacity(0.5f));
    EXPECT_EQ(capture.take(), "This window cannot be made translucent\n");
}
