/*
 * Checks the button set and the icon, then has the back-end show the message box; a bad value is
 * reported to err() and gives Failed with no box shown.
 */
#include <zk/MessageDialog.hpp>

#include "MessageDialogImpl.hpp"

#include <zk/Err.hpp>

namespace zk
{

MessageDialog::Result MessageDialog::show(const String& title, const String& text, Buttons buttons,
                                          Icon icon)
{
    const auto buttonsValue = static_cast<std::int32_t>(buttons);
    const auto iconValue = static_cast<std::int32_t>(icon);
    // RetryCancel is the upper bound here, so an enumerator added after it would be refused.
    if (buttonsValue < 0 || buttonsValue > static_cast<std::int32_t>(Buttons::RetryCancel))
    {
        err() << "Cannot show a message box with buttons " << buttonsValue
              << ": there is no such set" << std::endl;
        return Result::Failed;
    }
    if (iconValue < 0 || iconValue > static_cast<std::int32_t>(Icon::Question))
    {
        err() << "Cannot show a message box with icon " << iconValue << ": there is no such icon"
              << std::endl;
        return Result::Failed;
    }
    return priv::showMessageDialog(title, text, buttons, icon);
}

} // namespace zk
