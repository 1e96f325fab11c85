/*
 * Runs the clipboard class against the real Windows clipboard, and the UTF-16 conversions under it
 * directly. Two helpers use the system's own calls: one reads the stored units, the other puts
 * units there as another program would. Writing and reading are thus checked separately, and a
 * mistake made in both cannot cancel out. The clipboard is shared by the whole desktop, so each
 * test first puts there what it needs. Several tests also capture stderr, because failures are
 * reported there and ordinary use must stay silent.
 */
#include "window/ClipboardText.hpp"
#include "window/win32/ClipboardOpenFailure.hpp"

#include <support/StderrCapture.hpp>
#include <support/ThreadSignal.hpp>

#include <zk/Clipboard.hpp>

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using zk::Clipboard;
using zk::String;
using Units = std::basic_string<unsigned short>;

namespace
{

// Takes each number as one character without checking it, which lets the tests build texts holding
// nulls, surrogates and values past the last plane.
String fromCodePoints(const std::basic_string<unsigned int>& codePoints)
{
    return String(codePoints);
}

// The clipboard's CF_UNICODETEXT units up to the null, read with the system's own calls; none
// when it holds no text.
Units rawClipboardText()
{
    Units units;
    // A clipboard that cannot be opened also reads as no units, so a comparison with an empty text
    // cannot tell the two apart.
    if (!OpenClipboard(NULL))
        return units;
    // The handle stays the clipboard's property: it is locked and unlocked here but must not be
    // freed.
    const HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (const unsigned short* text =
            data ? static_cast<const unsigned short*>(GlobalLock(data)) : nullptr)
    {
        // Copies up to the first null. The copy has to be made before the unlock and the close,
        // after which the pointer may no longer be used.
        units = text;
        GlobalUnlock(data);
    }
    CloseClipboard();
    return units;
}

// Puts units (and the null after them) on the clipboard with the system's own calls; with no
// units at all, leaves the clipboard empty.
bool setRawClipboard(const std::vector<unsigned short>& units)
{
    // A message-only window, never shown. EmptyClipboard makes the window that opened the
    // clipboard its owner, and after opening with NULL there would be no owner and
    // SetClipboardData would fail.
    const HWND owner = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL,
                                       GetModuleHandleW(NULL), NULL);
    bool done = owner && OpenClipboard(owner) && EmptyClipboard();
    if (done && !units.empty())
    {
        // SetClipboardData needs movable memory. The block is exactly as long as units and no null
        // is added, so a caller who wants terminated text passes the 0 itself.
        const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, units.size() * sizeof(unsigned short));
        std::memcpy(GlobalLock(memory), units.data(), units.size() * sizeof(unsigned short));
        GlobalUnlock(memory);
        // On success the memory belongs to the system and must not be freed or written here.
        done = SetClipboardData(CF_UNICODETEXT, memory) != NULL;
    }
    CloseClipboard();
    DestroyWindow(owner);
    return done;
}

} // namespace

TEST(Clipboard, TextRoundTrips)
{
    struct Case
    {
        const char* what;
        std::basic_string<unsigned int> codePoints;
        Units units;
    };
    // Each case gives the characters and the units they must be stored as. U+1D11E less 0x10000 is
    // 0xD11E, whose upper ten bits 0x34 and lower ten 0x11E give 0xD834 and 0xDD1E.
    const Case cases[] = {
        {"ASCII",
         {'h', 'e', 'l', 'l', 'o', ' ', '1', '!'},
         {'h', 'e', 'l', 'l', 'o', ' ', '1', '!'}},
        {"empty", {}, {}},
        {"Latin and Cyrillic",
         {'G', 0xFC, 0xDF, 'e', ' ', 0x0416, 0x0436},
         {'G', 0xFC, 0xDF, 'e', ' ', 0x0416, 0x0436}},
        {"CJK", {0x65E5, 0x672C, 0x8A9E}, {0x65E5, 0x672C, 0x8A9E}},
        {"astral", {0x1D11E, ' ', 0x1F600}, {0xD834, 0xDD1E, ' ', 0xD83D, 0xDE00}},
        {"lines and tabs",
         {'a', '\r', '\n', 'b', '\t', 'c', '\n'},
         {'a', '\r', '\n', 'b', '\t', 'c', '\n'}},
        {"last plane", {0x10FFFF}, {0xDBFF, 0xDFFF}},
    };
    StderrCapture capture;
    for (const Case& c : cases)
    {
        const String text = fromCodePoints(c.codePoints);
        ASSERT_TRUE(Clipboard::setString(text)) << c.what;
        EXPECT_EQ(rawClipboardText(), c.units) << c.what;
        EXPECT_EQ(Clipboard::getString().toUtf32(), c.codePoints) << c.what;

        // Text put there by someone else reads the same.
        std::vector<unsigned short> raw(c.units.begin(), c.units.end());
        // For the empty case this makes a text of a single null. Without it setRawClipboard would
        // get no units and leave the clipboard with no text at all, which is a different case with
        // its own test.
        raw.push_back(0);
        ASSERT_TRUE(setRawClipboard(raw)) << c.what;
        EXPECT_EQ(Clipboard::getString().toUtf32(), c.codePoints) << c.what;
    }
    EXPECT_EQ(capture.take(), "");
}

TEST(Clipboard, TextEndsAtItsFirstNull)
{
    // The string holds four characters, but CF_UNICODETEXT ends at a null, so 'c' is lost when it
    // is stored.
    ASSERT_TRUE(Clipboard::setString(fromCodePoints({'a', 'b', 0, 'c'})));
    EXPECT_EQ(rawClipboardText(), (Units{'a', 'b'}));
    EXPECT_EQ(Clipboard::getString().toUtf32(), (std::basic_string<unsigned int>{'a', 'b'}));

    // Text from elsewhere without its null is read no further than its memory (the system may
    // also have put a null in its last unit).
    ASSERT_TRUE(setRawClipboard({'x', 'y', 'z', 'w'}));
    const std::basic_string<unsigned int> read = Clipboard::getString().toUtf32();
    // Three and not four, because the system may have overwritten the 'w' with a null.
    ASSERT_GE(read.size(), 3u);
    EXPECT_EQ(read.substr(0, 3), (std::basic_string<unsigned int>{'x', 'y', 'z'}));
}

TEST(Clipboard, AClipboardWithoutTextReadsAsEmpty)
{
    // Puts text there first, so the empty result below must come from the clearing and not from a
    // clipboard that was empty all along.
    ASSERT_TRUE(Clipboard::setString("something"));
    ASSERT_TRUE(setRawClipboard({}));
    StderrCapture capture;
    EXPECT_TRUE(Clipboard::getString().isEmpty());
    EXPECT_EQ(capture.take(), "");
}

TEST(Clipboard, UnitsDecodeWithPairsKeptAndLoneHalvesReplaced)
{
    struct Case
    {
        const char* what;
        Units units;
        std::basic_string<unsigned int> expected;
    };
    // A high surrogate without its low half is replaced alone and the unit after it is looked at
    // afresh: in 0xD800 0xD83D 0xDE00 the first becomes 0xFFFD and the other two still form
    // U+1F600.
    const Case cases[] = {
        {"a pair", {0xD83D, 0xDE00}, {0x1F600}},
        {"a lone high surrogate", {'a', 0xD83D, 'b'}, {'a', 0xFFFD, 'b'}},
        {"a lone low surrogate", {0xDE00, 'c'}, {0xFFFD, 'c'}},
        {"a high surrogate at the end", {'d', 0xDBFF}, {'d', 0xFFFD}},
        {"two high surrogates, then a low", {0xD800, 0xD83D, 0xDE00}, {0xFFFD, 0x1F600}},
        {"reversed halves", {0xDE00, 0xD83D}, {0xFFFD, 0xFFFD}},
        {"a null ends it", {'e', 0, 'f'}, {'e'}},
        {"the edges of the BMP", {0xD7FF, 0xE000, 0xFFFF}, {0xD7FF, 0xE000, 0xFFFF}},
    };
    // textFromUtf16 takes a pointer range, so the case with a null inside shows that it stops
    // there even though the range goes on.
    for (const Case& c : cases)
        EXPECT_EQ(
            zk::priv::textFromUtf16(c.units.data(), c.units.data() + c.units.size()).toUtf32(),
            c.expected)
            << c.what;

    // From the real clipboard, too.
    ASSERT_TRUE(setRawClipboard({'a', 0xD83D, 'b', 0xDE00, 0}));
    EXPECT_EQ(Clipboard::getString().toUtf32(),
              (std::basic_string<unsigned int>{'a', 0xFFFD, 'b', 0xFFFD}));
}

// What UTF-16 cannot hold is stored as U+FFFD, the rest as it is: the rule reading follows.
TEST(Clipboard, CharactersUtf16CannotHoldAreStoredAsReplacements)
{
    struct Case
    {
        const char* what;
        std::basic_string<unsigned int> codePoints;
        Units units;
    };
    // 0xD83D and 0xDE00 given as two characters must become two replacements. Stored as they are,
    // they would read back as the single character U+1F600.
    const Case cases[] = {
        {"the first surrogate", {'a', 0xD800, 'b'}, {'a', 0xFFFD, 'b'}},
        {"the last surrogate", {0xDFFF}, {0xFFFD}},
        {"a high and a low surrogate as two characters", {0xD83D, 0xDE00}, {0xFFFD, 0xFFFD}},
        {"past the last plane", {'c', 0x110000, 0xFFFFFFFF, 'd'}, {'c', 0xFFFD, 0xFFFD, 'd'}},
        {"around the surrogates", {0xD7FF, 0xE000, 0x10FFFF}, {0xD7FF, 0xE000, 0xDBFF, 0xDFFF}},
    };
    StderrCapture capture;
    for (const Case& c : cases)
    {
        const String text = fromCodePoints(c.codePoints);
        EXPECT_EQ(zk::priv::utf16FromText(text), c.units) << c.what;
        ASSERT_TRUE(Clipboard::setString(text)) << c.what;
        EXPECT_EQ(rawClipboardText(), c.units) << c.what;
        // The original characters cannot be expected back after a replacement, so the reading is
        // compared with what the stored units decode to.
        EXPECT_EQ(
            Clipboard::getString().toUtf32(),
            zk::priv::textFromUtf16(c.units.data(), c.units.data() + c.units.size()).toUtf32())
            << c.what;
    }
    EXPECT_EQ(capture.take(), "");
}

TEST(Clipboard, HeldOpenElsewhereGivesAMessageAndNoChange)
{
    ASSERT_TRUE(Clipboard::setString("before"));

    ThreadSignal opened;
    ThreadSignal done;
    std::thread holder(
        [&]
        {
            // The clipboard has to be closed by the thread that opened it, so this thread keeps it
            // open until told to finish.
            const bool open = OpenClipboard(NULL) != 0;
            // Raised even when the opening failed, so the main thread does not sit out its
            // timeout; the expectations below then fail instead.
            opened.raise();
            done.waitFor(std::chrono::seconds(10));
            if (open)
                CloseClipboard();
        });
    ASSERT_TRUE(opened.waitFor(std::chrono::seconds(10)));

    StderrCapture capture;
    const String read = Clipboard::getString();
    const bool written = Clipboard::setString("after");
    const std::string messages = capture.take();
    // Must come before join, or the holder would wait out its ten seconds first.
    done.raise();
    holder.join();

    EXPECT_TRUE(read.isEmpty());
    EXPECT_FALSE(written);
    EXPECT_EQ(messages, "Failed to read the clipboard (another window holds it open)\n"
                        "Failed to write to the clipboard (another window holds it open)\n");
    // With the holder gone the clipboard can be read again, and the refused write has left the
    // earlier text in place.
    EXPECT_EQ(Clipboard::getString(), String("before"));
}

TEST(Clipboard, OpenFailuresAreNamed)
{
    EXPECT_EQ(zk::priv::clipboardOpenFailure(ERROR_ACCESS_DENIED), "another window holds it open");
    // Errors other than a denied access are given by number; this constant is 1400.
    EXPECT_EQ(zk::priv::clipboardOpenFailure(ERROR_INVALID_WINDOW_HANDLE), "system error 1400");
}

TEST(Clipboard, ThreadsTakeTurns)
{
    std::vector<std::thread> threads;
    // One counter per thread, and the vector is not resized while they run, so no lock is needed.
    std::vector<int> failures(4, 0);
    for (int index = 0; index < 4; ++index)
        threads.emplace_back(
            [&failures, index]
            {
                // The character is built from its code, so index 2 gives "thread 2". All four
                // texts are eight characters long.
                const String text =
                    String("thread ") + String(static_cast<unsigned int>('0' + index));
                for (int round = 0; round < 20; ++round)
                {
                    if (!Clipboard::setString(text))
                        ++failures[static_cast<std::size_t>(index)];
                    // Another thread may have written in between, so only the length is compared:
                    // it is the same whoever wrote last, while a failed read would give an empty
                    // string.
                    if (Clipboard::getString().getSize() != text.getSize())
                        ++failures[static_cast<std::size_t>(index)];
                }
            });
    // The counters may be read only after the threads have been joined.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures, std::vector<int>(4, 0));
}
