/*
 * Tests dropped files by posting WM_DROPFILES with hand-built drop blocks to real windows.
 * makeDrop builds a block, polling the window turns the message into a FilesDropped event, and
 * drops collects each event together with its paths. Whether a window takes drops is switched by
 * setFileDropEnabled and can be seen in its WS_EX_ACCEPTFILES style.
 */
#include <zk/Event.hpp>
#include <zk/String.hpp>
#include <zk/Window.hpp>

#include <gtest/gtest.h>

#include <windows.h>

#include <shlobj.h>

#include <cstring>
#include <string>
#include <vector>

using zk::Event;
using zk::String;
using zk::VideoMode;
using zk::Window;

namespace
{

// A drop as the shell hands it over: a DROPFILES block in movable global memory, the wide
// paths after it, each ended by a null and the list by another.
HGLOBAL makeDrop(const std::vector<std::wstring>& paths, POINT position)
{
    // The paths "a" and "b" become a, null, b, null, null; the empty entry at the end closes the
    // list.
    std::wstring list;
    for (const std::wstring& path : paths)
        list += path + L'\0';
    list += L'\0';
    // In bytes, with two for each wchar_t: the single path C:\a.txt has 8 characters and 2 nulls,
    // so 20 bytes follow the header.
    const SIZE_T size = sizeof(DROPFILES) + list.size() * sizeof(wchar_t);
    const HGLOBAL memory = GlobalAlloc(GHND, size);
    auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
    // The offset in bytes from the start of the header to the list, so it has to match the place
    // the copy below writes to.
    header->pFiles = sizeof(DROPFILES);
    header->pt = position;
    // The point is in client coordinates, which is why the events can be compared with the same
    // numbers.
    header->fNC = FALSE;
    header->fWide = TRUE;
    std::memcpy(reinterpret_cast<char*>(header) + sizeof(DROPFILES), list.data(),
                list.size() * sizeof(wchar_t));
    GlobalUnlock(memory);
    // Not freed here: the handle travels with the message to the window it is posted to.
    return memory;
}

// wchar_t has 16 bits on Windows, so the units are copied one to one and a surrogate pair stays
// two units, as in the result of toUtf16.
std::basic_string<unsigned short> utf16(const std::wstring& text)
{
    return std::basic_string<unsigned short>(text.begin(), text.end());
}

// The FilesDropped events that arrive within half a second, with the paths each one gave.
struct Drop
{
    Event::DropEvent event;
    std::vector<String> paths;
};

// Polls 25 times with 20 ms between, and does not stop at the first drop, so an unexpected extra
// one is seen too. The paths are fetched right at each event, because the next drop replaces them.
std::vector<Drop> drops(Window& window)
{
    std::vector<Drop> result;
    for (int attempt = 0; attempt < 25; ++attempt)
    {
        Event event;
        while (window.pollEvent(event))
            if (event.kind == Event::FilesDropped)
                result.push_back({event.drop, window.getDroppedFiles()});
        Sleep(20);
    }
    return result;
}

} // namespace

TEST(FileDrop, PathsAndPositionOfARealDrop)
{
    Window window(VideoMode(200, 150, 32), "ZELK drops");
    EXPECT_EQ(GetWindowLongW(window.getSystemHandle(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);
    window.setFileDropEnabled(true);
    EXPECT_NE(GetWindowLongW(window.getSystemHandle(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);
    EXPECT_TRUE(window.getDroppedFiles().empty());

    // Paths beyond Latin-1 and beyond the basic plane come through whole.
    const std::vector<std::wstring> first = {
        L"C:\\games\\level 1.map", L"Z:\\tmp\\caf\u00e9 \u263a.txt", L"Z:\\tmp\\\U0001F600.png"};
    const std::vector<std::wstring> second = {L"D:\\only.txt"};
    // Both drops are posted before any polling, so they wait together and each event must still
    // come with its own paths.
    PostMessageW(window.getSystemHandle(), WM_DROPFILES,
                 reinterpret_cast<WPARAM>(makeDrop(first, POINT{40, 25})), 0);
    PostMessageW(window.getSystemHandle(), WM_DROPFILES,
                 reinterpret_cast<WPARAM>(makeDrop(second, POINT{199, 0})), 0);

    const std::vector<Drop> seen = drops(window);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].event.count, 3u);
    EXPECT_EQ(seen[0].event.x, 40);
    EXPECT_EQ(seen[0].event.y, 25);
    ASSERT_EQ(seen[0].paths.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(seen[0].paths[i].toUtf16(), utf16(first[i])) << i;
    // Seven characters up to the last backslash, the emoji and four for the extension make 12; in
    // UTF-16 it would be 13 units.
    EXPECT_EQ(seen[0].paths[2].getSize(), 12u); // the emoji is one code point
    EXPECT_EQ(seen[1].event.count, 1u);
    EXPECT_EQ(seen[1].event.x, 199);
    ASSERT_EQ(seen[1].paths.size(), 1u);
    EXPECT_EQ(seen[1].paths[0].toUtf16(), utf16(second[0]));
    EXPECT_EQ(window.getDroppedFiles().size(), 1u); // the last drop taken
}

// A posted message arrives whatever the window's style says, so the window itself has to turn the
// drop down, both before dropping was enabled and after it was disabled again.
TEST(FileDrop, RefusedUnlessEnabled)
{
    Window window(VideoMode(200, 150, 32), "ZELK no drops");
    PostMessageW(window.getSystemHandle(), WM_DROPFILES,
                 reinterpret_cast<WPARAM>(makeDrop({L"C:\\a.txt"}, POINT{1, 1})), 0);
    EXPECT_TRUE(drops(window).empty());

    window.setFileDropEnabled(true);
    window.setFileDropEnabled(false);
    EXPECT_EQ(GetWindowLongW(window.getSystemHandle(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);
    PostMessageW(window.getSystemHandle(), WM_DROPFILES,
                 reinterpret_cast<WPARAM>(makeDrop({L"C:\\b.txt"}, POINT{1, 1})), 0);
    EXPECT_TRUE(drops(window).empty());
    EXPECT_TRUE(window.getDroppedFiles().empty());
}
