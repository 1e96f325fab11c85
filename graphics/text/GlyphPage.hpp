#pragma once

#include <zk/priv/InternalApi.hpp>

#include <zk/Rect.hpp>
#include <zk/Texture.hpp>

#include <vector>

namespace zk
{
namespace priv
{

// The atlas of one character size: glyph pictures packed in rows of similar heights into a
// picture that doubles its width and height when full. The pixels are kept here and reach the
// texture when it is asked for: the whole picture after it grew, else the rows changed since,
// in one update. Every picture has a transparent margin, so that smoothing never
// reaches its neighbours, and a 2 x 2 white block at the top left serves the text's lines.
class ZK_GRAPHICS_INTERNAL GlyphPage
{
public:
    static constexpr int Margin = 2;

    // A page whose first picture has room for about 64 glyphs of the character size: from
    // 128 x 128 to 1024 x 1024.
    GlyphPage(unsigned int characterSize, bool smooth);

    // Places a picture of width x height coverage bytes (a row after another) and returns its
    // rectangle without the margin; an empty rectangle, with a message, when the texture cannot
    // grow enough.
    IntRect add(const unsigned char* coverage, unsigned int width, unsigned int height);

    void setSmooth(bool smooth);

    // The texture, with every picture added so far.
    const Texture& getTexture();

private:
    struct Row
    {
        unsigned int top;
        unsigned int height;
        unsigned int width;
    };

    // A free area of the given size, growing the texture for it; false when it cannot grow.
    bool findRoom(unsigned int width, unsigned int height, unsigned int& x, unsigned int& y);
    bool grow(unsigned int neededWidth, unsigned int neededHeight);

    Texture m_texture;
    std::vector<unsigned char> m_pixels;
    unsigned int m_width = 0;
    unsigned int m_height = 0;
    std::vector<Row> m_rows;
    unsigned int m_nextRow = 0;
    unsigned int m_dirtyTop = 0;    // the rows not uploaded yet: from here
    unsigned int m_dirtyBottom = 0; // to here, none when equal
};

} // namespace priv
} // namespace zk
