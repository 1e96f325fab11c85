/*
 * Loads cursors from the system and from pixels, then checks through Win32 calls what the handles
 * contain, how long they live and when a window shows them. The load tests use a Cursor alone and
 * read its handle back with GetIconInfo. The window tests either send WM_SETCURSOR directly, which
 * needs no real pointer, or move the real pointer in and out of a foreground window. Several tests
 * first put a different cursor in place, so that the expected one can't be there by accident.
 */
#include "window/CursorImpl.hpp"

#include "InputTestSupport.hpp"

#include <support/StderrCapture.hpp>

#include <zk/Cursor.hpp>
#include <zk/Window.hpp>

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

using zk::Cursor;
using zk::Vector2u;

namespace
{

// A picture whose every pixel differs: red and green count the column and row, blue and alpha
// are fixed.
std::vector<std::uint8_t> gradient(Vector2u size)
{
    // The colour steps of 8 fit a byte up to column or row 31, which gives 248; from 32 on they
    // would wrap and repeat. The largest picture made here is 16 x 24.
    std::vector<std::uint8_t> pixels;
    for (unsigned int y = 0; y < size.y; ++y)
        for (unsigned int x = 0; x < size.x; ++x)
            pixels.insert(pixels.end(), {static_cast<std::uint8_t>(x * 8),
                                         static_cast<std::uint8_t>(y * 8), 0x40, 0xFF});
    return pixels;
}

// The colour bitmap of a cursor, read back as top-down BGRA.
std::vector<std::uint8_t> colourBits(const ICONINFO& info, Vector2u size)
{
    BITMAPINFO header = {};
    header.bmiHeader.biSize = sizeof(header.bmiHeader);
    header.bmiHeader.biWidth = static_cast<LONG>(size.x);
    // A negative height asks for the rows top-down, the order in which gradient writes them. At 32
    // bits a pixel the rows need no padding, so the result lines up byte for byte with the source.
    header.bmiHeader.biHeight = -static_cast<LONG>(size.y);
    header.bmiHeader.biPlanes = 1;
    header.bmiHeader.biBitCount = 32;
    header.bmiHeader.biCompression = BI_RGB;
    std::vector<std::uint8_t> bits(size.x * size.y * 4);
    const HDC screen = GetDC(NULL);
    GetDIBits(screen, info.hbmColor, 0, size.y, bits.data(), &header, DIB_RGB_COLORS);
    ReleaseDC(NULL, screen);
    return bits;
}

bool isLiveIcon(zk::CursorHandle cursor)
{
    ICONINFO info = {};
    // GetIconInfo fails for a handle that has been destroyed, which makes it a test for life.
    if (!GetIconInfo(cursor, &info))
        return false;
    // GetIconInfo creates new bitmaps for its caller, so they are deleted here; otherwise each
    // check would leak two GDI objects.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return true;
}

void sendSetCursor(HWND window, WORD hitTest)
{
    // The low word carries the hit test and the high word the mouse message. SendMessageW returns
    // only after the window procedure has handled it, so callers can check GetCursor right away.
    SendMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window),
                 MAKELPARAM(hitTest, WM_MOUSEMOVE));
}

} // namespace

TEST(Cursor, SystemCursorsAreTheSystemsOwn)
{
    struct Case
    {
        Cursor::Type type;
        WORD id;
    };
    const Case cases[] = {
        {Cursor::Type::Arrow, 32512},
        {Cursor::Type::Wait, 32514},
        {Cursor::Type::Text, 32513},
        {Cursor::Type::Hand, 32649},
        {Cursor::Type::SizeHorizontal, 32644},
        {Cursor::Type::SizeVertical, 32645},
        {Cursor::Type::SizeTopLeftBottomRight, 32642},
        {Cursor::Type::SizeBottomLeftTopRight, 32643},
        {Cursor::Type::Cross, 32515},
        {Cursor::Type::NotAllowed, 32648},
    };
    StderrCapture capture;
    for (const Case& c : cases)
    {
        // The system hands out one shared handle per predefined cursor, so comparing handles is
        // enough to tell that the right one was loaded.
        const HCURSOR expected = LoadCursorW(NULL, MAKEINTRESOURCEW(c.id));
        ASSERT_NE(expected, nullptr) << c.id;
        {
            Cursor cursor;
            EXPECT_EQ(cursor.getSystemHandle(), nullptr);
            EXPECT_TRUE(cursor.loadFromSystem(c.type)) << c.id;
            EXPECT_EQ(cursor.getSystemHandle(), expected) << c.id;
        }
        // Shared: a Cursor that lets it go leaves it alive.
        EXPECT_TRUE(isLiveIcon(expected)) << c.id;
    }
    EXPECT_EQ(capture.take(), "");
}

TEST(Cursor, UnknownSystemTypeGivesAMessage)
{
    StderrCapture capture;
    Cursor cursor;
    // Gives the object a cursor first, so the null handle below shows that a failed load drops the
    // old cursor and does not keep it.
    ASSERT_TRUE(cursor.loadFromSystem(Cursor::Type::Hand));
    EXPECT_FALSE(cursor.loadFromSystem(static_cast<Cursor::Type>(42)));
    EXPECT_EQ(cursor.getSystemHandle(), nullptr);
    EXPECT_EQ(capture.take(), "Failed to load the system cursor 42 (no such cursor type)\n");
}

TEST(Cursor, PixelsMakeACursorWithItsHotSpot)
{
    StderrCapture capture;
    // Width and height differ, and the hot spot's 21 fits only the height, so swapped axes would
    // be noticed.
    const Vector2u size(16, 24);
    const std::vector<std::uint8_t> pixels = gradient(size);
    Cursor cursor;
    ASSERT_TRUE(cursor.loadFromPixels(pixels.data(), size, Vector2u(3, 21)));
    ASSERT_NE(cursor.getSystemHandle(), nullptr);

    ICONINFO info = {};
    ASSERT_TRUE(GetIconInfo(cursor.getSystemHandle(), &info));
    // FALSE marks a cursor and not an icon; only a cursor keeps a chosen hot spot, since an icon's
    // is its centre.
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(info.xHotspot, 3u);
    EXPECT_EQ(info.yHotspot, 21u);
    ASSERT_NE(info.hbmColor, nullptr);
    BITMAP bitmap = {};
    GetObjectW(info.hbmColor, sizeof(bitmap), &bitmap);
    EXPECT_EQ(bitmap.bmWidth, 16);
    EXPECT_EQ(bitmap.bmHeight, 24);

    const std::vector<std::uint8_t> bits = colourBits(info, size);
    for (std::size_t i = 0; i < bits.size(); i += 4)
    {
        // The source is RGBA and the bitmap BGRA, so red and blue change places while green and
        // alpha stay. ASSERT stops at the first wrong pixel instead of reporting up to 384 of
        // them.
        ASSERT_EQ(bits[i + 0], pixels[i + 2]) << "blue of pixel " << i / 4;
        ASSERT_EQ(bits[i + 1], pixels[i + 1]) << "green of pixel " << i / 4;
        ASSERT_EQ(bits[i + 2], pixels[i + 0]) << "red of pixel " << i / 4;
        ASSERT_EQ(bits[i + 3], pixels[i + 3]) << "alpha of pixel " << i / 4;
    }
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    EXPECT_EQ(capture.take(), "");
}

TEST(Cursor, APixelCursorIsDestroyedWithItsCursorOrANewLoad)
{
    const Vector2u size(8, 8);
    const std::vector<std::uint8_t> pixels = gradient(size);
    zk::CursorHandle first = nullptr;
    {
        Cursor cursor;
        ASSERT_TRUE(cursor.loadFromPixels(pixels.data(), size, Vector2u(0, 0)));
        first = cursor.getSystemHandle();
        EXPECT_TRUE(isLiveIcon(first));

        // A successful load over an existing pixel cursor must destroy the earlier handle, while
        // the block's end below covers the destructor.
        ASSERT_TRUE(cursor.loadFromPixels(pixels.data(), size, Vector2u(7, 7)));
        EXPECT_FALSE(isLiveIcon(first));
        first = cursor.getSystemHandle();
        EXPECT_TRUE(isLiveIcon(first));
    }
    EXPECT_FALSE(isLiveIcon(first));
}

TEST(Cursor, UnusablePixelsGiveAMessage)
{
    const std::vector<std::uint8_t> pixels = gradient(Vector2u(16, 16));
    struct Case
    {
        const std::uint8_t* pixels;
        Vector2u size;
        Vector2u hotspot;
        std::string message;
    };
    // The buffer holds 16 x 16 pixels, so the oversized cases must be refused from the numbers
    // alone, before any pixel is read. 1025 is one past the limit, and 4000000000 would turn
    // negative in a signed 32-bit integer. A hot spot of 16 is the first column outside a width of
    // 16.
    const Case cases[] = {
        {nullptr, Vector2u(16, 16), Vector2u(0, 0), "no pixels"},
        {pixels.data(), Vector2u(0, 16), Vector2u(0, 0), "its size, 0 x 16, is empty"},
        {pixels.data(), Vector2u(16, 0), Vector2u(0, 0), "its size, 16 x 0, is empty"},
        {pixels.data(), Vector2u(1025, 1), Vector2u(0, 0),
         "its size, 1025 x 1, is larger than 1024 x 1024"},
        {pixels.data(), Vector2u(1, 4000000000u), Vector2u(0, 0),
         "its size, 1 x 4000000000, is larger than 1024 x 1024"},
        {pixels.data(), Vector2u(16, 16), Vector2u(16, 0),
         "its hot spot (16, 0) is outside its 16 x 16 pixels"},
        {pixels.data(), Vector2u(16, 16), Vector2u(2, 99),
         "its hot spot (2, 99) is outside its 16 x 16 pixels"},
    };
    for (const Case& c : cases)
    {
        StderrCapture capture;
        Cursor cursor;
        // Loaded so that the refused call has a cursor to let go of, which the null handle then
        // shows.
        ASSERT_TRUE(cursor.loadFromSystem(Cursor::Type::Cross));
        EXPECT_FALSE(cursor.loadFromPixels(c.pixels, c.size, c.hotspot)) << c.message;
        EXPECT_EQ(cursor.getSystemHandle(), nullptr) << c.message;
        EXPECT_EQ(capture.take(), "Failed to create a cursor from pixels (" + c.message + ")\n");
        // The message printed in the brackets and the text from pixelCursorProblem must be the
        // same.
        EXPECT_EQ(zk::priv::pixelCursorProblem(c.pixels, c.size, c.hotspot), c.message);
    }
    // Both numbers sit at the limit: 1024 is the largest size and 1023 the last column. The buffer
    // is far smaller than that, so this function must not read the pixels.
    EXPECT_EQ(zk::priv::pixelCursorProblem(pixels.data(), Vector2u(1024, 1024), Vector2u(1023, 0)),
              "");
}

TEST(Cursor, AWindowShowsItsCursorOnEverySetCursorMessage)
{
    StderrCapture capture;
    zk::Window window(zk::VideoMode(200, 150, 32), "ZELK cursor test");
    const HWND handle = window.getSystemHandle();
    const HCURSOR arrow = LoadCursorW(NULL, MAKEINTRESOURCEW(32512));
    const HCURSOR hand = LoadCursorW(NULL, MAKEINTRESOURCEW(32649));

    // The arrow after creation.
    SetCursor(hand);
    // The hand was put up first, so the arrow can only come from the window's answer to this
    // message.
    sendSetCursor(handle, HTCLIENT);
    EXPECT_EQ(GetCursor(), arrow);

    const Vector2u size(12, 12);
    const std::vector<std::uint8_t> pixels = gradient(size);
    Cursor custom;
    ASSERT_TRUE(custom.loadFromPixels(pixels.data(), size, Vector2u(6, 6)));
    window.setMouseCursor(custom);

    struct Step
    {
        const char* what;
        WORD hitTest;
        HCURSOR expected;
    };
    SetCursor(hand);
    for (const Step& step :
         {Step{"over the drawable area", HTCLIENT, custom.getSystemHandle()},
          Step{"over the title bar: the system's arrow", HTCAPTION, arrow},
          Step{"over the drawable area again", HTCLIENT, custom.getSystemHandle()}})
    {
        // Outside the drawable area the hand replaces the custom cursor first, so the arrow must
        // really be set by handling the message.
        if (step.hitTest != HTCLIENT)
            SetCursor(hand);
        sendSetCursor(handle, step.hitTest);
        EXPECT_EQ(GetCursor(), step.expected) << step.what;
    }

    // Hidden, then shown again: the window's own cursor comes back, not the arrow.
    window.setMouseCursorVisible(false);
    // While hidden, the answer to the message is a null cursor, which is how Windows shows none.
    sendSetCursor(handle, HTCLIENT);
    EXPECT_EQ(GetCursor(), nullptr);
    window.setMouseCursorVisible(true);
    SetCursor(hand);
    sendSetCursor(handle, HTCLIENT);
    EXPECT_EQ(GetCursor(), custom.getSystemHandle());

    // A cursor set while hidden stays hidden until shown.
    Cursor hourglass;
    ASSERT_TRUE(hourglass.loadFromSystem(Cursor::Type::Wait));
    window.setMouseCursorVisible(false);
    window.setMouseCursor(hourglass);
    sendSetCursor(handle, HTCLIENT);
    EXPECT_EQ(GetCursor(), nullptr);
    window.setMouseCursorVisible(true);
    sendSetCursor(handle, HTCLIENT);
    EXPECT_EQ(GetCursor(), hourglass.getSystemHandle());
    // Puts a known cursor back, so that the refusal below can be seen to change nothing.
    window.setMouseCursor(custom);

    // A cursor that holds none is refused and the window keeps its own.
    Cursor empty;
    window.setMouseCursor(empty);
    sendSetCursor(handle, HTCLIENT);
    EXPECT_EQ(GetCursor(), custom.getSystemHandle());
    EXPECT_EQ(capture.take(), "Failed to set the mouse cursor (the cursor holds none)\n");

    // A system cursor, and a closed window ignores the call.
    Cursor text;
    ASSERT_TRUE(text.loadFromSystem(Cursor::Type::Text));
    window.setMouseCursor(text);
    sendSetCursor(handle, HTCLIENT);
    EXPECT_EQ(GetCursor(), text.getSystemHandle());
    window.setMouseCursor(custom);
    // Closes the window while its cursors still exist: they are declared after it, so they are
    // destroyed before it when the test ends.
    window.close();
    window.setMouseCursor(text);
    EXPECT_EQ(capture.take(), "");
}

TEST(Cursor, ThePointerEnteringTheWindowShowsItsCursor)
{
    ForegroundWindow foreground;
    const HWND handle = foreground.window.getSystemHandle();
    Cursor wait;
    ASSERT_TRUE(wait.loadFromSystem(Cursor::Type::Wait));

    // Set while the pointer is outside: nothing changes until it comes in.
    RECT frame;
    GetWindowRect(handle, &frame);
    // 40 pixels beyond the frame's bottom-right corner. The wait for MouseLeave makes sure the
    // window has noticed before a cursor is set.
    SetCursorPos(frame.right + 40, frame.bottom + 40);
    ASSERT_TRUE(foreground.waitForEvent(zk::Event::MouseLeave));
    // Recorded after the pointer has left, as the cursor shown out there is not the window's to
    // choose.
    const HCURSOR outside = GetCursor();
    foreground.window.setMouseCursor(wait);
    EXPECT_EQ(GetCursor(), outside);

    // Client coordinates, so they are converted to the screen coordinates that SetCursorPos
    // expects.
    POINT middle = {100, 75};
    ClientToScreen(handle, &middle);
    SetCursorPos(middle.x, middle.y);
    EXPECT_TRUE(foreground.waitUntil(
        [&]
        {
            return GetCursor() == wait.getSystemHandle();
        }));

    // Set while the pointer is inside: shown at once.
    Cursor cross;
    ASSERT_TRUE(cross.loadFromSystem(Cursor::Type::Cross));
    foreground.window.setMouseCursor(cross);
    EXPECT_EQ(GetCursor(), cross.getSystemHandle());
    // A further move inside makes the system ask for the cursor again, and the answer must be the
    // new cross and not the earlier hourglass.
    SetCursorPos(middle.x + 5, middle.y + 5);
    foreground.pump();
    EXPECT_EQ(GetCursor(), cross.getSystemHandle());
    // Closed here because both cursors are declared after the window and so would be destroyed
    // while it was still open.
    foreground.window.close();
}
