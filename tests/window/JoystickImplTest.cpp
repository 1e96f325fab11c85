#include "window/JoystickImpl.hpp"
#include "window/win32/JoystickApi.hpp"

#include "FakeJoysticks.hpp"
#include "support/StderrCapture.hpp"

#include <zk/Clock.hpp>
#include <zk/Sleep.hpp>

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

using zk::Joystick;
using zk::priv::JoystickImpl;
using zk::priv::JoystickState;
using zk::test::FakeDevice;
using zk::test::FakeJoysticks;

namespace
{

// Opens the stand-in device at the index and reads it once.
JoystickState readOnce(unsigned int index)
{
    JoystickImpl joystick;
    // Opening looks up the device's name and may report a failure on the error stream; capturing
    // it keeps the test output clean.
    StderrCapture quiet;
    EXPECT_TRUE(joystick.open(index));
    return joystick.update();
}

} // namespace

TEST(JoystickImpl, ScalesLinearAxesFromMinimumToMaximum)
{
    FakeJoysticks fake;
    struct Case
    {
        UINT min;
        UINT max;
        DWORD value;
        float expected;
    };
    // The expected position is (value - min) * 200 / (max - min) - 100. For 250 in 100..300 that
    // is 150 * 200 / 200 - 100 = 50. The row up to 4294967295 catches arithmetic that overflows 32
    // bits, and the rows with min equal to max would divide by zero without a special case.
    const Case cases[] = {
        {0, 65535, 0, -100.f},
        {0, 65535, 65535, 100.f},
        {0, 65535, 32767, -0.0015259f},
        {0, 65535, 32768, 0.0015259f},
        {100, 300, 200, 0.f},
        {100, 300, 250, 50.f},
        {100, 300, 350, 150.f}, // beyond the maximum: not clamped
        {0, 4294967295u, 4294967295u, 100.f},
        {5, 5, 5, 0.f}, // an empty range reads as centred
        {0, 0, 0, 0.f},
    };
    for (const Case& c : cases)
    {
        FakeDevice& device = fake.plugIn(0);
        device.caps.wXmin = device.caps.wYmin = device.caps.wZmin = c.min;
        device.caps.wRmin = device.caps.wUmin = device.caps.wVmin = c.min;
        device.caps.wXmax = device.caps.wYmax = device.caps.wZmax = c.max;
        device.caps.wRmax = device.caps.wUmax = device.caps.wVmax = c.max;
        JOYINFOEX& r = device.reading;
        // All six axes get the same range and value, so one expected number serves the whole loop
        // below.
        r.dwXpos = r.dwYpos = r.dwZpos = r.dwRpos = r.dwUpos = r.dwVpos = c.value;

        const JoystickState state = readOnce(0);
        ASSERT_TRUE(state.connected);
        // Every linear axis is computed, present or not.
        for (int axis = Joystick::X; axis <= Joystick::V; ++axis)
            EXPECT_NEAR(state.axes[axis], c.expected, 1e-5f)
                << "axis " << axis << ", value " << c.value << " in " << c.min << ".." << c.max;
    }
}

TEST(JoystickImpl, ReadsEachAxisFromItsOwnFields)
{
    FakeJoysticks fake;
    FakeDevice& device = fake.plugIn(0);
    JOYINFOEX& r = device.reading;
    // Each axis gets a different position, so reading a neighbour's field or range would show up
    // as a wrong number.
    r.dwXpos = FakeJoysticks::raw(-100.f);
    r.dwYpos = FakeJoysticks::raw(-50.f);
    r.dwZpos = FakeJoysticks::raw(-10.f);
    r.dwRpos = FakeJoysticks::raw(10.f);
    r.dwUpos = FakeJoysticks::raw(50.f);
    r.dwVpos = FakeJoysticks::raw(100.f);
    const JoystickState state = readOnce(0);
    // Indexed by the axis constant, so the order must match X, Y, Z, R, U, V.
    const float expected[] = {-100.f, -50.f, -10.f, 10.f, 50.f, 100.f};
    for (int axis = Joystick::X; axis <= Joystick::V; ++axis)
        EXPECT_FLOAT_EQ(state.axes[axis], expected[axis]) << "axis " << axis;
}

TEST(JoystickImpl, SplitsTheHatIntoTwoAxes)
{
    FakeJoysticks fake;
    struct Case
    {
        DWORD pov;
        float x;
        float y;
    };
    // The hat angle is in hundredths of a degree, clockwise from forward: x is 100 * sin and y is
    // 100 * cos of it. At 4500, or 45 degrees, both are 70.7107. JOY_POVCENTERED is no angle and
    // must give 0 on both axes.
    const Case cases[] = {
        {0, 0.f, 100.f},      {9000, 100.f, 0.f},         {18000, 0.f, -100.f},
        {27000, -100.f, 0.f}, {4500, 70.7107f, 70.7107f}, {JOY_POVCENTERED, 0.f, 0.f},
    };
    for (const Case& c : cases)
    {
        fake.plugIn(0).reading.dwPOV = c.pov;
        const JoystickState state = readOnce(0);
        // The tolerance allows for rounding, as the sine and cosine of a right angle's multiples
        // don't come out as exact zeros in floating point.
        EXPECT_NEAR(state.axes[Joystick::PovX], c.x, 1e-3f) << "hat at " << c.pov;
        EXPECT_NEAR(state.axes[Joystick::PovY], c.y, 1e-3f) << "hat at " << c.pov;
    }
}

TEST(JoystickImpl, AsksForContinuousHatValuesWhenTheDeviceHasThem)
{
    FakeJoysticks fake;
    FakeDevice& device = fake.plugIn(0);
    readOnce(0);
    EXPECT_EQ(device.lastFlags, static_cast<DWORD>(JOY_RETURNALL));

    device.caps.wCaps |= JOYCAPS_POVCTS;
    // The device is opened afresh here, so the changed capabilities are taken up before the
    // reading is requested.
    readOnce(0);
    EXPECT_EQ(device.lastFlags & JOY_RETURNPOVCTS, static_cast<DWORD>(JOY_RETURNPOVCTS));
    // JOY_RETURNALL contains JOY_RETURNPOV, so the flag for discrete hat values has to be taken
    // out when the continuous one is asked for.
    EXPECT_EQ(device.lastFlags & JOY_RETURNPOV, 0u);
    // With JOY_RETURNPOV added back, the flags must equal the full set, which shows that nothing
    // else was dropped.
    EXPECT_EQ(device.lastFlags | JOY_RETURNPOV,
              static_cast<DWORD>(JOY_RETURNALL | JOY_RETURNPOVCTS));
}

TEST(JoystickImpl, ReadsThirtyTwoButtonBits)
{
    FakeJoysticks fake;
    // 0x80000005 has bits 0, 2 and 31 set, covering both ends of the 32-bit field. The device
    // claims 40 buttons, more than the field can carry.
    fake.plugIn(0, 40).reading.dwButtons = 0x80000005;
    const JoystickState state = readOnce(0);
    for (unsigned int button = 0; button < Joystick::MaxButtons; ++button)
        EXPECT_EQ(state.buttons[button], button == 0 || button == 2 || button == 31)
            << "button " << button;
}

TEST(JoystickImpl, DescribesTheDeviceCapabilities)
{
    FakeJoysticks fake;
    struct Case
    {
        UINT buttons;
        UINT caps;
        unsigned int buttonCount;
        bool axes[8];
    };
    // X and Y are present even without any capability bits, and JOYCAPS_HASPOV switches on both
    // hat axes, the last two columns. The button count is capped at 32, as the row with 33 shows.
    const Case cases[] = {
        {0, 0, 0, {true, true, false, false, false, false, false, false}},
        {12, JOYCAPS_HASZ | JOYCAPS_HASV, 12, {true, true, true, false, false, true, false, false}},
        {32,
         JOYCAPS_HASR | JOYCAPS_HASU | JOYCAPS_HASPOV | JOYCAPS_POVCTS,
         32,
         {true, true, false, true, true, false, true, true}},
        {33,
         JOYCAPS_HASZ | JOYCAPS_HASR | JOYCAPS_HASU | JOYCAPS_HASV | JOYCAPS_HASPOV,
         32,
         {true, true, true, true, true, true, true, true}},
    };
    for (const Case& c : cases)
    {
        FakeDevice& device = fake.plugIn(3, c.buttons);
        device.caps.wCaps = c.caps;
        JoystickImpl joystick;
        StderrCapture quiet;
        ASSERT_TRUE(joystick.open(3));
        const zk::priv::JoystickCapabilities capabilities = joystick.getCapabilities();
        EXPECT_EQ(capabilities.buttonCount, c.buttonCount);
        for (int axis = 0; axis < 8; ++axis)
            EXPECT_EQ(capabilities.axes[axis], c.axes[axis])
                << "axis " << axis << " with caps 0x" << std::hex << c.caps;
        EXPECT_EQ(joystick.getIdentification().vendorId, 0x045Eu);
        EXPECT_EQ(joystick.getIdentification().productId, 0x028Eu);
    }
}

TEST(JoystickImpl, FailsToOpenWithoutCapabilitiesAndReadsNothingFromASilentDevice)
{
    FakeJoysticks fake;
    FakeDevice& device = fake.plugIn(1);
    // Without capabilities the opening fails quietly: nothing goes to the error stream, and the
    // name is the one for no device.
    device.capsAvailable = false;
    JoystickImpl joystick;
    StderrCapture capture;
    EXPECT_FALSE(joystick.open(1));
    EXPECT_EQ(joystick.getIdentification().name, zk::String("No Joystick"));
    EXPECT_EQ(capture.take(), "");

    device.capsAvailable = true;
    ASSERT_TRUE(joystick.open(1));
    // The device goes silent after a successful opening, so this reaches the failure path of
    // update rather than that of open.
    device.connected = false;
    const JoystickState state = joystick.update();
    EXPECT_FALSE(state.connected);
    // A failed reading must give centred axes, not leftovers or the -100 that a raw value of 0
    // would scale to.
    for (float position : state.axes)
        EXPECT_EQ(position, 0.f);
}

TEST(JoystickImpl, KeepsTheConnectionAnswerForHalfASecond)
{
    FakeJoysticks fake;
    FakeDevice& device = fake[5];
    fake.refreshConnections();
    const zk::Clock sinceRefresh;

    // However often it is asked, the system is queried at most once per 500 ms.
    for (int i = 0; i < 200; ++i)
        EXPECT_FALSE(JoystickImpl::isConnected(5));
    // Integer division gives the number of full delays passed: 0 queries are allowed after 30 ms,
    // 1 after 620 ms. A slow machine thus doesn't fail the test.
    EXPECT_LE(device.connectionQueries, sinceRefresh.getElapsedTime().asMilliseconds() / 500);

    // A device plugged in is noticed by the first question after the delay.
    fake.plugIn(5);
    // Resetting the counter leaves just the queries made from here on; the wait is a little longer
    // than the 500 ms delay, so the next question must reach the device.
    device.connectionQueries = 0;
    zk::sleep(zk::milliseconds(520));
    // Started before the question, so this clock reads at least the age of the kept answer.
    const zk::Clock sinceQuery;
    EXPECT_TRUE(JoystickImpl::isConnected(5));
    EXPECT_EQ(device.connectionQueries, 1);

    // The answer is kept even though the device went away meanwhile.
    device.connected = false;
    for (int i = 0; i < 200; ++i)
        JoystickImpl::isConnected(5);
    // The old answer can be demanded only while the delay surely hasn't run out; on a stalled
    // machine a new query, answering false, would be correct.
    if (sinceQuery.getElapsedTime().asMilliseconds() < 500)
    {
        EXPECT_TRUE(JoystickImpl::isConnected(5));
    }
    // The 1 is the query made by the first question after the wait; one more is allowed for each
    // full delay since.
    EXPECT_LE(device.connectionQueries, 1 + sinceQuery.getElapsedTime().asMilliseconds() / 500);

    // Other indices keep their own timers and answers.
    EXPECT_EQ(fake[4].connectionQueries, 0);
}

TEST(JoystickImpl, AnswersNotConnectedOutsideTheEightIndices)
{
    FakeJoysticks fake;
    for (unsigned int index = 0; index < 8; ++index)
        fake.plugIn(index);
    // Answers kept from before the devices were plugged in could still say "not connected";
    // refreshing replaces them.
    fake.refreshConnections();
    for (unsigned int index = 0; index < 8; ++index)
        EXPECT_TRUE(JoystickImpl::isConnected(index));
    // Index 8 is the first one past the end, and 0xFFFFFFFF is what -1 becomes as an unsigned
    // index. With all eight devices connected, a wrapped or masked index would answer true.
    for (unsigned int index : {8u, 9u, 16u, 0xFFFFFFFFu})
        EXPECT_FALSE(JoystickImpl::isConnected(index)) << index;
}

TEST(JoystickImpl, FindsNoDeviceThroughWinmm)
{
    // No joystick is attached to this machine: every index answers "not connected".
    JoystickImpl::setApi(JoystickImpl::getSystemApi());
    JoystickImpl::initialize();
    for (unsigned int index = 0; index < 8; ++index)
    {
        EXPECT_FALSE(JoystickImpl::isConnected(index)) << index;
        JoystickImpl joystick;
        EXPECT_FALSE(joystick.open(index)) << index;
        // Updating after a failed opening must still be possible and report a disconnected state.
        EXPECT_FALSE(joystick.update().connected) << index;
        EXPECT_EQ(joystick.getIdentification().name, zk::String("No Joystick"));
    }
}

namespace
{

// Both paths are relative to HKEY_CURRENT_USER. A lookup takes two steps: the first tree gives the
// OEM key name for a driver and slot, the second gives the display name for that OEM key.
const wchar_t* const settingsRoot = L"System\\CurrentControlSet\\Control\\MediaResources\\Joystick";
const wchar_t* const oemRoot =
    L"System\\CurrentControlSet\\Control\\MediaProperties\\PrivateProperties\\Joystick\\OEM";

// Keys written under HKEY_CURRENT_USER for one test and deleted when it ends, together with
// every parent key they brought into existence.
class RegistryKeys
{
public:
    RegistryKeys() = default;
    // Copying is disabled because a copy would delete the same keys when it ends, while the other
    // object still relies on them.
    RegistryKeys(const RegistryKeys&) = delete;
    RegistryKeys& operator=(const RegistryKeys&) = delete;

    ~RegistryKeys()
    {
        // Goes backwards because parents are recorded before their children. Keys that existed
        // beforehand are not in the list, so the user's own settings stay.
        for (auto it = m_created.rbegin(); it != m_created.rend(); ++it)
            RegDeleteTreeW(HKEY_CURRENT_USER, it->c_str());
    }

    // Creates the key (with its missing parents).
    void create(const std::wstring& path)
    {
        std::wstring::size_type end = 0;
        do
        {
            // Each pass takes in one more part of the path: for "A\B\C" the prefixes are "A",
            // "A\B" and "A\B\C". On the last pass find returns npos, substr then yields the whole
            // path, and the loop ends.
            end = path.find(L'\\', end + 1);
            const std::wstring prefix = path.substr(0, end);
            HKEY key = nullptr;
            DWORD disposition = 0;
            ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, prefix.c_str(), 0, nullptr, 0, KEY_WRITE,
                                      nullptr, &key, &disposition),
                      ERROR_SUCCESS);
            RegCloseKey(key);
            // The call opens a key that is already there just as readily as it makes a new one;
            // the disposition tells them apart, so that just new keys are recorded for deletion.
            if (disposition == REG_CREATED_NEW_KEY)
                m_created.push_back(prefix);
        } while (end != std::wstring::npos);
    }

    // Stores `bytes` bytes of the text as a value of the given type.
    void setValue(const std::wstring& path, const wchar_t* name, const std::wstring& text,
                  DWORD bytes, DWORD type = REG_SZ)
    {
        create(path);
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_WRITE, &key),
                  ERROR_SUCCESS);
        // The byte count is passed separately from the text, which lets a caller store a value
        // without its null or under a type other than a string.
        EXPECT_EQ(
            RegSetValueExW(key, name, 0, type, reinterpret_cast<const BYTE*>(text.c_str()), bytes),
            ERROR_SUCCESS);
        RegCloseKey(key);
    }

    // Stores the text with its terminating null.
    void setValue(const std::wstring& path, const wchar_t* name, const std::wstring& text)
    {
        // The registry counts bytes including the null: the 10 characters of "Zelk Wheel" are
        // stored as 11 * 2 = 22 bytes.
        setValue(path, name, text, static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    }

private:
    std::vector<std::wstring> m_created;
};

std::wstring settingsKey(const std::wstring& driver)
{
    return std::wstring(settingsRoot) + L"\\" + driver + L"\\CurrentJoystickSettings";
}

std::wstring oemKey(const std::wstring& oem)
{
    return std::wstring(oemRoot) + L"\\" + oem;
}

bool keyExists(const std::wstring& path)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// The name the back-end finds for a stand-in device at the index whose driver key is `driver`,
// and what it wrote to the error stream meanwhile.
struct Lookup
{
    zk::String name;
    std::string messages;
};

Lookup lookUpName(FakeJoysticks& fake, unsigned int index, const std::wstring& driver)
{
    FakeDevice& device = fake.plugIn(index);
    // copy returns how many characters it wrote, at most 31, and the null goes right after them:
    // "ZelkTestDriver" fills 0 to 13 and the null lands at 14. A longer key is cut to leave room
    // for the null in the 32-character field.
    device.caps.szRegKey[driver.copy(device.caps.szRegKey, 31)] = L'\0';
    JoystickImpl joystick;
    // Must exist before the opening, since the lookup and its messages happen in there.
    StderrCapture capture;
    EXPECT_TRUE(joystick.open(index)); // a failed lookup does not stop the opening
    return {joystick.getIdentification().name, capture.take()};
}

} // namespace

TEST(JoystickImpl, NamesTheDeviceFromTheRegistry)
{
    FakeJoysticks fake;
    {
        // The inner scope ends the life of the keys before the checks at the bottom of the test.
        RegistryKeys registry;
        registry.setValue(settingsKey(L"ZelkTestDriver"), L"Joystick1OEMName", L"ZelkTestPad");
        // Slots count from 0 but value names from 1. Two different names under one driver show
        // that the slot picks the right one.
        registry.setValue(settingsKey(L"ZelkTestDriver"), L"Joystick3OEMName", L"ZelkTestWheel");
        registry.setValue(oemKey(L"ZelkTestPad"), L"OEMName", L"Zelk Test Pad \u00e9");
        registry.setValue(oemKey(L"ZelkTestWheel"), L"OEMName", L"Zelk Wheel");

        // Slot 0 reads the value named Joystick1OEMName, slot 2 Joystick3OEMName.
        Lookup lookup = lookUpName(fake, 0, L"ZelkTestDriver");
        EXPECT_EQ(lookup.name, zk::String(L"Zelk Test Pad \u00e9"));
        EXPECT_EQ(lookup.messages, "");

        lookup = lookUpName(fake, 2, L"ZelkTestDriver");
        EXPECT_EQ(lookup.name, zk::String("Zelk Wheel"));
        EXPECT_EQ(lookup.messages, "");
    }

    // The keys are gone again, and the name with them.
    EXPECT_FALSE(keyExists(settingsKey(L"ZelkTestDriver")));
    EXPECT_FALSE(keyExists(oemKey(L"ZelkTestPad")));
    // An opened device whose name can't be found is called "Unknown Joystick", unlike the "No
    // Joystick" of an object with no device open.
    EXPECT_EQ(lookUpName(fake, 0, L"ZelkTestDriver").name, zk::String("Unknown Joystick"));
}

TEST(JoystickImpl, KeepsOverlongRegistryTextsInsideItsBuffer)
{
    FakeJoysticks fake;
    RegistryKeys registry;
    // Values of 512 bytes with no terminating null (stored as raw bytes, which the system hands
    // out as they are).
    const std::wstring full(256, L'n');
    // 256 characters of 2 bytes each, 512 in all, which leaves no room for a null in a buffer of
    // that size.
    const DWORD fullBytes = static_cast<DWORD>(full.size() * sizeof(wchar_t));
    registry.setValue(settingsKey(L"ZelkTestDriver"), L"Joystick1OEMName", L"ZelkTestLong");
    registry.setValue(oemKey(L"ZelkTestLong"), L"OEMName", full, fullBytes, REG_BINARY);
    registry.setValue(settingsKey(L"ZelkTestDriver"), L"Joystick2OEMName", full, fullBytes,
                      REG_BINARY);

    // The name keeps its first 255 characters.
    Lookup lookup = lookUpName(fake, 0, L"ZelkTestDriver");
    // The last of the 256 characters gives way to the terminating null.
    EXPECT_EQ(lookup.name, zk::String(std::wstring(255, L'n')));
    EXPECT_EQ(lookup.messages, "");

    // The OEM key name is read up to the end of the buffer, no further: no key has such a name.
    lookup = lookUpName(fake, 1, L"ZelkTestDriver");
    // Slot 1 reads Joystick2OEMName, the unterminated value, as its OEM key name. The message
    // about the second registry key shows that the first step succeeded.
    EXPECT_EQ(lookup.name, zk::String("Unknown Joystick"));
    EXPECT_EQ(lookup.messages,
              "Unable to open registry key for joystick at index 1: File not found.\n");

    // A driver key name filling all 32 characters of its field, with no null.
    const std::wstring fullDriver = L"ZelkTestDriver" + std::wstring(18, L'd');
    registry.setValue(settingsKey(fullDriver), L"Joystick1OEMName", L"ZelkTestPad");
    registry.setValue(oemKey(L"ZelkTestPad"), L"OEMName", L"Zelk Test Pad");
    FakeDevice& device = fake.plugIn(0);
    // The field is filled here by hand because lookUpName stops at 31 characters and adds a null.
    // The name is still found, so the back-end must stop at the end of the field by itself.
    fullDriver.copy(device.caps.szRegKey, 32);
    JoystickImpl joystick;
    StderrCapture capture;
    ASSERT_TRUE(joystick.open(0));
    EXPECT_EQ(joystick.getIdentification().name, zk::String("Zelk Test Pad"));
    EXPECT_EQ(capture.take(), "");
}

TEST(JoystickImpl, ReportsEachStepOfAFailedNameLookup)
{
    FakeJoysticks fake;
    RegistryKeys registry;
    // The entries are laid out so that each slot gets one step further: slot 0 names an OEM key
    // that doesn't exist, slot 2 one without an OEMName value, and slot 3 one whose value is too
    // long. Slot 1 has no entry at all.
    registry.setValue(settingsKey(L"ZelkTestDriver"), L"Joystick1OEMName", L"ZelkTestNoOem");
    registry.setValue(settingsKey(L"ZelkTestDriver"), L"Joystick3OEMName", L"ZelkTestNoName");
    registry.create(oemKey(L"ZelkTestNoName"));
    // 300 characters and the null take 602 bytes, more than the 512 that the overlong name above
    // still fitted into, so the query fails instead of cutting the name.
    registry.setValue(oemKey(L"ZelkTestHuge"), L"OEMName", std::wstring(300, L'h'));
    registry.setValue(settingsKey(L"ZelkTestDriver"), L"Joystick4OEMName", L"ZelkTestHuge");

    struct Case
    {
        unsigned int index;
        const wchar_t* driver;
        const char* message;
    };
    // Rows follow the order of the lookup: driver key, value with the OEM key name, OEM key, then
    // the name itself. Each failure is reported once, with its slot index and the system's reason.
    const Case cases[] = {
        {0, L"ZelkTestMissingDriver",
         "Unable to open registry for joystick at index 0: File not found.\n"},
        {1, L"ZelkTestDriver",
         "Unable to query registry key for joystick at index 1: File not found.\n"},
        {0, L"ZelkTestDriver",
         "Unable to open registry key for joystick at index 0: File not found.\n"},
        {2, L"ZelkTestDriver", "Unable to query name for joystick at index 2: File not found.\n"},
        {3, L"ZelkTestDriver",
         "Unable to query name for joystick at index 3: More data available.\n"},
    };
    for (const Case& c : cases)
    {
        const Lookup lookup = lookUpName(fake, c.index, c.driver);
        // Whichever step fails, the device stays open and gets the same fallback name.
        EXPECT_EQ(lookup.name, zk::String("Unknown Joystick"));
        EXPECT_EQ(lookup.messages, c.message);
    }
}
