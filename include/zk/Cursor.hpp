#pragma once

#include <zk/Config.hpp>
#include <zk/NonCopyable.hpp>
#include <zk/Vector2.hpp>

#include <cstdint>

struct HICON__;

namespace zk
{

/// A native cursor handle (HCURSOR).
using CursorHandle = HICON__*;

/// A mouse cursor that windows show over their drawable area: one of the system's cursors, or
/// one made from RGBA pixels with a hot spot. A new Cursor holds none until a load succeeds.
///
/// Lifetime: a window does not own the cursors it is given. Window::setMouseCursor keeps only
/// the native handle, so a Cursor must outlive its use by every window it was set on: set
/// another cursor on them (or close them) before the Cursor is destroyed or loaded again.
class ZK_WINDOW_API Cursor : NonCopyable
{
public:
    /// The system's cursors.
    enum class Type
    {
        Arrow,                  ///< the usual arrow
        Wait,                   ///< busy (hourglass or spinning circle)
        Text,                   ///< the I-beam of text
        Hand,                   ///< a pointing hand, as over a link
        SizeHorizontal,         ///< a left-right double arrow
        SizeVertical,           ///< an up-down double arrow
        SizeTopLeftBottomRight, ///< a double arrow from top left to bottom right
        SizeBottomLeftTopRight, ///< a double arrow from bottom left to top right
        Cross,                  ///< crosshair
        NotAllowed              ///< a slashed circle
    };

    /// A cursor that holds none.
    Cursor();

    /// Destroys a cursor made from pixels; a system cursor is only let go.
    ~Cursor();

    /// Takes one of the system's cursors; false, with a message, when the system has none of
    /// the type (the cursor then holds none).
    /// \param type The cursor's type.
    /// \return True on success.
    bool loadFromSystem(Type type);

    /// Makes a cursor from width x height 32-bit RGBA pixels (not premultiplied), rows from top
    /// to bottom. False, with a message, for no pixels, an empty size, a hot spot outside the
    /// picture or a cursor the system refuses (the cursor then holds none).
    /// \param pixels The pixels, 4 * size.x * size.y bytes.
    /// \param size The picture's size in pixels.
    /// \param hotspot The pixel that points, from the top-left corner.
    /// \return True on success.
    bool loadFromPixels(const std::uint8_t* pixels, Vector2<unsigned int> size,
                        Vector2<unsigned int> hotspot);

    /// The native cursor; null while the cursor holds none.
    /// \return The handle.
    CursorHandle getSystemHandle() const;

private:
    void release();

    CursorHandle m_handle = nullptr;
    bool m_ownsHandle = false;
};

} // namespace zk
