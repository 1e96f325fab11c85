// Prints glyph rasterisation and text layout throughput (characters per second for a size not
// yet rasterised, against FreeType alone doing the same, for glyphs already in the atlas, and
// for laying out a text again), frames per second of drawing 100 texts of 100 characters each,
// and what a text drawn at a new size every frame costs against a hand-written FreeType
// rasterisation and one upload of the same glyphs, with the DejaVu Sans font.

#include "graphics/text/FontFiles.hpp"
#include "graphics/text/FreeTypeReference.hpp"
#include "support/BenchmarkTiming.hpp"

#include <zk/Clock.hpp>
#include <zk/Font.hpp>
#include <zk/RenderWindow.hpp>
#include <zk/Text.hpp>
#include <zk/Texture.hpp>

#include <windows.h>

#include <GL/gl.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <vector>

namespace
{

const int Rounds = 5;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// 95 printable ASCII characters, then some of Latin-1 and Greek: 190 glyphs.
std::vector<std::uint32_t> characters()
{
    std::vector<std::uint32_t> result;
    for (std::uint32_t character = 0x20; character < 0x7F; ++character)
        result.push_back(character);
    for (std::uint32_t character = 0xC0; character < 0x100; ++character)
        result.push_back(character);
    for (std::uint32_t character = 0x391; character < 0x3B0 && result.size() < 190; ++character)
        result.push_back(character);
    return result;
}

// A line of 100 characters that differs from one index to the next.
zk::String line(int index)
{
    std::basic_string<unsigned int> string;
    for (int i = 0; i < 100; ++i)
        string += static_cast<unsigned int>(i % 11 == 10 ? ' ' : 0x21 + (index * 7 + i * 13) % 94);
    return string;
}

// What a program of its own does for a text at a size new to it: FreeType loads, hints and
// renders each of its characters once, the pictures are packed in rows into a white picture
// with their coverage in alpha, which is uploaded as one new texture.
class RasteriseAndUpload
{
public:
    RasteriseAndUpload()
    {
        if (FT_Init_FreeType(&m_library) == 0 &&
            FT_New_Face(m_library, sansPath().c_str(), 0, &m_face) == 0)
            FT_Select_Charmap(m_face, FT_ENCODING_UNICODE);
    }
    ~RasteriseAndUpload()
    {
        if (m_face)
            FT_Done_Face(m_face);
        if (m_library)
            FT_Done_FreeType(m_library);
    }
    RasteriseAndUpload(const RasteriseAndUpload&) = delete;
    RasteriseAndUpload& operator=(const RasteriseAndUpload&) = delete;

    // A texture of width x height with the characters at the size; 0 when FreeType failed.
    GLuint run(const std::set<std::uint32_t>& characters, unsigned int size, unsigned int width,
               unsigned int height)
    {
        if (!m_face || FT_Set_Pixel_Sizes(m_face, 0, size) != 0)
            return 0;
        m_pixels.assign(std::size_t(width) * height, 0x00FFFFFFu);
        unsigned int x = 0;
        unsigned int y = 0;
        unsigned int rowHeight = 0;
        for (const std::uint32_t character : characters)
        {
            if (FT_Load_Char(m_face, character, FT_LOAD_TARGET_NORMAL) != 0 ||
                FT_Render_Glyph(m_face->glyph, FT_RENDER_MODE_NORMAL) != 0)
                return 0;
            const FT_Bitmap& bitmap = m_face->glyph->bitmap;
            if (x + bitmap.width + 2 > width)
            {
                x = 0;
                y += rowHeight;
                rowHeight = 0;
            }
            if (y + bitmap.rows + 2 > height)
                break;
            for (unsigned int row = 0; row < bitmap.rows; ++row)
            {
                const unsigned char* source = bitmap.buffer + std::ptrdiff_t(row) * bitmap.pitch;
                std::uint32_t* target = &m_pixels[std::size_t(y + 1 + row) * width + x + 1];
                for (unsigned int column = 0; column < bitmap.width; ++column)
                    target[column] = 0x00FFFFFFu | (std::uint32_t(source[column]) << 24);
            }
            x += bitmap.width + 2;
            rowHeight = std::max(rowHeight, bitmap.rows + 2);
        }
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(width),
                     static_cast<GLsizei>(height), 0, GL_RGBA, GL_UNSIGNED_BYTE, m_pixels.data());
        return texture;
    }

private:
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
    std::vector<std::uint32_t> m_pixels;
};

// What a new size costs: a text of 100 characters drawn at a size new to its font, less the
// same text drawn at the size before (whose glyphs are there), against the same characters
// rasterised and uploaded by hand at a size new to FreeType. The three frames of a round take
// turns in changing order; the ratio of each round, ours over the hand-written one.
struct NewSizeFigures
{
    std::vector<double> fresh;       // microseconds of the frames at a new size
    std::vector<double> cached;      // at a size drawn before
    std::vector<double> handWritten; // of the anchor
    std::vector<double> ratios;
};

NewSizeFigures newSizeCost(zk::RenderWindow& window, int rounds)
{
    NewSizeFigures figures;
    zk::Font font;
    if (!font.loadFromFile(sansPath()))
        return figures;
    const zk::String string = line(3);
    const std::set<std::uint32_t> characters(string.begin(), string.end());
    zk::Text fresh(string, font, 12);
    zk::Text cached(string, font, 12);
    fresh.setPosition(4.f, 4.f);
    cached.setPosition(4.f, 40.f);
    window.draw(cached);
    RasteriseAndUpload anchor;
    for (int round = 0; round < rounds; ++round)
    {
        const unsigned int size = 13 + static_cast<unsigned int>(round);
        // The frame at a size drawn before fills about as many pixels as the one at the new
        // size: the text at the size of the round before (whose glyphs are there), laid out
        // before the clock starts.
        cached.setCharacterSize(size - 1);
        cached.getLocalBounds();
        double times[3] = {0.0, 0.0, 0.0};
        for (int turn = 0; turn < 3; ++turn)
        {
            const int which = (turn + round) % 3;
            // The anchor's picture is as large as the page the font made for the size (for
            // the size before when the font has not drawn this one yet).
            const zk::Vector2u page =
                which == 2 ? font.getTexture(fresh.getCharacterSize()).getSize() : zk::Vector2u();
            window.clear();
            window.setActive(true);
            glFinish();
            const std::int64_t start = zk::bench::counterNow();
            GLuint texture = 0;
            if (which == 0)
            {
                fresh.setCharacterSize(size);
                window.draw(fresh);
            }
            else if (which == 1)
            {
                window.draw(cached);
            }
            else
            {
                texture = anchor.run(characters, size, page.x, page.y);
            }
            glFinish();
            times[which] = zk::bench::microsecondsPerCall(start, zk::bench::counterNow(), 1);
            if (texture)
            {
                glDeleteTextures(1, &texture);
                window.resetGLStates();
            }
            window.display();
        }
        figures.fresh.push_back(times[0]);
        figures.cached.push_back(times[1]);
        figures.handWritten.push_back(times[2]);
        figures.ratios.push_back((times[0] - times[1]) / times[2]);
    }
    return figures;
}

} // namespace

int main()
{
    // A window first: its context shares the atlas textures with the drawing below.
    zk::RenderWindow window(zk::VideoMode(800, 600, 32), "ZELK text benchmark", zk::Style::None);
    zk::Font font;
    if (!font.loadFromFile(sansPath()))
        return 1;
    const std::vector<std::uint32_t> glyphs = characters();

    // Each round rasterises the characters at sizes the font has not seen, 8 sizes a round.
    FreeTypeReference reference(sansPath(), 8);
    // FreeType alone does the same: loads, hints and renders each glyph at a size new to it.
    std::vector<double> fresh;
    std::vector<double> freetype;
    std::vector<double> cached;
    unsigned int nextSize = 8;
    for (int round = 0; round < Rounds; ++round)
    {
        zk::Clock clock;
        for (unsigned int size = 0; size < 8; ++size)
        {
            reference.setPixelSize(nextSize + size);
            for (const std::uint32_t character : glyphs)
                reference.glyph(character);
        }
        freetype.push_back(8.0 * double(glyphs.size()) / clock.getElapsedTime().asSeconds());

        clock.restart();
        for (int size = 0; size < 8; ++size, ++nextSize)
        {
            for (const std::uint32_t character : glyphs)
                font.getGlyph(character, nextSize, false);
            font.getTexture(nextSize); // the atlas uploaded
        }
        fresh.push_back(8.0 * double(glyphs.size()) / clock.getElapsedTime().asSeconds());

        // Cached glyphs at a size the rounds above never reach (they go from 8 to 47).
        const unsigned int cachedSize = 64;
        for (const std::uint32_t character : glyphs)
            font.getGlyph(character, cachedSize, false);
        clock.restart();
        const int repeats = 2000;
        float sum = 0.f;
        for (int repeat = 0; repeat < repeats; ++repeat)
            for (const std::uint32_t character : glyphs)
                sum += font.getGlyph(character, cachedSize, false).advance;
        cached.push_back(double(repeats) * double(glyphs.size()) /
                         clock.getElapsedTime().asSeconds());
        if (sum < 0.f)
            std::printf("%g\n", double(sum));
    }

    // Layout: a 10 000-character text (100 lines of 100) laid out again after each change.
    std::vector<double> layout;
    zk::String page;
    for (int i = 0; i < 100; ++i)
        page += line(i) + zk::String('\n');
    zk::Text text(page, font, 16);
    text.getLocalBounds();
    for (int round = 0; round < Rounds; ++round)
    {
        zk::Clock clock;
        const int repeats = 20;
        for (int repeat = 0; repeat < repeats; ++repeat)
        {
            text.setCharacterSize(repeat % 2 ? 16 : 17);
            text.getLocalBounds();
        }
        layout.push_back(double(repeats) * double(page.getSize()) /
                         clock.getElapsedTime().asSeconds());
    }

    // Drawing: 100 texts of 100 characters a frame, the same strings each frame and new ones.
    std::vector<zk::Text> texts;
    for (int i = 0; i < 100; ++i)
    {
        texts.emplace_back(line(i), font, 12);
        texts.back().setPosition(4.f, float(i % 40) * 15.f);
    }
    const int frames = 100;
    std::vector<double> still;
    std::vector<double> changing;
    for (int round = 0; round < Rounds; ++round)
    {
        for (int pass = 0; pass < 2; ++pass)
        {
            zk::Clock clock;
            for (int frame = 0; frame < frames; ++frame)
            {
                window.clear();
                for (std::size_t i = 0; i < texts.size(); ++i)
                {
                    if (pass == 1)
                        texts[i].setString(line(int(i) + frame));
                    window.draw(texts[i]);
                }
                window.display();
            }
            (pass ? changing : still)
                .push_back(frames / double(clock.getElapsedTime().asSeconds()));
        }
    }

    std::printf("DejaVu Sans, %zu characters, median of %d rounds\n", glyphs.size(), Rounds);
    std::printf("  %-52s %12.0f chars/s\n", "rasterised and uploaded at a new size (8 to 47 px)",
                median(fresh));
    std::printf("  %-52s %12.0f chars/s\n", "FreeType alone at a new size (load, hint, render)",
                median(freetype));
    std::printf("  %-52s %12.0f chars/s\n", "getGlyph of glyphs in the atlas", median(cached));
    std::printf("  %-52s %12.0f chars/s\n", "a 10 000-character text laid out again",
                median(layout));
    std::printf("100 texts of 100 characters at 12 px, %d frames a round\n", frames);
    std::printf("  %-52s %12.0f frames/s (%.0f chars/s)\n", "the same strings", median(still),
                median(still) * 10000.0);
    std::printf("  %-52s %12.0f frames/s (%.0f chars/s)\n", "new strings every frame",
                median(changing), median(changing) * 10000.0);

    const int rounds = 80;
    const NewSizeFigures newSize = newSizeCost(window, rounds);
    std::printf("A text of 100 characters at a new size every frame (13 to %d px), %d rounds of "
                "three frames\n",
                12 + rounds, rounds);
    std::printf("  %-52s %12.0f us\n", "drawn at a new size", zk::bench::median(newSize.fresh));
    std::printf("  %-52s %12.0f us\n", "drawn at a size drawn before",
                zk::bench::median(newSize.cached));
    std::printf("  %-52s %12.0f us\n", "hand-written rasterisation and one upload",
                zk::bench::median(newSize.handWritten));
    std::printf("headline: a new size costs %s of rasterisation and one upload\n",
                zk::bench::formatRatio(zk::bench::spreadOf(newSize.ratios)).c_str());
    return 0;
}
