#pragma once

#include <zk/Rect.hpp>

namespace zk
{

/// One character of a font rasterised at one size: where its picture lies in the font's atlas
/// texture and how it is placed on a line.
struct Glyph
{
    /// How far the pen moves to the next character, in pixels.
    float advance = 0.f;
    /// The hinting's shift of the left side, in 1/64 pixels (kerning takes it into account).
    int lsbDelta = 0;
    /// The hinting's shift of the right side, in 1/64 pixels.
    int rsbDelta = 0;
    /// The picture's rectangle relative to the pen on the baseline (y grows downwards).
    FloatRect bounds;
    /// The picture's rectangle in the atlas texture, in texels.
    IntRect textureRect;
};

} // namespace zk
