/*
 * Maps dialog choices to MessageBoxW style bits and its answer back to a result, with no system
 * calls.
 */
#include "win32/MessageDialogRules.hpp"

namespace zk::priv
{

UINT messageBoxStyle(MessageDialog::Buttons buttons, MessageDialog::Icon icon)
{
    // In the order of MessageDialog::Buttons and MessageDialog::Icon.
    const UINT buttonStyles[] = {MB_OK, MB_OKCANCEL, MB_YESNO, MB_YESNOCANCEL, MB_RETRYCANCEL};
    // Indexed by the enumerators' values, so these arrays must change together with the
    // enumerations; the first entry, 0, shows no icon.
    const UINT iconStyles[] = {0, MB_ICONINFORMATION, MB_ICONWARNING, MB_ICONERROR,
                               MB_ICONQUESTION};
    return buttonStyles[static_cast<int>(buttons)] | iconStyles[static_cast<int>(icon)] |
           MB_TASKMODAL | MB_SETFOREGROUND | MB_TOPMOST;
}

MessageDialog::Result messageBoxResult(int answer)
{
    switch (answer)
    {
    case IDOK:
        return MessageDialog::Result::Ok;
    case IDYES:
        return MessageDialog::Result::Yes;
    case IDNO:
        return MessageDialog::Result::No;
    case IDRETRY:
        return MessageDialog::Result::Retry;
    // IDCANCEL comes here too, which is also what closing a box with a Cancel button returns.
    default:
        return MessageDialog::Result::Cancel;
    }
}

} // namespace zk::priv
