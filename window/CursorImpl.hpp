#pragma once

#include "system/InternalApi.hpp"

#include <zk/Cursor.hpp>
#include <zk/Vector2.hpp>

#include <cstdint>
#include <string>

namespace zk::priv
{

// The largest width and height of a cursor made from pixels.
constexpr unsigned int maxPixelCursorSize = 1024;

// Why pixels cannot make a cursor ("no pixels", "its size, 0 x 16, is empty", ...); empty when
// they can.
ZK_WINDOW_INTERNAL std::string pixelCursorProblem(const std::uint8_t* pixels,
                                                  Vector2<unsigned int> size,
                                                  Vector2<unsigned int> hotspot);

// The cursor back-end (defined in win32/). A system cursor is shared and never destroyed; a
// cursor made from pixels (checked beforehand with pixelCursorProblem) is the caller's to
// destroy. Both give null, with a message, when the system refuses.
ZK_WINDOW_INTERNAL CursorHandle loadSystemCursor(Cursor::Type type);
ZK_WINDOW_INTERNAL CursorHandle createPixelCursor(const std::uint8_t* pixels,
                                                  Vector2<unsigned int> size,
                                                  Vector2<unsigned int> hotspot);
ZK_WINDOW_INTERNAL void destroyPixelCursor(CursorHandle cursor);

} // namespace zk::priv
