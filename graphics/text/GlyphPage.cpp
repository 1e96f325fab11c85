#include "text/GlyphPage.hpp"

#include <zk/Err.hpp>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string>

namespace zk
{
namespace priv
{

namespace
{

unsigned int initialSide(unsigned int characterSize)
{
    const unsigned long long cells = 4ull * (characterSize + 2 * GlyphPage::Margin);
    unsigned int side = 64;
    while (side < cells && side < 1024)
        side *= 2;
    return side;
}

// The texels of an upload, kept for the next one on the thread unless they grew beyond
// 4 MiB.
std::vector<std::uint32_t>& uploadTexels()
{
    thread_local std::vector<std::uint32_t> texels;
    return texels;
}

void releaseLargeUploadTexels()
{
    if (uploadTexels().capacity() > (std::size_t(1) << 20))
        std::vector<std::uint32_t>().swap(uploadTexels());
}

// Coverage of pages that grew or were dropped, kept on their thread, at most 4 MiB of it, for
// the next page: memory the process has written before, where a new allocation's pages each
// fault in when first written.
constexpr std::size_t SpareCoverageBytes = std::size_t(4) << 20;

std::vector<std::vector<unsigned char>>& spareCoverage()
{
    thread_local std::vector<std::vector<unsigned char>> spares;
    return spares;
}

// An empty buffer with room for the bytes: the smallest spare that holds them without being
// more than twice as large, else a new one.
std::vector<unsigned char> takeCoverage(std::size_t bytes)
{
    std::vector<std::vector<unsigned char>>& spares = spareCoverage();
    std::size_t best = spares.size();
    for (std::size_t i = 0; i < spares.size(); ++i)
    {
        const std::size_t room = spares[i].capacity();
        if (room >= bytes && room / 2 <= bytes &&
            (best == spares.size() || room < spares[best].capacity()))
            best = i;
    }
    std::vector<unsigned char> coverage;
    if (best != spares.size())
    {
        coverage.swap(spares[best]);
        spares.erase(spares.begin() + static_cast<std::ptrdiff_t>(best));
        coverage.clear();
    }
    coverage.reserve(bytes);
    return coverage;
}

// Keeps the buffer for a later page, dropping the oldest spares beyond the limit.
void keepCoverage(std::vector<unsigned char>& coverage)
{
    std::vector<std::vector<unsigned char>>& spares = spareCoverage();
    if (coverage.capacity() == 0 || coverage.capacity() > SpareCoverageBytes)
        return;
    std::size_t bytes = coverage.capacity();
    for (const std::vector<unsigned char>& spare : spares)
        bytes += spare.capacity();
    while (bytes > SpareCoverageBytes)
    {
        bytes -= spares.front().capacity();
        spares.erase(spares.begin());
    }
    spares.emplace_back();
    spares.back().swap(coverage);
}

} // namespace

std::uint64_t GlyphPage::initialTexels(unsigned int characterSize)
{
    const std::uint64_t side = initialSide(characterSize);
    return side * side;
}

GlyphPage::GlyphPage(unsigned int characterSize, bool smooth)
    : m_smooth(smooth), m_width(initialSide(characterSize)), m_height(m_width), m_nextRow(4)
{
    m_coverage = takeCoverage(std::size_t(m_width) * m_height);
    m_coverage.resize(std::size_t(m_width) * m_height);
    for (unsigned int y = 0; y < 2; ++y)
        for (unsigned int x = 0; x < 2; ++x)
            m_coverage[std::size_t(y) * m_width + x] = 255;
}

const unsigned char* GlyphPage::texels(unsigned int top, unsigned int bottom) const
{
    // White, so that smoothing at a picture's edge blends towards white, with the coverage in
    // alpha.
    std::vector<std::uint32_t>& result = uploadTexels();
    const std::size_t begin = std::size_t(top) * m_width;
    const std::size_t end = std::size_t(bottom) * m_width;
    result.resize(end - begin);
    const unsigned char white[4] = {255, 255, 255, 0};
    std::uint32_t pattern = 0;
    std::memcpy(&pattern, white, sizeof(pattern));
    const int alphaShift = pattern == 0x00FFFFFFu ? 24 : 0; // where the fourth byte lies
    for (std::size_t i = begin; i < end; ++i)
        result[i - begin] = pattern | (std::uint32_t(m_coverage[i]) << alphaShift);
    return reinterpret_cast<const unsigned char*>(result.data());
}

const Texture& GlyphPage::getTexture()
{
    if (!m_texture)
    {
        m_texture.reset(new Texture);
        m_texture->setSmooth(m_smooth);
    }
    if (m_texture->getSize() != Vector2u(m_width, m_height))
    {
        // New storage, made with its pixels.
        m_texture->createFilled(m_width, m_height, texels(0, m_height));
    }
    else if (m_dirtyTop != m_dirtyBottom)
    {
        m_texture->update(texels(m_dirtyTop, m_dirtyBottom), m_width, m_dirtyBottom - m_dirtyTop, 0,
                          m_dirtyTop);
    }
    releaseLargeUploadTexels();
    m_dirtyTop = m_dirtyBottom = 0;
    return *m_texture;
}

void GlyphPage::recycle()
{
    keepCoverage(m_coverage);
}

void GlyphPage::setSmooth(bool smooth)
{
    m_smooth = smooth;
    if (m_texture)
        m_texture->setSmooth(smooth);
}

IntRect GlyphPage::add(const unsigned char* coverage, unsigned int width, unsigned int height,
                       std::ptrdiff_t pitch, Budget& budget)
{
    const unsigned int paddedWidth = width + 2 * Margin;
    const unsigned int paddedHeight = height + 2 * Margin;
    unsigned int x = 0;
    unsigned int y = 0;
    if (!findRoom(paddedWidth, paddedHeight, x, y, budget))
        return IntRect();

    for (unsigned int row = 0; row < height; ++row)
        std::memcpy(&m_coverage[(std::size_t(y) + Margin + row) * m_width + x + Margin],
                    coverage + std::ptrdiff_t(row) * pitch, width);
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

bool GlyphPage::findRoom(unsigned int width, unsigned int height, unsigned int& x, unsigned int& y,
                         Budget& budget)
{
    for (;;)
    {
        // The row of the closest height that has room, among rows at most a third taller.
        Row* best = nullptr;
        for (Row& row : m_rows)
        {
            if (row.height < height || row.height > height + height / 3 ||
                row.width + width > m_width)
                continue;
            if (!best || row.height < best->height)
                best = &row;
        }
        // Else a new row, a little taller than the picture so that similar ones share it.
        const unsigned int rowHeight = height + height / 10;
        if (!best && width <= m_width && m_nextRow + rowHeight <= m_height)
        {
            m_rows.push_back(Row{m_nextRow, rowHeight, 0});
            m_nextRow += rowHeight;
            best = &m_rows.back();
        }
        if (best)
        {
            x = best->width;
            y = best->top;
            best->width += width;
            return true;
        }
        if (!grow(width, budget))
            return false;
    }
}

bool GlyphPage::grow(unsigned int neededWidth, Budget& budget)
{
    // The width doubles when the picture is wider than the page or the page is taller than
    // wide (rows then take more), else the height.
    const bool wider = neededWidth > m_width || m_width < m_height;
    const unsigned int width = wider ? m_width * 2 : m_width;
    const unsigned int height = wider ? m_height : m_height * 2;
    const unsigned int maximum = Texture::getMaximumSize();
    const auto refuse = [&](const std::string& reason)
    {
        if (!m_refusalSaid)
            err() << "Failed to add a glyph to the font: " << reason << std::endl;
        m_refusalSaid = true;
        return false;
    };
    if (width > maximum || height > maximum)
        return refuse("its texture would exceed the largest size of " + std::to_string(maximum) +
                      " pixels");
    if (!budget.reserve(*this, std::uint64_t(width) * height - getTexels()))
        return refuse("its pages would exceed the font's glyph memory of " +
                      std::to_string(Budget::MaximumTexels * 4 >> 20) + " MiB");

    // Rows as wide as before keep their place, and only the new rows are cleared.
    std::vector<unsigned char> coverage = takeCoverage(std::size_t(width) * height);
    if (width == m_width)
    {
        coverage.assign(m_coverage.begin(), m_coverage.end());
        coverage.resize(std::size_t(width) * height);
    }
    else
    {
        coverage.resize(std::size_t(width) * height);
        for (unsigned int row = 0; row < m_height; ++row)
            std::memcpy(&coverage[std::size_t(row) * width],
                        &m_coverage[std::size_t(row) * m_width], m_width);
    }
    keepCoverage(m_coverage);
    m_coverage.swap(coverage);
    m_width = width;
    m_height = height;
    return true;
}

} // namespace priv
} // namespace zk
