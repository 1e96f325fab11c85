#pragma once

#include <cstdint>

namespace zk
{

// The mouse buttons that events report.
enum class MouseButton : std::int32_t
{
    Left = 0,
    Right = 1,
    Middle = 2,
    Extra1 = 3, // first extended button (XBUTTON1)
    Extra2 = 4  // second extended button (XBUTTON2)
};

// The wheels that scrolling events report.
enum class MouseWheel : std::int32_t
{
    Vertical = 0,
    Horizontal = 1
};

} // namespace zk
