/*
 * Checks how the Win32 window turns input method messages into composition and text events, and
 * how it places the candidate window. The tests either send WM_IME messages directly or drive the
 * window's input context through the Imm functions, then compare the drained events with the text
 * the window reports. Events are drained before a sequence starts, so that those left from
 * creating the window don't mix with the ones under test.
 */
#include "EventDrain.hpp"
#include "window/win32/WindowImplWin32.hpp"

#include <support/StderrCapture.hpp>

#include <zk/ContextSettings.hpp>
#include <zk/String.hpp>
#include <zk/Window.hpp>
#include <zk/WindowStyle.hpp>

#include <gtest/gtest.h>

#include <windows.h>

#include <imm.h>

#include <memory>
#include <vector>

using zk::Event;
using zk::priv::WindowImplWin32;

namespace
{

std::unique_ptr<WindowImplWin32> makeWindow()
{
    return std::make_unique<WindowImplWin32>(zk::VideoMode(200, 150), zk::String("IME test"),
                                             zk::Style::Titlebar, zk::ContextSettings());
}

// The composition text as the input method reports it to anyone who asks.
std::wstring systemComposition(HWND handle)
{
    const HIMC context = ImmGetContext(handle);
    if (!context)
        return std::wstring();
    std::wstring text;
    // With no buffer the call returns the size in bytes, not characters: 4 bytes make a string of
    // 2 wchar_t. Errors come back as negative values, which leave the text empty just as a size of
    // 0 does.
    const LONG bytes = ImmGetCompositionStringW(context, GCS_COMPSTR, nullptr, 0);
    if (bytes > 0)
    {
        text.resize(static_cast<std::size_t>(bytes) / sizeof(wchar_t));
        ImmGetCompositionStringW(context, GCS_COMPSTR, &text[0], static_cast<DWORD>(bytes));
    }
    ImmReleaseContext(handle, context);
    return text;
}

} // namespace

TEST(Ime, CompositionMessagesBecomeCompositionEvents)
{
    auto window = makeWindow();
    const HWND handle = window->getSystemHandle();
    drain(*window);

    // SendMessageW returns after the window procedure has handled the message, so the order of
    // these calls fixes the order of the events.
    SendMessageW(handle, WM_IME_STARTCOMPOSITION, 0, 0);
    SendMessageW(handle, WM_IME_COMPOSITION, 0, GCS_COMPSTR | GCS_CURSORPOS);
    // Only the committed text changed: nothing to update.
    SendMessageW(handle, WM_IME_COMPOSITION, 0, GCS_RESULTSTR);
    SendMessageW(handle, WM_IME_ENDCOMPOSITION, 0, 0);

    // The messages are synthetic and carry no text, so the expected text is taken from the system
    // rather than written down here.
    const std::wstring expected = systemComposition(handle);
    Event event;
    ASSERT_TRUE(window->popEvent(event, false));
    EXPECT_EQ(event.kind, Event::CompositionStarted);
    ASSERT_TRUE(window->popEvent(event, false));
    ASSERT_EQ(event.kind, Event::CompositionUpdated);
    // What the system's input method holds (nothing, without a user typing into one).
    EXPECT_EQ(window->getCompositionText(), zk::String(expected));
    EXPECT_EQ(event.composition.length, expected.size());
    EXPECT_LE(event.composition.cursor, event.composition.length);
    ASSERT_TRUE(window->popEvent(event, false));
    EXPECT_EQ(event.kind, Event::CompositionEnded);
    // An empty queue here proves that the message with GCS_RESULTSTR alone produced no second
    // update.
    EXPECT_EQ(kinds(drain(*window)), std::vector<Event::Kind>{});
}

TEST(Ime, TheInputMethodsCompositionAndItsCommittedText)
{
    auto window = makeWindow();
    const HWND handle = window->getSystemHandle();
    drain(*window);

    // The window's input method composes a kana and U+1F600 (a surrogate pair), as a user's
    // typing would make it.
    const HIMC context = ImmGetContext(handle);
    ASSERT_NE(context, nullptr);
    // The array holds four wchar_t: the kana, two surrogates and the null. The size passed below
    // is in bytes, 8 - 2 = 6, which leaves the null out.
    wchar_t composed[] = L"\u304B\U0001F600";
    ASSERT_TRUE(
        ImmSetCompositionStringW(context, SCS_SETSTR, composed, sizeof(composed) - 2, nullptr, 0));
    std::vector<Event> events = drain(*window);
    ASSERT_EQ(kinds(events),
              (std::vector<Event::Kind>{Event::CompositionStarted, Event::CompositionUpdated}));
    // Length and cursor count code points, not UTF-16 units: the surrogate pair counts once,
    // giving 2 rather than 3.
    EXPECT_EQ(events[1].composition.length, 2u);
    EXPECT_EQ(events[1].composition.cursor, 2u);
    EXPECT_EQ(window->getCompositionText(),
              zk::String(std::basic_string<unsigned int>{0x304B, 0x1F600}));

    // Committed: the composition empties and ends, and the text arrives as typed text.
    ASSERT_TRUE(ImmNotifyIME(context, NI_COMPOSITIONSTR, CPS_COMPLETE, 0));
    ImmReleaseContext(handle, context);
    events.clear();
    // The events may need several drains to arrive, so this gathers them for up to 50 rounds of 10
    // ms and stops once the four expected ones are in.
    for (int attempt = 0; attempt < 50 && events.size() < 4; ++attempt)
    {
        const std::vector<Event> more = drain(*window);
        events.insert(events.end(), more.begin(), more.end());
        Sleep(10);
    }
    ASSERT_EQ(kinds(events),
              (std::vector<Event::Kind>{Event::CompositionUpdated, Event::CompositionEnded,
                                        Event::TextInput, Event::TextInput}));
    EXPECT_EQ(events[0].composition.length, 0u);
    // The pair arrives as one TextInput with the whole code point, not as two halves.
    EXPECT_EQ(events[2].text.codePoint, 0x304Bu);
    EXPECT_EQ(events[3].text.codePoint, 0x1F600u);
    EXPECT_TRUE(window->getCompositionText().isEmpty());
}

TEST(Ime, TheCandidateWindowGoesWhereAsked)
{
    auto window = makeWindow();
    const HWND handle = window->getSystemHandle();

    StderrCapture capture;
    ASSERT_TRUE(window->setTextCompositionPosition(zk::Vector2<int>(40, 30)));
    EXPECT_EQ(capture.take(), "");

    const HIMC context = ImmGetContext(handle);
    ASSERT_NE(context, nullptr);
    CANDIDATEFORM candidates = {};
    // Index 0 is the first of the candidate windows an input context can have.
    ASSERT_TRUE(ImmGetCandidateWindow(context, 0, &candidates));
    EXPECT_EQ(candidates.dwStyle, static_cast<DWORD>(CFS_CANDIDATEPOS));
    EXPECT_EQ(candidates.ptCurrentPos.x, 40);
    EXPECT_EQ(candidates.ptCurrentPos.y, 30);
    COMPOSITIONFORM composition = {};
    ASSERT_TRUE(ImmGetCompositionWindow(context, &composition));
    EXPECT_EQ(composition.ptCurrentPos.x, 40);
    EXPECT_EQ(composition.ptCurrentPos.y, 30);
    ImmReleaseContext(handle, context);

    // A window the application has taken its input method context from.
    const HIMC own = ImmAssociateContext(handle, NULL);
    EXPECT_FALSE(window->setTextCompositionPosition(zk::Vector2<int>(40, 30)));
    EXPECT_EQ(capture.take(), "The window has no input method context\n");
    ImmAssociateContext(handle, own);

    // A default-constructed Window was never opened, so it must refuse the position with its own
    // message and report an empty text.
    zk::Window closed;
    EXPECT_FALSE(closed.setTextCompositionPosition(zk::Vector2<int>(0, 0)));
    EXPECT_EQ(capture.take(), "Cannot place the text composition of a closed window\n");
    EXPECT_TRUE(closed.getCompositionText().isEmpty());
}
