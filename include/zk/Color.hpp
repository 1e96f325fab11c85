#pragma once

#include <zk/Config.hpp>

#include <cstdint>

namespace zk
{

/// An 8-bit RGBA colour: four channels stored in the order r, g, b, a with nothing between
/// them. Arithmetic saturates per channel instead of wrapping.
class ZK_GRAPHICS_API Color
{
public:
    /// Opaque black.
    constexpr Color() = default;

    /// The four channels; alpha 255 is fully opaque, 0 fully transparent.
    /// \param red The red channel.
    /// \param green The green channel.
    /// \param blue The blue channel.
    /// \param alpha The alpha channel.
    constexpr Color(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                    std::uint8_t alpha = 255)
        : r(red), g(green), b(blue), a(alpha)
    {
    }

    /// Unpacks 0xRRGGBBAA: red from the most significant byte down to alpha in the least.
    /// \param color The packed channels.
    constexpr explicit Color(std::uint32_t color)
        : r(static_cast<std::uint8_t>(color >> 24)), g(static_cast<std::uint8_t>(color >> 16)),
          b(static_cast<std::uint8_t>(color >> 8)), a(static_cast<std::uint8_t>(color))
    {
    }

    /// Packs the channels as 0xRRGGBBAA; Color(c.toInteger()) equals c.
    /// \return The packed channels.
    constexpr std::uint32_t toInteger() const
    {
        return (static_cast<std::uint32_t>(r) << 24) | (static_cast<std::uint32_t>(g) << 16) |
               (static_cast<std::uint32_t>(b) << 8) | static_cast<std::uint32_t>(a);
    }

    static const Color Black;       ///< (0, 0, 0, 255)
    static const Color White;       ///< (255, 255, 255, 255)
    static const Color Red;         ///< (255, 0, 0, 255)
    static const Color Green;       ///< (0, 255, 0, 255)
    static const Color Blue;        ///< (0, 0, 255, 255)
    static const Color Yellow;      ///< (255, 255, 0, 255)
    static const Color Magenta;     ///< (255, 0, 255, 255)
    static const Color Cyan;        ///< (0, 255, 255, 255)
    static const Color Transparent; ///< (0, 0, 0, 0)

    std::uint8_t r = 0;   ///< The red channel.
    std::uint8_t g = 0;   ///< The green channel.
    std::uint8_t b = 0;   ///< The blue channel.
    std::uint8_t a = 255; ///< The alpha channel: 255 opaque, 0 transparent.
};

namespace priv
{
constexpr std::uint8_t clampChannel(int value)
{
    return static_cast<std::uint8_t>(value < 0 ? 0 : (value > 255 ? 255 : value));
}
} // namespace priv

/// Whether all four channels are equal.
/// \param left The first colour.
/// \param right The second colour.
/// \return True when the colours are equal.
constexpr bool operator==(Color left, Color right)
{
    return left.r == right.r && left.g == right.g && left.b == right.b && left.a == right.a;
}

/// Whether any channel differs.
/// \param left The first colour.
/// \param right The second colour.
/// \return True when the colours differ.
constexpr bool operator!=(Color left, Color right)
{
    return !(left == right);
}

/// Per channel min(left + right, 255).
/// \param left The first colour.
/// \param right The second colour.
/// \return The sum.
constexpr Color operator+(Color left, Color right)
{
    return Color(priv::clampChannel(left.r + right.r), priv::clampChannel(left.g + right.g),
                 priv::clampChannel(left.b + right.b), priv::clampChannel(left.a + right.a));
}

/// Per channel max(left - right, 0).
/// \param left The colour subtracted from.
/// \param right The colour subtracted.
/// \return The difference.
constexpr Color operator-(Color left, Color right)
{
    return Color(priv::clampChannel(left.r - right.r), priv::clampChannel(left.g - right.g),
                 priv::clampChannel(left.b - right.b), priv::clampChannel(left.a - right.a));
}

/// Per channel left * right / 255, truncated: white is neutral, black absorbs.
/// \param left The first colour.
/// \param right The second colour.
/// \return The product.
constexpr Color operator*(Color left, Color right)
{
    return Color(
        priv::clampChannel(left.r * right.r / 255), priv::clampChannel(left.g * right.g / 255),
        priv::clampChannel(left.b * right.b / 255), priv::clampChannel(left.a * right.a / 255));
}

/// Adds the right colour to the left one, per channel min(left + right, 255).
/// \param left The colour changed.
/// \param right The colour added.
/// \return The left colour.
constexpr Color& operator+=(Color& left, Color right)
{
    return left = left + right;
}

/// Subtracts the right colour from the left one, per channel max(left - right, 0).
/// \param left The colour changed.
/// \param right The colour subtracted.
/// \return The left colour.
constexpr Color& operator-=(Color& left, Color right)
{
    return left = left - right;
}

/// Multiplies the left colour by the right one, per channel left * right / 255.
/// \param left The colour changed.
/// \param right The colour multiplied with.
/// \return The left colour.
constexpr Color& operator*=(Color& left, Color right)
{
    return left = left * right;
}

} // namespace zk
