#include "text/GlyphPage.hpp"

#include <zk/Err.hpp>

#include <algorithm>
#include <ostream>

namespace zk
{
namespace priv
{

namespace
{

unsigned int initialSide(unsigned int characterSize)
{
    const unsigned long long cells = 8ull * (characterSize + 2 * GlyphPage::Margin);
    unsigned int side = 128;
    while (side < cells && side < 1024)
        side *= 2;
    return side;
}

} // namespace

GlyphPage::GlyphPage(unsigned int characterSize, bool smooth)
    : m_width(initialSide(characterSize)), m_height(m_width), m_nextRow(4)
{
    m_pixels.assign(std::size_t(m_width) * m_height * 4, 0);
    // Transparent white, so that smoothing at a picture's edge blends towards white.
    for (std::size_t i = 0; i < m_pixels.size(); i += 4)
        m_pixels[i] = m_pixels[i + 1] = m_pixels[i + 2] = 255;
    for (unsigned int y = 0; y < 2; ++y)
        for (unsigned int x = 0; x < 2; ++x)
            m_pixels[(std::size_t(y) * m_width + x) * 4 + 3] = 255;
    m_texture.setSmooth(smooth);
}

const Texture& GlyphPage::getTexture()
{
    if (m_texture.getSize() != Vector2u(m_width, m_height))
    {
        if (m_texture.create(m_width, m_height))
            m_texture.update(m_pixels.data());
    }
    else if (m_dirtyTop != m_dirtyBottom)
    {
        m_texture.update(&m_pixels[std::size_t(m_dirtyTop) * m_width * 4], m_width,
                         m_dirtyBottom - m_dirtyTop, 0, m_dirtyTop);
    }
    m_dirtyTop = m_dirtyBottom = 0;
    return m_texture;
}

void GlyphPage::setSmooth(bool smooth)
{
    m_texture.setSmooth(smooth);
}

IntRect GlyphPage::add(const unsigned char* coverage, unsigned int width, unsigned int height)
{
    const unsigned int paddedWidth = width + 2 * Margin;
    const unsigned int paddedHeight = height + 2 * Margin;
    unsigned int x = 0;
    unsigned int y = 0;
    if (!findRoom(paddedWidth, paddedHeight, x, y))
        return IntRect();

    for (unsigned int row = 0; row < height; ++row)
    {
        unsigned char* pixel =
            &m_pixels[((std::size_t(y) + Margin + row) * m_width + x + Margin) * 4];
        for (unsigned int column = 0; column < width; ++column, pixel += 4)
            pixel[3] = coverage[std::size_t(row) * width + column];
    }
    if (m_dirtyTop == m_dirtyBottom)
    {
        m_dirtyTop = y;
        m_dirtyBottom = y + paddedHeight;
    }
    else
    {
        m_dirtyTop = std::min(m_dirtyTop, y);
        m_dirtyBottom = std::max(m_dirtyBottom, y + paddedHeight);
    }
    return IntRect(static_cast<int>(x) + Margin, static_cast<int>(y) + Margin,
                   static_cast<int>(width), static_cast<int>(height));
}

bool GlyphPage::findRoom(unsigned int width, unsigned int height, unsigned int& x, unsigned int& y)
{
    // The row of the closest height that has room, among rows at most a third taller.
    Row* best = nullptr;
    for (Row& row : m_rows)
    {
        if (row.height < height || row.height > height + height / 3 || row.width + width > m_width)
            continue;
        if (!best || row.height < best->height)
            best = &row;
    }
    if (!best)
    {
        // A new row, a little taller than the picture so that similar ones share it.
        const unsigned int rowHeight = height + height / 10;
        if (!grow(width, m_nextRow + rowHeight))
            return false;
        m_rows.push_back(Row{m_nextRow, rowHeight, 0});
        m_nextRow += rowHeight;
        best = &m_rows.back();
    }
    x = best->width;
    y = best->top;
    best->width += width;
    return true;
}

bool GlyphPage::grow(unsigned int neededWidth, unsigned int neededHeight)
{
    if (neededWidth <= m_width && neededHeight <= m_height)
        return true;
    const unsigned int maximum = Texture::getMaximumSize();
    unsigned int width = m_width;
    unsigned int height = m_height;
    // Both sides double, as far as the largest size allows, until the area fits.
    while (width < neededWidth || height < neededHeight)
    {
        if ((width < neededWidth && width * 2 > maximum) ||
            (height < neededHeight && height * 2 > maximum))
        {
            err() << "Failed to add a glyph to the font: its texture would exceed the largest "
                     "size of "
                  << maximum << " pixels" << std::endl;
            return false;
        }
        width = std::min(width * 2, std::max(width, maximum));
        height = std::min(height * 2, std::max(height, maximum));
    }

    std::vector<unsigned char> pixels(std::size_t(width) * height * 4, 0);
    for (std::size_t i = 0; i < pixels.size(); i += 4)
        pixels[i] = pixels[i + 1] = pixels[i + 2] = 255;
    for (unsigned int row = 0; row < m_height; ++row)
        std::copy_n(&m_pixels[std::size_t(row) * m_width * 4], std::size_t(m_width) * 4,
                    &pixels[std::size_t(row) * width * 4]);
    m_pixels.swap(pixels);
    m_width = width;
    m_height = height;
    return true;
}

} // namespace priv
} // namespace zk
