#pragma once

#include <zk/Config.hpp>

#include <cstdint>

namespace zk
{

// An 8-bit RGBA colour: four channels stored in the order r, g, b, a with nothing between
// them. Arithmetic saturates per channel instead of wrapping.
class ZK_GRAPHICS_API Color
{
public:
    // Opaque black.
    constexpr Color() = default;

    // The four channels; alpha 255 is fully opaque, 0 fully transparent.
    constexpr Color(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                    std::uint8_t alpha = 255)
        : r(red), g(green), b(blue), a(alpha)
    {
    }

    // Unpacks 0xRRGGBBAA: red from the most significant byte down to alpha in the least.
    constexpr explicit Color(std::uint32_t color)
        : r(static_cast<std::uint8_t>(color >> 24)), g(static_cast<std::uint8_t>(color >> 16)),
          b(static_cast<std::uint8_t>(color >> 8)), a(static_cast<std::uint8_t>(color))
    {
    }

    // Packs the channels as 0xRRGGBBAA; Color(c.toInteger()) equals c.
    constexpr std::uint32_t toInteger() const
    {
        return (static_cast<std::uint32_t>(r) << 24) | (static_cast<std::uint32_t>(g) << 16) |
               (static_cast<std::uint32_t>(b) << 8) | static_cast<std::uint32_t>(a);
    }

    static const Color Black;
    static const Color White;
    static const Color Red;
    static const Color Green;
    static const Color Blue;
    static const Color Yellow;
    static const Color Magenta;
    static const Color Cyan;
    static const Color Transparent;

    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;
};

namespace priv
{
constexpr std::uint8_t clampChannel(int value)
{
    return static_cast<std::uint8_t>(value < 0 ? 0 : (value > 255 ? 255 : value));
}
} // namespace priv

constexpr bool operator==(Color left, Color right)
{
    return left.r == right.r && left.g == right.g && left.b == right.b && left.a == right.a;
}

constexpr bool operator!=(Color left, Color right)
{
    return !(left == right);
}

// Per channel min(left + right, 255).
constexpr Color operator+(Color left, Color right)
{
    return Color(priv::clampChannel(left.r + right.r), priv::clampChannel(left.g + right.g),
                 priv::clampChannel(left.b + right.b), priv::clampChannel(left.a + right.a));
}

// Per channel max(left - right, 0).
constexpr Color operator-(Color left, Color right)
{
    return Color(priv::clampChannel(left.r - right.r), priv::clampChannel(left.g - right.g),
                 priv::clampChannel(left.b - right.b), priv::clampChannel(left.a - right.a));
}

// Per channel left * right / 255, truncated: white is neutral, black absorbs.
constexpr Color operator*(Color left, Color right)
{
    return Color(
        priv::clampChannel(left.r * right.r / 255), priv::clampChannel(left.g * right.g / 255),
        priv::clampChannel(left.b * right.b / 255), priv::clampChannel(left.a * right.a / 255));
}

constexpr Color& operator+=(Color& left, Color right)
{
    return left = left + right;
}

constexpr Color& operator-=(Color& left, Color right)
{
    return left = left - right;
}

constexpr Color& operator*=(Color& left, Color right)
{
    return left = left * right;
}

} // namespace zk
