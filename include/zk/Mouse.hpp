#pragma once

#include <cstdint>

namespace zk
{

/// The mouse buttons that events report.
enum class MouseButton : std::int32_t
{
    Left = 0,   ///< the left button
    Right = 1,  ///< the right button
    Middle = 2, ///< the middle button (the wheel pressed)
    Extra1 = 3, ///< first extended button (XBUTTON1)
    Extra2 = 4  ///< second extended button (XBUTTON2)
};

/// The wheels that scrolling events report.
enum class MouseWheel : std::int32_t
{
    Vertical = 0,  ///< the usual wheel, turned away from or towards the user
    Horizontal = 1 ///< the wheel, or tilt, that scrolls sideways
};

} // namespace zk
