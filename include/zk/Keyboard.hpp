#pragma once

#include <zk/Config.hpp>
#include <zk/KeyCode.hpp>

namespace zk
{

/// The keyboard's state as the system sees it at the moment of the call, whichever window has
/// the focus and whether or not events have been taken. Every function may be called from any
/// thread.
class ZK_WINDOW_API Keyboard
{
public:
    /// Whether the key is held down now. The left and right Shift, Control and Alt keys are told
    /// apart, as in key events.
    /// \param key The key; Unknown is never pressed.
    /// \return True while the key is down.
    static bool isKeyPressed(KeyCode key);

    /// Whether the key at a place on the keyboard is held down now, whatever the layout calls
    /// it. The system keeps the state of keys, not of places, so the place is read as the key
    /// the layout puts there; the keys of the numeric keypad read as their Num Lock digits.
    /// \param scanCode The key's scan code (set 1), with 0xE000 added for the keys that send
    ///        the E0 prefix (e.g. 0x2A is the left Shift, 0x36 the right Shift, 0xE01D the
    ///        right Control, 0x47 the keypad's 7 and 0xE047 Home).
    /// \return True while the key is down; false for a value that names no key.
    static bool isScanCodePressed(unsigned int scanCode);
};

} // namespace zk
