/*
 * Supplies native cursors of two kinds: the system's own, loaded by resource number, and ones
 * built from RGBA pixels. A pixel cursor is assembled from a colour bitmap and a mask, which are
 * released as soon as the cursor exists or has failed. Failures are reported to err() where they
 * happen and reach the caller as a null handle. Only pixel cursors are to be given to
 * destroyPixelCursor, since the system cursors are shared.
 */
#include "CursorImpl.hpp"

#include <zk/Err.hpp>

#include <windows.h>

#include <cstddef>
#include <ostream>
#include <vector>

namespace zk::priv
{
namespace
{

// The resource numbers of the IDC_ cursors, which the Win32 headers give in the narrow or the
// wide form depending on the character setting.
WORD systemCursorId(Cursor::Type type)
{
    switch (type)
    {
    case Cursor::Type::Arrow:
        return 32512; // IDC_ARROW
    case Cursor::Type::Wait:
        return 32514; // IDC_WAIT
    case Cursor::Type::Text:
        return 32513; // IDC_IBEAM
    case Cursor::Type::Hand:
        return 32649; // IDC_HAND
    case Cursor::Type::SizeHorizontal:
        return 32644; // IDC_SIZEWE
    case Cursor::Type::SizeVertical:
        return 32645; // IDC_SIZENS
    case Cursor::Type::SizeTopLeftBottomRight:
        return 32642; // IDC_SIZENWSE
    case Cursor::Type::SizeBottomLeftTopRight:
        return 32643; // IDC_SIZENESW
    case Cursor::Type::Cross:
        return 32515; // IDC_CROSS
    case Cursor::Type::NotAllowed:
        return 32648; // IDC_NO
    }
    // No resource has number 0, so loadSystemCursor takes it to mean an unknown type.
    return 0;
}

void reportPixelFailure(const char* step)
{
    // Read before anything is printed, as writing to the stream may change the thread's last
    // error.
    const DWORD error = GetLastError();
    err() << "Failed to create a cursor from pixels (" << step << ": system error " << error << ")"
          << std::endl;
}

// A top-down 32-bit colour bitmap of the pixels, in the BGRA order of a DIB.
HBITMAP createColourBitmap(const std::uint8_t* pixels, Vector2<unsigned int> size)
{
    BITMAPV5HEADER header = {};
    header.bV5Size = sizeof(header);
    header.bV5Width = static_cast<LONG>(size.x);
    // A negative height puts the first row at the top, so the pixels can be copied in their own
    // order without flipping rows.
    header.bV5Height = -static_cast<LONG>(size.y);
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00FF0000;
    header.bV5GreenMask = 0x0000FF00;
    header.bV5BlueMask = 0x000000FF;
    header.bV5AlphaMask = 0xFF000000;

    // With DIB_RGB_COLORS the section needs no device context.
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(NULL, reinterpret_cast<const BITMAPINFO*>(&header),
                                            DIB_RGB_COLORS, &bits, NULL, 0);
    if (!bitmap || !bits)
    {
        reportPixelFailure("colour bitmap");
        if (bitmap)
            DeleteObject(bitmap);
        return NULL;
    }

    std::uint8_t* target = static_cast<std::uint8_t*>(bits);
    // Widened before multiplying, so that on a 64-bit build the product does not wrap at 32 bits.
    const std::size_t count = static_cast<std::size_t>(size.x) * size.y;
    for (std::size_t i = 0; i < count; ++i, pixels += 4, target += 4)
    {
        // Red and blue change places: the bytes 10, 20, 30, 40 are stored as 30, 20, 10, 40.
        target[0] = pixels[2];
        target[1] = pixels[1];
        target[2] = pixels[0];
        target[3] = pixels[3];
    }
    return bitmap;
}

// An all-clear monochrome mask: the colour bitmap's alpha decides what shows.
HBITMAP createMaskBitmap(Vector2<unsigned int> size)
{
    // CreateBitmap expects each row of one-bit pixels padded to 16 bits: a width of 16 takes 2
    // bytes, a width of 17 takes 4.
    const std::size_t rowBytes = (size.x + 15) / 16 * 2;
    const std::vector<std::uint8_t> zeros(rowBytes * size.y, 0);
    const HBITMAP mask =
        CreateBitmap(static_cast<int>(size.x), static_cast<int>(size.y), 1, 1, zeros.data());
    if (!mask)
        reportPixelFailure("mask bitmap");
    return mask;
}

} // namespace

CursorHandle loadSystemCursor(Cursor::Type type)
{
    const WORD id = systemCursorId(type);
    const HCURSOR cursor = id ? LoadCursorW(NULL, MAKEINTRESOURCEW(id)) : NULL;
    if (!cursor)
    {
        const DWORD error = id ? GetLastError() : 0;
        err() << "Failed to load the system cursor " << static_cast<int>(type) << " (";
        if (id)
            err() << "system error " << error;
        else
            err() << "no such cursor type";
        err() << ")" << std::endl;
    }
    return cursor;
}

CursorHandle createPixelCursor(const std::uint8_t* pixels, Vector2<unsigned int> size,
                               Vector2<unsigned int> hotspot)
{
    const HBITMAP colour = createColourBitmap(pixels, size);
    // Skipped without a colour bitmap, so only the first step that failed is reported.
    const HBITMAP mask = colour ? createMaskBitmap(size) : NULL;
    HCURSOR cursor = NULL;
    if (mask)
    {
        ICONINFO info = {};
        // FALSE asks for a cursor; for an icon the hotspot would be ignored.
        info.fIcon = FALSE;
        info.xHotspot = hotspot.x;
        info.yHotspot = hotspot.y;
        info.hbmMask = mask;
        info.hbmColor = colour;
        cursor = CreateIconIndirect(&info);
        if (!cursor)
            reportPixelFailure("cursor");
    }
    // CreateIconIndirect copies both bitmaps, so they are deleted here whether or not it
    // succeeded.
    if (mask)
        DeleteObject(mask);
    if (colour)
        DeleteObject(colour);
    return cursor;
}

void destroyPixelCursor(CursorHandle cursor)
{
    if (cursor)
        DestroyIcon(cursor);
}

} // namespace zk::priv
