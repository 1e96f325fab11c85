// Prints glyph rasterisation and text layout throughput (characters per second for a size not
// yet rasterised, against FreeType alone doing the same, for glyphs already in the atlas, and
// for laying out a text again), and frames
// per second of drawing 100 texts of 100 characters each, with the DejaVu Sans font.

#include "graphics/text/FontFiles.hpp"
#include "graphics/text/FreeTypeReference.hpp"

#include <zk/Clock.hpp>
#include <zk/Font.hpp>
#include <zk/RenderWindow.hpp>
#include <zk/Text.hpp>

#include <algorithm>
#include <cstdio>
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
    return 0;
}
