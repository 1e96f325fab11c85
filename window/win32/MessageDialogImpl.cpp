/*
 * Shows a modal system message box and translates its answer, with the style and the translation
 * taken from the rules functions.
 */
#include "MessageDialogImpl.hpp"

#include "win32/MessageDialogRules.hpp"
#include "win32/Win32Error.hpp"

#include <windows.h>

namespace zk::priv
{

MessageDialog::Result showMessageDialog(const String& title, const String& text,
                                        MessageDialog::Buttons buttons, MessageDialog::Icon icon)
{
    const int answer = MessageBoxW(NULL, text.toWideString().c_str(), title.toWideString().c_str(),
                                   messageBoxStyle(buttons, icon));
    // Zero is MessageBoxW's failure value; the error is reported at once, before another call can
    // replace it.
    if (answer == 0)
    {
        reportLastError("Failed to show the message box");
        return MessageDialog::Result::Failed;
    }
    return messageBoxResult(answer);
}

} // namespace zk::priv
