#pragma once

#include <zk/priv/InternalApi.hpp>

#include <zk/Rect.hpp>
#include <zk/Texture.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace zk
{
namespace priv
{

// The atlas of one character size: glyph pictures packed in rows of similar heights into a
// picture that doubles its shorter side when full. The coverage is kept here, a byte a texel,
// and reaches the texture when it is asked for: the whole picture after it grew, else the rows
// changed since, in one update. Every picture has a transparent margin, so that smoothing never
// reaches its neighbours, and a 2 x 2 white block at the top left serves the text's lines.
// The texture is made on first use, so a page that is never drawn holds no OpenGL object.
class ZK_GRAPHICS_INTERNAL GlyphPage
{
public:
    static constexpr int Margin = 2;

    // What the page may take of its font's glyph memory: before the page grows, it asks for
    // the texels it adds, which the font grants or refuses.
    class Budget
    {
    public:
        // The most texels the pages of a font hold together: 64 MiB of textures, and a quarter
        // of that again for their coverage kept in memory.
        static constexpr std::uint64_t MaximumTexels = std::uint64_t(16) << 20;

        virtual bool reserve(const GlyphPage& page, std::uint64_t texels) = 0;

    protected:
        ~Budget() = default;
    };

    // The texels of a new page of the character size: room for about 16 of its glyphs, from
    // 64 x 64 to 1024 x 1024.
    static std::uint64_t initialTexels(unsigned int characterSize);

    GlyphPage(unsigned int characterSize, bool smooth);

    // Places a picture of width x height coverage bytes, a row every `pitch` bytes, and returns
    // its rectangle without the margin; an empty rectangle, with a message the first time, when
    // the texture cannot grow enough or the budget refuses the room.
    IntRect add(const unsigned char* coverage, unsigned int width, unsigned int height,
                std::ptrdiff_t pitch, Budget& budget);

    void setSmooth(bool smooth);

    // Hands the page's coverage over for the thread's next pages, before the page is dropped;
    // the page is then empty.
    void recycle();

    // The texture, with every picture added so far.
    const Texture& getTexture();

    std::uint64_t getTexels() const { return std::uint64_t(m_width) * m_height; }

private:
    struct Row
    {
        unsigned int top;
        unsigned int height;
        unsigned int width;
    };

    // A free area of the given size, growing the picture for it; false when it cannot grow.
    bool findRoom(unsigned int width, unsigned int height, unsigned int& x, unsigned int& y,
                  Budget& budget);
    bool grow(unsigned int neededWidth, Budget& budget);
    // The texels of the rows from top to bottom, as the texture takes them, valid until the
    // next upload on the thread.
    const unsigned char* texels(unsigned int top, unsigned int bottom) const;

    std::unique_ptr<Texture> m_texture;
    bool m_smooth;
    std::vector<unsigned char> m_coverage;
    unsigned int m_width = 0;
    unsigned int m_height = 0;
    std::vector<Row> m_rows;
    unsigned int m_nextRow = 0;
    unsigned int m_dirtyTop = 0;    // the rows not uploaded yet: from here
    unsigned int m_dirtyBottom = 0; // to here, none when equal
    bool m_refusalSaid = false;
};

} // namespace priv
} // namespace zk
