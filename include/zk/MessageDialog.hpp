#pragma once

#include <zk/Config.hpp>
#include <zk/String.hpp>

#include <cstdint>

namespace zk
{

/// A modal message box of the system's: a title, a text, a set of buttons and an icon, for
/// telling the user of a fatal error or asking a last question. It needs no window, so it can
/// be shown before any window exists or after the last one is gone; it stays in front of the
/// application's windows until a button is pressed.
class ZK_WINDOW_API MessageDialog
{
public:
    /// The buttons the box offers.
    enum class Buttons : std::int32_t
    {
        Ok = 0,          ///< OK
        OkCancel = 1,    ///< OK and Cancel
        YesNo = 2,       ///< Yes and No
        YesNoCancel = 3, ///< Yes, No and Cancel
        RetryCancel = 4  ///< Retry and Cancel
    };

    /// The icon beside the text.
    enum class Icon : std::int32_t
    {
        None = 0,        ///< no icon
        Information = 1, ///< an "i"
        Warning = 2,     ///< an exclamation mark
        Error = 3,       ///< a stop sign
        Question = 4     ///< a question mark
    };

    /// What the user answered.
    enum class Result : std::int32_t
    {
        Failed = 0, ///< the box could not be shown, or the arguments were refused
        Ok = 1,     ///< OK was pressed
        Cancel = 2, ///< Cancel was pressed, or the box was closed without a choice
        Yes = 3,    ///< Yes was pressed
        No = 4,     ///< No was pressed
        Retry = 5   ///< Retry was pressed
    };

    /// Shows the box and waits until the user presses a button. Buttons or an icon outside
    /// their enumerations are refused with a message, and so is a box the system cannot show.
    /// \param title The title.
    /// \param text The text, on as many lines as its line breaks say.
    /// \param buttons The buttons offered.
    /// \param icon The icon.
    /// \return The button pressed, or Failed.
    static Result show(const String& title, const String& text, Buttons buttons = Buttons::Ok,
                       Icon icon = Icon::Information);
};

} // namespace zk
