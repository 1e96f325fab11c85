/*
 * Opens real message boxes and checks their buttons, text and results, then checks the rules
 * behind them directly. MessageDialog::show() blocks until the box is answered, so a second thread
 * finds the box by its title, notes what it shows and presses a button or closes it. The notes go
 * into a Seen object that the test reads only after joining that thread. Refused arguments must
 * return Failed and leave a message on stderr.
 */
#include "window/win32/MessageDialogRules.hpp"

#include "support/StderrCapture.hpp"

#include <zk/MessageDialog.hpp>

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using zk::MessageDialog;

namespace
{

// What another thread found in the box it closed.
struct Seen
{
    bool found = false;
    std::vector<int> buttons; // the ids of IDOK to IDNO present, in that order
    bool textShown = false;
};

// Called for each child window of the box. `wanted` points to the caller's string, which stays
// alive because EnumChildWindows returns only when the enumeration is over. Text beyond 255
// characters is cut off and would not match.
BOOL CALLBACK findText(HWND child, LPARAM wanted)
{
    wchar_t text[256] = {};
    GetWindowTextW(child, text, 256);
    if (std::wstring(text) == *reinterpret_cast<const std::wstring*>(wanted))
    {
        // Clearing the last error is the signal to showsText() that the text was found; returning
        // FALSE then ends the search.
        SetLastError(0);
        return FALSE;
    }
    return TRUE;
}

// The ids among IDOK to IDNO whose buttons the box has, in that order.
std::vector<int> buttonsOf(HWND box)
{
    std::vector<int> buttons;
    // Fixes the order of the result, so expected lists must follow it: a Retry and Cancel box
    // gives {IDCANCEL, IDRETRY}, whatever the order on screen.
    for (int id : {IDOK, IDCANCEL, IDRETRY, IDYES, IDNO})
        if (GetDlgItem(box, id))
            buttons.push_back(id);
    return buttons;
}

bool showsText(HWND box, const std::wstring& text)
{
    // The last error serves as the found flag: it starts at 1, and findText() sets it to 0 on a
    // match.
    SetLastError(1);
    EnumChildWindows(box, &findText, reinterpret_cast<LPARAM>(&text));
    return GetLastError() == 0;
}

// Waits up to 5 s for the box titled `title` to show the expected buttons and the text (the
// system lays the box out after making it), notes what it shows, then answers it: presses the
// button `press`, or closes it when `press` is 0.
std::thread answer(const std::wstring& title, const std::wstring& text,
                   const std::vector<int>& expected, int press, Seen& seen)
{
    return std::thread(
        [title, text, expected, press, &seen]
        {
            HWND box = NULL;
            // 250 attempts, 20 ms apart, make up the 5 s.
            for (int attempt = 0; attempt < 250; ++attempt)
            {
                // #32770 is the system's window class for dialogs, message boxes included.
                box = FindWindowW(L"#32770", title.c_str());
                if (box)
                {
                    seen.found = true;
                    seen.buttons = buttonsOf(box);
                    seen.textShown = showsText(box, text);
                    // On a mismatch the loop looks again and overwrites its notes. If the box
                    // never matches it is still answered after the last attempt, so show() returns
                    // and the test fails on the notes instead of hanging.
                    if (seen.buttons == expected && seen.textShown)
                        break;
                }
                Sleep(20);
            }
            if (!box)
                return;
            // Posted, not sent, so this thread does not wait for the box's thread to handle the
            // message.
            if (press)
                PostMessageW(box, WM_COMMAND, MAKEWPARAM(press, BN_CLICKED),
                             reinterpret_cast<LPARAM>(GetDlgItem(box, press)));
            else
                PostMessageW(box, WM_CLOSE, 0, 0);
        });
}

} // namespace

// Runs first, before this program has made any window of its own.
TEST(MessageDialog, ShowsTheButtonsAskedForAndGivesThePressedOne)
{
    using Buttons = MessageDialog::Buttons;
    using Icon = MessageDialog::Icon;
    using Result = MessageDialog::Result;
    struct Case
    {
        Buttons buttons;
        Icon icon;
        int press; // 0: close the box
        std::vector<int> expectedButtons;
        Result expected;
    };
    // Closing the box, as the fifth row does with 0, counts as Cancel.
    const Case cases[] = {
        {Buttons::Ok, Icon::Information, IDOK, {IDOK}, Result::Ok},
        {Buttons::OkCancel, Icon::Warning, IDCANCEL, {IDOK, IDCANCEL}, Result::Cancel},
        {Buttons::YesNo, Icon::Question, IDNO, {IDYES, IDNO}, Result::No},
        {Buttons::YesNoCancel, Icon::Error, IDYES, {IDCANCEL, IDYES, IDNO}, Result::Yes},
        {Buttons::YesNoCancel, Icon::None, 0, {IDCANCEL, IDYES, IDNO}, Result::Cancel},
        {Buttons::RetryCancel, Icon::None, IDRETRY, {IDCANCEL, IDRETRY}, Result::Retry},
    };
    StderrCapture capture;
    int number = 0;
    for (const Case& c : cases)
    {
        // A new number in every title keeps the search from picking up the box of an earlier
        // round. The text holds a non-ASCII letter, which must reach the box unchanged.
        const std::wstring title = L"ZELK message " + std::to_wstring(++number);
        const std::wstring text = L"Something went wrong: caf\u00e9 " + std::to_wstring(number);
        Seen seen;
        // Started before show(), which would otherwise block with nobody there to answer the box.
        std::thread answering = answer(title, text, c.expectedButtons, c.press, seen);
        const Result result = MessageDialog::show(title, text, c.buttons, c.icon);
        // After the join the other thread no longer writes to `seen`, so it can be read without a
        // lock.
        answering.join();
        ASSERT_TRUE(seen.found) << "no box titled " << number;
        EXPECT_EQ(result, c.expected) << number;
        EXPECT_EQ(seen.buttons, c.expectedButtons) << number;
        EXPECT_TRUE(seen.textShown) << number;
    }
    EXPECT_EQ(capture.take(), "");
}

// No thread stands by to answer here, so the refusal has to come before a box opens; an open box
// would block the test.
TEST(MessageDialog, RefusesUnknownButtonsAndIcons)
{
    StderrCapture capture;
    EXPECT_EQ(MessageDialog::show("t", "x", static_cast<MessageDialog::Buttons>(5)),
              MessageDialog::Result::Failed);
    EXPECT_EQ(capture.take(), "Cannot show a message box with buttons 5: there is no such set\n");
    EXPECT_EQ(MessageDialog::show("t", "x", MessageDialog::Buttons::Ok,
                                  static_cast<MessageDialog::Icon>(-1)),
              MessageDialog::Result::Failed);
    EXPECT_EQ(capture.take(), "Cannot show a message box with icon -1: there is no such icon\n");
}

TEST(MessageDialogRules, StylesAndAnswers)
{
    // Flags expected in every style, whatever the buttons and icon. MB_OK is 0, so the plain Ok
    // box without an icon has these alone.
    const UINT always = MB_TASKMODAL | MB_SETFOREGROUND | MB_TOPMOST;
    EXPECT_EQ(zk::priv::messageBoxStyle(MessageDialog::Buttons::Ok, MessageDialog::Icon::None),
              UINT(MB_OK) | always);
    EXPECT_EQ(zk::priv::messageBoxStyle(MessageDialog::Buttons::YesNoCancel,
                                        MessageDialog::Icon::Warning),
              UINT(MB_YESNOCANCEL | MB_ICONWARNING) | always);
    EXPECT_EQ(
        zk::priv::messageBoxStyle(MessageDialog::Buttons::RetryCancel, MessageDialog::Icon::Error),
        UINT(MB_RETRYCANCEL | MB_ICONERROR) | always);
    struct Case
    {
        int answer;
        MessageDialog::Result expected;
    };
    // IDABORT belongs to none of the button sets tested above and reads as Cancel, so an
    // unforeseen answer is not taken for consent.
    const Case cases[] = {
        {IDOK, MessageDialog::Result::Ok},       {IDCANCEL, MessageDialog::Result::Cancel},
        {IDYES, MessageDialog::Result::Yes},     {IDNO, MessageDialog::Result::No},
        {IDRETRY, MessageDialog::Result::Retry}, {IDABORT, MessageDialog::Result::Cancel},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zk::priv::messageBoxResult(c.answer), c.expected) << c.answer;
}
