/*
 * Builds a repeatable list of window messages together with the signatures of the events they
 * should give. Planner writes both lists side by side, group by group, and each value follows from
 * the group's number alone, apart from the client origin added to wheel positions. Expected events
 * go through the same signatureOf that is open to callers, so a received event can be compared
 * with a planned one as a single 64-bit number.
 */
#include "soak/MessagePlan.hpp"

#include <cmath>

namespace
{

using zk::Event;
using zk::KeyCode;

// Keys that make no character, so that TranslateMessage adds nothing to the queue; F10 is
// left out, as the default window procedure opens the window menu for it.
struct PlannedKey
{
    UINT virtualKey;
    KeyCode code;
    bool extended;
};

// The extended flag marks the keys that share a scan code with a key of the numeric keypad.
const PlannedKey plannedKeys[] = {
    {VK_F1, KeyCode::F1, false},           {VK_F2, KeyCode::F2, false},
    {VK_F3, KeyCode::F3, false},           {VK_F4, KeyCode::F4, false},
    {VK_F5, KeyCode::F5, false},           {VK_F6, KeyCode::F6, false},
    {VK_F7, KeyCode::F7, false},           {VK_F8, KeyCode::F8, false},
    {VK_F9, KeyCode::F9, false},           {VK_F11, KeyCode::F11, false},
    {VK_F12, KeyCode::F12, false},         {VK_LEFT, KeyCode::LeftArrow, true},
    {VK_RIGHT, KeyCode::RightArrow, true}, {VK_UP, KeyCode::UpArrow, true},
    {VK_DOWN, KeyCode::DownArrow, true},   {VK_HOME, KeyCode::Home, true},
    {VK_END, KeyCode::End, true},          {VK_PRIOR, KeyCode::PageUp, true},
    {VK_NEXT, KeyCode::PageDown, true},    {VK_INSERT, KeyCode::Insert, true},
};
constexpr std::size_t plannedKeyCount = sizeof(plannedKeys) / sizeof(plannedKeys[0]);

// The kind starts at bit 0, first takes bits 8 to 31 and second bits 32 to 63. Bits of first above
// the 24th are dropped.
std::uint64_t pack(Event::Kind kind, std::uint32_t first, std::uint32_t second)
{
    return static_cast<std::uint64_t>(kind) | (static_cast<std::uint64_t>(first & 0xFFFFFF) << 8) |
           (static_cast<std::uint64_t>(second) << 32);
}

// The mask keeps a negative low half from spilling into the high one: pair(-1, 2) is 0x0002FFFF.
std::uint32_t pair(std::int32_t low, std::int32_t high)
{
    return (static_cast<std::uint32_t>(low) & 0xFFFF) | (static_cast<std::uint32_t>(high) << 16);
}

LPARAM position(int x, int y)
{
    return static_cast<LPARAM>(pair(x, y));
}

// Lays out lParam as Windows does for key messages: repeat count 1, scan code from bit 16,
// extended key at bit 24. A release also sets bit 30, key was down, and bit 31, key is going up.
LPARAM keyFlags(const PlannedKey& key, bool release)
{
    const UINT scanCode = MapVirtualKeyW(key.virtualKey, MAPVK_VK_TO_VSC);
    std::uint32_t flags = 1 | ((scanCode & 0xFF) << 16) | (key.extended ? 1u << 24 : 0u);
    if (release)
        flags |= (1u << 30) | (1u << 31);
    return static_cast<LPARAM>(flags);
}

class Planner
{
public:
    explicit Planner(MessagePlan& plan) : m_plan(plan) {}

    void post(UINT message, WPARAM wParam, LPARAM lParam)
    {
        m_plan.messages.push_back({message, wParam, lParam});
    }

    void expect(const Event& event)
    {
        bool posted = false;
        m_plan.expected.push_back(signatureOf(event, posted));
    }

    // Adds nine messages and nine events. The counts agree only in total: the surrogate pair is
    // two messages for one event, the wheel one message for two events.
    void group(std::size_t number, POINT clientOrigin)
    {
        const int x = static_cast<int>(number & 0xFF);
        const int y = static_cast<int>((number >> 8) & 0xFF);
        Event event;

        post(WM_MOUSEMOVE, 0, position(x, y));
        event.kind = Event::MouseMotion;
        event.mouseMove = {x, y};
        expect(event);

        const PlannedKey& key = plannedKeys[number % plannedKeyCount];
        post(WM_KEYDOWN, key.virtualKey, keyFlags(key, false));
        event.kind = Event::KeyDown;
        event.key = {key.code, false, false, false, false, false};
        expect(event);

        // Stays within 0x100 to 0xD7FF, just below the surrogates, so one WM_CHAR is a whole
        // character.
        const std::uint32_t character = 0x100 + static_cast<std::uint32_t>(number % 0xD700);
        post(WM_CHAR, character, 1);
        event.kind = Event::TextInput;
        event.text.codePoint = character;
        expect(event);

        post(WM_KEYUP, key.virtualKey, keyFlags(key, true));
        event.kind = Event::KeyUp;
        event.key = {key.code, false, false, false, false, false};
        expect(event);

        const bool left = number % 2 == 0;
        const zk::MouseButton button = left ? zk::MouseButton::Left : zk::MouseButton::Right;
        post(left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN, left ? MK_LBUTTON : MK_RBUTTON,
             position(255 - x, y));
        event.kind = Event::MouseButtonDown;
        event.mouseButton = {button, 255 - x, y};
        expect(event);
        post(left ? WM_LBUTTONUP : WM_RBUTTONUP, 0, position(255 - x, y));
        // The position and button set for the press still hold, so only the kind changes.
        event.kind = Event::MouseButtonUp;
        expect(event);

        // Runs from 0x10000 to 0x10FFFF, which UTF-16 splits in two. Group 1025 gives 0x10401,
        // posted as 0xD801 and then 0xDC01; the high half must come first.
        const std::uint32_t wide = 0x10000 + static_cast<std::uint32_t>(number % 0x100000);
        post(WM_CHAR, 0xD800 + ((wide - 0x10000) >> 10), 1);
        post(WM_CHAR, 0xDC00 + ((wide - 0x10000) & 0x3FF), 1);
        event.kind = Event::TextInput;
        event.text.codePoint = wide;
        expect(event);

        // Gives -3, -2, -1, 1, 2, 3 in turn, skipping 0, which would be no turn at all.
        const int steps = static_cast<int>(number % 6) - 3 + (number % 6 >= 3 ? 1 : 0);
        // Wheel messages carry screen coordinates, unlike the other mouse messages, so the client
        // origin is added here and absent from the expected event. One step is 120 in the high
        // word.
        post(WM_MOUSEWHEEL, static_cast<WPARAM>(pair(0, steps * 120)),
             position(clientOrigin.x + y, clientOrigin.y + x));
        event.kind = Event::WheelTurned;
        event.wheelTurn = {steps, y, x};
        expect(event);
        event.kind = Event::WheelScrolled;
        event.wheelScroll = {zk::MouseWheel::Vertical, static_cast<float>(steps), y, x};
        expect(event);
    }

private:
    MessagePlan& m_plan;
};

} // namespace

// Sets posted to false for kinds the plan does not cover; the 0 returned with it is no signature,
// so look at posted first.
std::uint64_t signatureOf(const Event& event, bool& posted)
{
    posted = true;
    switch (event.kind)
    {
    case Event::MouseMotion:
        return pack(event.kind, pair(event.mouseMove.x, 0), pair(event.mouseMove.y, 0));
    case Event::KeyDown:
    case Event::KeyUp:
        // Alt and control are bits 0 and 1 of the low half, shift and system the same bits of the
        // high half.
        return pack(
            event.kind, static_cast<std::uint32_t>(event.key.code),
            pair(event.key.alt | event.key.control << 1, event.key.shift | event.key.system << 1));
    case Event::TextInput:
        return pack(event.kind, event.text.codePoint, 0);
    case Event::MouseButtonDown:
    case Event::MouseButtonUp:
        return pack(event.kind, static_cast<std::uint32_t>(event.mouseButton.button),
                    pair(event.mouseButton.x, event.mouseButton.y));
    case Event::WheelTurned:
        return pack(event.kind, static_cast<std::uint32_t>(event.wheelTurn.steps),
                    pair(event.wheelTurn.x, event.wheelTurn.y));
    case Event::WheelScrolled:
    {
        // Whole eighths make the float an exact integer to compare: an offset of -3 becomes -24.
        const long eighths = std::lround(static_cast<double>(event.wheelScroll.offset) * 8.0);
        return pack(event.kind,
                    pair(static_cast<std::int32_t>(eighths),
                         static_cast<std::int32_t>(event.wheelScroll.wheel)),
                    pair(event.wheelScroll.x, event.wheelScroll.y));
    }
    default:
        posted = false;
        return 0;
    }
}

MessagePlan planMessages(std::size_t groups, POINT clientOrigin)
{
    MessagePlan plan;
    // Nine per group in both lists, matching what Planner::group adds; change them together.
    plan.messages.reserve(groups * 9);
    plan.expected.reserve(groups * 9);
    Planner planner(plan);
    for (std::size_t number = 0; number < groups; ++number)
        planner.group(number, clientOrigin);
    return plan;
}
