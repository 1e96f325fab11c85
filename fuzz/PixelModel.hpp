#pragma once

// An image written out plainly, pixel by pixel, as the reference the image-ops harness compares
// zk::Image with.

#include <zk/Color.hpp>
#include <zk/Rect.hpp>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace zk::fuzz
{

struct PixelModel
{
    unsigned int width = 0;
    unsigned int height = 0;
    std::vector<Color> pixels; // rows from top to bottom

    PixelModel() = default;
    // A w x h image of one colour; an empty one when a side is 0.
    PixelModel(unsigned int w, unsigned int h, Color color)
        : width(h != 0 ? w : 0), height(w != 0 ? h : 0), pixels(std::size_t{width} * height, color)
    {
    }

    Color& at(unsigned int x, unsigned int y) { return pixels[std::size_t{y} * width + x]; }
    Color at(unsigned int x, unsigned int y) const { return pixels[std::size_t{y} * width + x]; }

    void flipHorizontally()
    {
        PixelModel before = *this;
        for (unsigned int y = 0; y < height; ++y)
            for (unsigned int x = 0; x < width; ++x)
                at(x, y) = before.at(width - 1 - x, y);
    }

    void flipVertically()
    {
        PixelModel before = *this;
        for (unsigned int y = 0; y < height; ++y)
            for (unsigned int x = 0; x < width; ++x)
                at(x, y) = before.at(x, height - 1 - y);
    }

    void createMaskFromColor(Color color, std::uint8_t alpha)
    {
        for (Color& pixel : pixels)
            if (pixel == color)
                pixel.a = alpha;
    }

    // The source's region is the rectangle with its left and top raised to 0 when negative, its
    // width and height kept, cut at the source's right and bottom edges; all of the source for a
    // rectangle without area. Its top-left pixel goes to (destX, destY).
    void copy(const PixelModel& source, unsigned int destX, unsigned int destY, const IntRect& rect,
              bool applyAlpha)
    {
        std::int64_t left = 0;
        std::int64_t top = 0;
        std::int64_t right = source.width;
        std::int64_t bottom = source.height;
        if (rect.width != 0 && rect.height != 0)
        {
            left = std::max(rect.left, 0);
            top = std::max(rect.top, 0);
            right = std::min<std::int64_t>(left + rect.width, source.width);
            bottom = std::min<std::int64_t>(top + rect.height, source.height);
        }
        for (unsigned int y = 0; y < height; ++y)
            for (unsigned int x = 0; x < width; ++x)
            {
                const std::int64_t sourceX = left + (std::int64_t{x} - destX);
                const std::int64_t sourceY = top + (std::int64_t{y} - destY);
                if (x < destX || y < destY || sourceX >= right || sourceY >= bottom)
                    continue;
                const Color from = source.at(static_cast<unsigned int>(sourceX),
                                             static_cast<unsigned int>(sourceY));
                at(x, y) = applyAlpha ? blend(from, at(x, y)) : from;
            }
    }

    // The source pixel over the destination one by its alpha, each division truncating.
    static Color blend(Color from, Color to)
    {
        const unsigned int a = from.a;
        auto mix = [a](unsigned int s, unsigned int d)
        {
            return static_cast<std::uint8_t>((s * a + d * (255 - a)) / 255);
        };
        return Color(mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b),
                     static_cast<std::uint8_t>(a + to.a * (255 - a) / 255));
    }
};

} // namespace zk::fuzz
