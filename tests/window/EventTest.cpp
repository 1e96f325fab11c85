/*
 * Pins the numeric values and the memory layout of the event and input types, so that a reordered
 * enumerator or field is noticed. The checks rest on casts, sizes, offsets and type traits, so
 * they need no window and the tests are independent of each other. Two of the checks are static
 * assertions, which stop the build instead of failing a test.
 */
#include <zk/Event.hpp>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <type_traits>

using zk::Event;
using zk::KeyCode;

TEST(Event, KindsHaveTheirFixedValues)
{
    struct Case
    {
        Event::Kind kind;
        int value;
    };
    // The values are written out and not taken from the position in the table, because they are
    // not consecutive: 22 follows 18.
    const Case cases[] = {
        {Event::CloseRequested, 0},
        {Event::SizeChanged, 1},
        {Event::FocusLost, 2},
        {Event::FocusGained, 3},
        {Event::TextInput, 4},
        {Event::KeyDown, 5},
        {Event::KeyUp, 6},
        {Event::WheelTurned, 7},
        {Event::WheelScrolled, 8},
        {Event::MouseButtonDown, 9},
        {Event::MouseButtonUp, 10},
        {Event::MouseMotion, 11},
        {Event::MouseEnter, 12},
        {Event::MouseLeave, 13},
        {Event::JoystickButtonDown, 14},
        {Event::JoystickButtonUp, 15},
        {Event::JoystickAxisMoved, 16},
        {Event::JoystickAttached, 17},
        {Event::JoystickDetached, 18},
        {Event::SensorReading, 22},
    };
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<int>(c.kind), c.value);
    // The table alone would still pass with a one-byte type, since its values are small; this
    // fixes the width as well.
    EXPECT_EQ(sizeof(Event::Kind), 4u);
}

TEST(Event, IsAPlainRecordWithItsKindFirst)
{
    // A member with its own copy constructor or destructor, such as a std::string in a payload,
    // would stop the build here.
    static_assert(std::is_trivially_copyable<Event>::value, "events are copied by value");
    EXPECT_EQ(offsetof(Event, kind), 0u);
    // Strictly greater, so the payload lies after the kind and can be written without disturbing
    // it.
    EXPECT_GT(offsetof(Event, size), offsetof(Event, kind));
    // Every payload shares one place.
    EXPECT_EQ(offsetof(Event, key), offsetof(Event, size));
    // Because the payloads overlap, filling one overwrites the others, and only the member that
    // belongs to the kind may be read.
    EXPECT_EQ(offsetof(Event, sensor), offsetof(Event, size));
    EXPECT_EQ(offsetof(Event, joystickMove), offsetof(Event, size));
}

// Most checks compare order only and so leave room for padding; the modifier flags of a key event
// are held to exact offsets.
TEST(Event, PayloadsKeepTheirFieldOrderAndWidths)
{
    using E = Event;
    EXPECT_LT(offsetof(E::SizeEvent, width), offsetof(E::SizeEvent, height));
    EXPECT_EQ(sizeof(E::KeyEvent::code), 4u);
    EXPECT_LT(offsetof(E::KeyEvent, code), offsetof(E::KeyEvent, alt));
    // The flags follow each other byte by byte: with alt at offset 4, control is at 5, shift at 6
    // and system at 7. A flag wider than one byte or a field put between them breaks this.
    EXPECT_EQ(offsetof(E::KeyEvent, control), offsetof(E::KeyEvent, alt) + 1);
    EXPECT_EQ(offsetof(E::KeyEvent, shift), offsetof(E::KeyEvent, alt) + 2);
    EXPECT_EQ(offsetof(E::KeyEvent, system), offsetof(E::KeyEvent, alt) + 3);
    EXPECT_LT(offsetof(E::WheelTurnEvent, steps), offsetof(E::WheelTurnEvent, x));
    EXPECT_LT(offsetof(E::WheelTurnEvent, x), offsetof(E::WheelTurnEvent, y));
    EXPECT_LT(offsetof(E::WheelScrollEvent, wheel), offsetof(E::WheelScrollEvent, offset));
    EXPECT_LT(offsetof(E::WheelScrollEvent, offset), offsetof(E::WheelScrollEvent, x));
    EXPECT_LT(offsetof(E::MouseButtonEvent, button), offsetof(E::MouseButtonEvent, x));
    EXPECT_LT(offsetof(E::JoystickButtonEvent, joystickId),
              offsetof(E::JoystickButtonEvent, button));
    EXPECT_LT(offsetof(E::JoystickMoveEvent, joystickId), offsetof(E::JoystickMoveEvent, axis));
    EXPECT_LT(offsetof(E::JoystickMoveEvent, axis), offsetof(E::JoystickMoveEvent, position));
    EXPECT_LT(offsetof(E::SensorEvent, type), offsetof(E::SensorEvent, x));
    EXPECT_LT(offsetof(E::SensorEvent, y), offsetof(E::SensorEvent, z));
}

TEST(Event, InputCodesHaveTheirFixedValues)
{
    // Checked on the type itself, because an unsigned 32-bit code for Unknown would still turn
    // into -1 when cast to int below.
    static_assert(std::is_signed<std::underlying_type<KeyCode>::type>::value, "signed key codes");
    EXPECT_EQ(static_cast<int>(KeyCode::Unknown), -1);
    struct Case
    {
        KeyCode code;
        int value;
    };
    // Many rows mark the ends of a run: A to Z covers 0 to 25 and Digit0 to Digit9 covers 26 to
    // 35. Where codes simply count up, a key inserted into a run moves its end and the rows after
    // it.
    const Case keys[] = {
        {KeyCode::A, 0},
        {KeyCode::Z, 25},
        {KeyCode::Digit0, 26},
        {KeyCode::Digit9, 35},
        {KeyCode::Escape, 36},
        {KeyCode::LeftControl, 37},
        {KeyCode::RightSystem, 44},
        {KeyCode::Menu, 45},
        {KeyCode::Minus, 56},
        {KeyCode::Space, 57},
        {KeyCode::Delete, 66},
        {KeyCode::NumpadDivide, 70},
        {KeyCode::DownArrow, 74},
        {KeyCode::Numpad0, 75},
        {KeyCode::Numpad9, 84},
        {KeyCode::F1, 85},
        {KeyCode::F15, 99},
        {KeyCode::Pause, 100},
    };
    for (const Case& c : keys)
        EXPECT_EQ(static_cast<int>(c.code), c.value);

    EXPECT_EQ(static_cast<int>(zk::MouseButton::Left), 0);
    EXPECT_EQ(static_cast<int>(zk::MouseButton::Right), 1);
    EXPECT_EQ(static_cast<int>(zk::MouseButton::Middle), 2);
    EXPECT_EQ(static_cast<int>(zk::MouseButton::Extra1), 3);
    EXPECT_EQ(static_cast<int>(zk::MouseButton::Extra2), 4);
    EXPECT_EQ(static_cast<int>(zk::MouseWheel::Vertical), 0);
    EXPECT_EQ(static_cast<int>(zk::MouseWheel::Horizontal), 1);

    // Listed in the expected order, so the index is the expected value: X is 0 and PovY is 7,
    // which makes the number of axes 8.
    const zk::Joystick::Axis axes[] = {zk::Joystick::X,    zk::Joystick::Y,   zk::Joystick::Z,
                                       zk::Joystick::R,    zk::Joystick::U,   zk::Joystick::V,
                                       zk::Joystick::PovX, zk::Joystick::PovY};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(static_cast<int>(axes[i]), i);
    EXPECT_EQ(zk::Joystick::MaxAxes, 8u);

    EXPECT_EQ(static_cast<int>(zk::Sensor::Accelerometer), 0);
    EXPECT_EQ(static_cast<int>(zk::Sensor::Orientation), 5);
    // Count follows the last sensor, Orientation at 5, so a sensor added before it changes this
    // value.
    EXPECT_EQ(static_cast<int>(zk::Sensor::Count), 6);
}
