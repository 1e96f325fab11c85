/*
 * Checks the layout and drawing of zk::Text with a real font. Layout is compared with positions
 * worked out from FreeTypeReference, and drawing is judged from captured windows, which Ink
 * reduces to a pixel count, a brightness sum and a rectangle. Other tests count draw calls or
 * allocations, or follow a text while its font grows, moves or is destroyed. Every test starts
 * from the fixture's freshly loaded font, and those that draw make a window of their own.
 */
#include "graphics/text/FontFiles.hpp"
#include "graphics/text/FreeTypeReference.hpp"
#include "graphics/AllocationCounter.hpp"
#include "graphics/CapturedStderr.hpp"
#include "graphics/GlCallCounter.hpp"
#include "graphics/RenderSupport.hpp"
#include "text/FontLink.hpp"
#include "text/GlyphPage.hpp"

#include <zk/Font.hpp>
#include <zk/Text.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using zk::Color;
using zk::FloatRect;
using zk::Font;
using zk::Text;
using zk::Vector2f;

namespace
{

class TextTest : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so no test goes on with an unloaded
    // font.
    void SetUp() override { ASSERT_TRUE(font.loadFromFile(sansPath())); }

    Font font;
};

// The pixels of a capture brighter than black on its red channel: their number, the sum of
// their values and the rectangle around them.
struct Ink
{
    // Only values above the threshold count, so the default of 0 takes in even the faintest
    // smoothed edge. The right and bottom edges are exclusive: a single lit pixel at (4, 7) gives
    // left 4, right 5, top 7, bottom 8, a rectangle of 1 x 1.
    explicit Ink(const zk::Image& image, int threshold = 0)
    {
        const zk::Vector2u size = image.getSize();
        for (unsigned int y = 0; y < size.y; ++y)
            for (unsigned int x = 0; x < size.x; ++x)
            {
                const int value = image.getPixel(x, y).r;
                if (value <= threshold)
                    continue;
                ++count;
                total += value;
                left = std::min(left, int(x));
                top = std::min(top, int(y));
                right = std::max(right, int(x) + 1);
                bottom = std::max(bottom, int(y) + 1);
            }
    }

    FloatRect rect() const
    {
        // Without ink the edges still hold their INT_MAX and INT_MIN starting values, whose
        // difference would overflow, so an empty rectangle is returned instead.
        return count ? FloatRect(float(left), float(top), float(right - left), float(bottom - top))
                     : FloatRect();
    }

    int count = 0;
    long total = 0;
    int left = INT_MAX;
    int top = INT_MAX;
    int right = INT_MIN;
    int bottom = INT_MIN;
};

// Widens a zero-terminated literal unit by unit into the string type that zk::String is built
// from; the copy stops at the first zero.
zk::String str(const char32_t* characters)
{
    std::basic_string<unsigned int> string;
    for (; *characters; ++characters)
        string += static_cast<unsigned int>(*characters);
    return string;
}

// The clear to black comes first because Ink takes every brighter pixel for text, so anything left
// from an earlier draw would be counted too.
zk::Image drawn(zk::RenderWindow& window, const Text& text)
{
    window.clear(Color::Black);
    window.draw(text);
    return window.capture();
}

// Copies the whole picture, four bytes a pixel, so that two captures can be compared for exact
// equality with one EXPECT_EQ.
std::vector<unsigned char> pixelsOf(const zk::Image& image)
{
    return std::vector<unsigned char>(
        image.getPixelsPtr(), image.getPixelsPtr() + image.getSize().x * image.getSize().y * 4);
}

// Where FreeType's own layout puts each character's pen, in 26.6, and the rectangle around the
// pictures, for one line at the given baseline: kerning grid-fitted, and a pixel less or more
// where the hinting moved the sides of a pair apart or together.
struct ReferenceLine
{
    // Walks the line once, keeping the pen in 26.6 units, where 64 is one pixel. Each character is
    // first kerned against the one before, then its pen is recorded, then its picture widens the
    // bounds, and last its advance moves the pen on. The order matters: kerning added after the
    // pen was recorded would show up one character late.
    ReferenceLine(const FreeTypeReference& reference, const std::u32string& line, float baseline)
    {
        long pen = 0;
        long previousRsb = 0;
        std::uint32_t previous = 0;
        float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
        for (const std::uint32_t character : line)
        {
            const FreeTypeReference::Glyph glyph = reference.glyph(character);
            // Zero stands for no character yet, so the first one is neither kerned nor shifted.
            if (previous)
            {
                pen += reference.kerning(previous, character);
                // The deltas tell how far hinting moved the sides of the two glyphs. With a
                // previous right delta of 20 and a left delta of -20 the difference is 40, above
                // 32, so the pen goes back one whole pixel; with -20 and 20 it is -40, below -31,
                // and the pen goes one pixel further.
                if (previousRsb - glyph.lsbDelta > 32)
                    pen -= 64;
                else if (previousRsb - glyph.lsbDelta < -31)
                    pen += 64;
            }
            pens.push_back(float(pen) / 64.f);
            // A space has no picture, so it moves the pen but leaves the bounds alone.
            if (glyph.width > 0)
            {
                left = std::min(left, float(pen) / 64.f + float(glyph.left));
                right = std::max(right, float(pen) / 64.f + float(glyph.left + glyph.width));
                top = std::min(top, baseline - float(glyph.top));
                bottom = std::max(bottom, baseline - float(glyph.top - glyph.rows));
            }
            pen += glyph.advance;
            previousRsb = glyph.rsbDelta;
            previous = character;
        }
        // One more entry for the end of the line: a line of n characters has n + 1 pens, the last
        // being where a next character would start.
        pens.push_back(float(pen) / 64.f);
        bounds = FloatRect(left, top, right - left, bottom - top);
    }

    std::vector<float> pens;
    FloatRect bounds;
};

} // namespace

TEST_F(TextTest, BoundsAndPositionsAreFreeTypesLayout)
{
    // The line mixes a letter outside ASCII, spaces, and pairs such as AV and To that fonts
    // commonly kern.
    const std::u32string line = U"Hello, W\u00f6rld AVATAR Toy";
    const unsigned int size = 40;
    const FreeTypeReference reference(sansPath(), size);
    // The first baseline lies one character size below the text's top, hence the size as baseline.
    const ReferenceLine expected(reference, line, float(size));

    Text text(std::basic_string<unsigned int>(line.begin(), line.end()), font, size);
    EXPECT_EQ(text.getLocalBounds(), expected.bounds);
    // Runs up to and including line.size(), the position after the last character.
    for (std::size_t i = 0; i <= line.size(); ++i)
        EXPECT_EQ(text.findCharacterPos(i), Vector2f(expected.pens[i], 0.f)) << i;
    // An index beyond the end gives the same position as the end itself.
    EXPECT_EQ(text.findCharacterPos(1000), Vector2f(expected.pens.back(), 0.f));

    // Through the transform.
    text.setPosition(10.f, 20.f);
    text.setScale(2.f, 2.f);
    // Scale applies before position: a pen at 50 would show at 10 + 2 * 50 = 110, while y stays 20
    // because the first line's local y is 0.
    EXPECT_EQ(text.findCharacterPos(3), Vector2f(10.f + 2.f * expected.pens[3], 20.f));
    const FloatRect global = text.getGlobalBounds();
    EXPECT_FLOAT_EQ(global.left, 10.f + 2.f * expected.bounds.left);
    EXPECT_FLOAT_EQ(global.top, 20.f + 2.f * expected.bounds.top);
    EXPECT_FLOAT_EQ(global.width, 2.f * expected.bounds.width);
}

TEST_F(TextTest, CapturedPixelsAreFreeTypesCoverage)
{
    auto window = makeRenderWindow(160, 80);
    const unsigned int size = 48;
    const FreeTypeReference reference(sansPath(), size);
    const FreeTypeReference::Glyph expected = reference.glyph(U'g');
    Text text(U'g', font, size);
    text.setPosition(30.f, 5.f);
    const zk::Image image = drawn(*window, text);

    const int left = 30 + expected.left;
    // The baseline stands at 5 + 48 = 53 in the window, and the picture begins expected.top pixels
    // above it.
    const int top = 5 + int(size) - expected.top;
    int worst = 0;
    for (int y = 0; y < expected.rows; ++y)
        for (int x = 0; x < expected.width; ++x)
        {
            const int shown = image.getPixel(unsigned(left + x), unsigned(top + y)).r;
            // Keeps the largest difference over the whole picture, so one failure message reports
            // the worst pixel rather than one for each pixel.
            worst =
                std::max(worst, std::abs(shown - int(expected.coverage[y * expected.width + x])));
        }
    EXPECT_LE(worst, 1);
    // Nothing outside the picture.
    EXPECT_EQ(Ink(image).rect(),
              FloatRect(float(left), float(top), float(expected.width), float(expected.rows)));
    // For a text that is neither scaled nor smoothed beyond its picture, the bounds fit the ink
    // exactly.
    EXPECT_EQ(Ink(image).rect(), text.getGlobalBounds());
}

TEST_F(TextTest, KerningDrawsAvNarrowerThanAAndV)
{
    auto window = makeRenderWindow(200, 80);
    const unsigned int size = 48;
    Text pair(str(U"AV"), font, size);
    Text a(str(U"A"), font, size);
    Text v(str(U"V"), font, size);
    // The pair and the lone A start at the same x, so their left edges must agree and a difference
    // in width can only come from where the V stands.
    pair.setPosition(10.f, 0.f);
    a.setPosition(10.f, 0.f);
    // V where it would stand without kerning: after A's advance.
    const float advance = font.getGlyph(U'A', size, false).advance;
    v.setPosition(10.f + advance, 0.f);

    EXPECT_LT(pair.findCharacterPos(2).x, a.findCharacterPos(1).x + v.findCharacterPos(1).x - 10.f);
    const Ink kerned(drawn(*window, pair));
    window->clear(Color::Black);
    window->draw(a);
    window->draw(v);
    const Ink apart(window->capture());
    EXPECT_LT(kerned.right - kerned.left, apart.right - apart.left);
    EXPECT_EQ(kerned.left, apart.left);
    // The width of the ink equals the width of the bounds, so the bounds take the kerning into
    // account as well.
    EXPECT_EQ(float(kerned.right - kerned.left), pair.getLocalBounds().width);
}

TEST_F(TextTest, LinesTabsAndSpacing)
{
    const unsigned int size = 20;
    const float line = font.getLineSpacing(size);
    const float space = font.getGlyph(U' ', size, false).advance;
    // A spacing or space of zero would let many of the comparisons below hold for a text that
    // never moves its pen.
    ASSERT_GT(line, 0.f);
    ASSERT_GT(space, 0.f);

    // Newlines count as characters: c is index 3, d is 4 and x is 7. The empty third line takes
    // its full height, so x stands three lines down, or 3 * 1.5 = 4.5 line heights once the
    // spacing is 1.5.
    Text text(str(U"ab\ncd\n\nx"), font, size);
    EXPECT_EQ(text.findCharacterPos(3), Vector2f(0.f, line));
    EXPECT_EQ(text.findCharacterPos(4).y, line);
    EXPECT_EQ(text.findCharacterPos(7), Vector2f(0.f, 3.f * line));
    const FloatRect bounds = text.getLocalBounds();
    // The x rests on the fourth baseline, one character size plus three lines below the top, so
    // the bounds end there to within a pixel.
    EXPECT_NEAR(bounds.top + bounds.height, float(size) + 3.f * line, 1.f);
    text.setLineSpacing(1.5f);
    EXPECT_EQ(text.findCharacterPos(7), Vector2f(0.f, 4.5f * line));

    // A carriage return takes no room.
    Text crlf(str(U"ab\r\ncd"), font, size);
    // Here c is index 4, one more than without the carriage return, which has an index but no
    // width. The same shift explains why 5 is compared with 4 below.
    EXPECT_EQ(crlf.findCharacterPos(4), Vector2f(0.f, line));
    EXPECT_EQ(crlf.findCharacterPos(5), Text(str(U"ab\ncd"), font, size).findCharacterPos(4));

    // Tabs stop at multiples of four spaces.
    const float stop = 4.f * space;
    // The b at index 2 follows one tab and stands at the first stop. The two tabs after it lead to
    // the second and third stops, so c at index 5 stands at three stops.
    Text tabs(str(U"a\tb\t\tc"), font, size);
    EXPECT_EQ(tabs.findCharacterPos(2).x, stop);
    EXPECT_EQ(tabs.findCharacterPos(5).x, 3.f * stop);
    // How many stops five m's pass depends on the font, so the checks ask only that the tab moves
    // forward, by one stop at most, and lands on a multiple of the stop.
    Text wide(str(U"mmmmm\tx"), font, size);
    const float before = wide.findCharacterPos(5).x;
    const float after = wide.findCharacterPos(6).x;
    EXPECT_GT(after, before);
    EXPECT_LE(after - before, stop);
    EXPECT_FLOAT_EQ(after / stop, std::floor(after / stop + 0.5f));

    // Spaces stretch the bounds to where they end.
    Text spaced(str(U"a  "), font, size);
    EXPECT_FLOAT_EQ(spaced.getLocalBounds().left + spaced.getLocalBounds().width,
                    spaced.findCharacterPos(3).x);

    // Letter spacing adds a third of a space, times the factor less one, after each letter.
    Text letters(str(U"abc"), font, size);
    const float plain = letters.findCharacterPos(3).x;
    letters.setLetterSpacing(4.f);
    // A factor of 4 adds (4 - 1) / 3 = 1 space after each letter, and three letters make three
    // spaces.
    EXPECT_FLOAT_EQ(letters.findCharacterPos(3).x, plain + 3.f * space);
}

TEST_F(TextTest, BoldUnderlineStrikeThroughAndItalicShowInTheCapture)
{
    auto window = makeRenderWindow(300, 80);
    const unsigned int size = 32;
    const float baseline = 10.f + float(size);
    Text text(str(U"Hello"), font, size);
    text.setPosition(10.f, 10.f);
    const Ink regular(drawn(*window, text));

    text.setStyle(Text::Bold);
    const Ink bold(drawn(*window, text));
    // Bold must add at least 15 percent to the summed brightness, a measure that also notices
    // strokes growing by less than a full pixel.
    EXPECT_GT(bold.total, regular.total * 115 / 100);
    EXPECT_GT(bold.right, regular.right);

    // An underline: a full bright row below the baseline, under the whole text.
    const auto fullRows = [&](const zk::Image& image)
    {
        std::vector<int> rows;
        // The span is drawn in by a pixel at each end, so the partly covered ends of a line don't
        // make a full row look broken. findCharacterPos() already includes the text's position, so
        // both ends are window coordinates.
        const int start = int(text.getPosition().x) + 1;
        const int end = int(text.findCharacterPos(5).x) - 1;
        for (unsigned int y = 0; y < image.getSize().y; ++y)
        {
            bool full = true;
            for (int x = start; x < end && full; ++x)
                full = image.getPixel(unsigned(x), y).r > 200;
            if (full)
                rows.push_back(int(y));
        }
        return rows;
    };
    text.setStyle(Text::Regular);
    // Regular text must have no full row, otherwise the letters themselves could pass for an
    // underline below.
    EXPECT_TRUE(fullRows(drawn(*window, text)).empty());
    text.setStyle(Text::Underlined);
    const std::vector<int> underline = fullRows(drawn(*window, text));
    ASSERT_FALSE(underline.empty());
    EXPECT_GE(underline.front(), int(baseline));
    EXPECT_LE(underline.back(),
              int(baseline + font.getUnderlinePosition(size) + font.getUnderlineThickness(size)) +
                  1);
    EXPECT_GE(text.getLocalBounds().top + text.getLocalBounds().height,
              float(size) + font.getUnderlinePosition(size));

    // A strike-through: a full row across the middle of the lower-case letters.
    text.setStyle(Text::StrikeThrough);
    const std::vector<int> strike = fullRows(drawn(*window, text));
    ASSERT_FALSE(strike.empty());
    const FloatRect x = font.getGlyph(U'x', size, false).bounds;
    // Glyph bounds are measured from the baseline with up as negative, so top plus half the height
    // is the middle of the x, above the baseline.
    EXPECT_NEAR(strike.front(), baseline + x.top + x.height / 2.f, 2.f);

    // Italic leans right: the top of the 'H' stands right of its foot.
    Text upright(str(U"l"), font, size);
    Text slanted(str(U"l"), font, size);
    slanted.setStyle(Text::Italic);
    upright.setPosition(20.f, 10.f);
    slanted.setPosition(20.f, 10.f);
    const Ink straight(drawn(*window, upright));
    const zk::Image leaning = drawn(*window, slanted);
    const Ink lean(leaning);
    EXPECT_GT(lean.right - lean.left, straight.right - straight.left + 3);
    // Gives the first column in a row brighter than half, skipping faint smoothed pixels, or -1
    // when the row has none.
    const auto firstInk = [&](unsigned int y)
    {
        for (unsigned int column = 0; column < leaning.getSize().x; ++column)
            if (leaning.getPixel(column, y).r > 128)
                return int(column);
        return -1;
    };
    // The rows compared lie one inside each end of the ink, as the outermost ones may be too faint
    // to pass 128; bottom is exclusive, so bottom - 2 is the row above the last.
    EXPECT_GT(firstInk(unsigned(lean.top + 1)), firstInk(unsigned(lean.bottom - 2)) + 3);
}

TEST_F(TextTest, OutlineSurroundsTheFill)
{
    auto window = makeRenderWindow(200, 80);
    Text text(str(U"Ox"), font, 40);
    text.setPosition(10.f, 5.f);
    text.setFillColor(Color::White);
    // Measured before the outline is set. The outline then reaches 3 pixels out on each side,
    // moving the left edge by 3 and adding 6 to the width.
    const FloatRect plain = text.getGlobalBounds();
    text.setOutlineColor(Color::Red);
    text.setOutlineThickness(3.f);
    const FloatRect outlined = text.getGlobalBounds();
    EXPECT_NEAR(outlined.left, plain.left - 3.f, 1.f);
    EXPECT_NEAR(outlined.width, plain.width + 6.f, 2.f);

    const zk::Image image = drawn(*window, text);
    int red = 0;
    int white = 0;
    for (unsigned int y = 0; y < image.getSize().y; ++y)
        for (unsigned int x = 0; x < image.getSize().x; ++x)
        {
            const Color pixel = image.getPixel(x, y);
            // Each condition adds 0 or 1. White is bright in red too, so the low green value is
            // what sets the outline apart from the fill.
            red += pixel.r > 200 && pixel.g < 50;
            white += pixel.r > 200 && pixel.g > 200 && pixel.b > 200;
        }
    EXPECT_GT(red, 200);
    EXPECT_GT(white, 200);
    // Ink reads only the red channel, in which both the red outline and the white fill are bright,
    // so its rectangle spans the two.
    EXPECT_EQ(Ink(image).rect(), outlined);

    // The outline comes first, so the fill lies over it.
    const std::vector<zk::Vertex>& vertices = text.getVertices();
    ASSERT_FALSE(vertices.empty());
    EXPECT_EQ(vertices.front().color, Color::Red);
    EXPECT_EQ(vertices.back().color, Color::White);
}

TEST_F(TextTest, ColoursChangeWithoutLayingOutAgain)
{
    Text text(str(U"Colour"), font, 24);
    text.setOutlineThickness(1.f);
    // A copy, not a reference: getVertices() returns the text's own storage, and a reference would
    // show the new colours on both sides of the comparison.
    const std::vector<zk::Vertex> before = text.getVertices();
    text.setFillColor(Color::Green);
    text.setOutlineColor(Color::Blue);
    const std::vector<zk::Vertex>& after = text.getVertices();
    ASSERT_EQ(after.size(), before.size());
    // The outline and the fill have equally many vertices, with the outline's in the first half.
    const std::size_t half = after.size() / 2;
    for (std::size_t i = 0; i < after.size(); ++i)
    {
        EXPECT_EQ(after[i].position, before[i].position);
        EXPECT_EQ(after[i].color, i < half ? Color::Blue : Color::Green) << i;
    }
}

TEST_F(TextTest, MissingCharactersAreDrawnAsTheMissingGlyph)
{
    auto window = makeRenderWindow(120, 60);
    // Two different private-use code points that the font is expected to lack; both must come out
    // as the same picture.
    Text missing(std::basic_string<unsigned int>(1, 0xE000), font, 30);
    Text other(std::basic_string<unsigned int>(1, 0xE123), font, 30);
    missing.setPosition(10.f, 5.f);
    other.setPosition(10.f, 5.f);
    const zk::Image first = drawn(*window, missing);
    const zk::Image second = drawn(*window, other);
    // Without this check two blank windows would pass the comparison of pixels.
    EXPECT_GT(Ink(first).count, 50);
    EXPECT_EQ(Ink(first).rect(), missing.getGlobalBounds());
    EXPECT_EQ(
        std::vector<unsigned char>(first.getPixelsPtr(), first.getPixelsPtr() + 120 * 60 * 4),
        std::vector<unsigned char>(second.getPixelsPtr(), second.getPixelsPtr() + 120 * 60 * 4));
}

TEST_F(TextTest, OneDrawCallPerText)
{
    auto window = makeRenderWindow(300, 120);
    Text text(str(U"Two lines,\n\toutlined and underlined"), font, 20);
    // Every style at once, together with an outline, a tab and a second line, must still fit into
    // a single draw call.
    text.setStyle(Text::Underlined | Text::StrikeThrough | Text::Bold | Text::Italic);
    text.setOutlineThickness(1.5f);
    text.getVertices(); // glyphs rasterised before counting
    window->clear();
    GlCallCounter counter;
    // An inactive counter would make the zero counts at the end pass without testing anything.
    ASSERT_TRUE(counter.isActive());
    window->draw(text);
    EXPECT_EQ(counter.count("glDrawArrays"), 1u);

    // An empty text, or one without a font, draws nothing.
    counter.clear();
    window->draw(Text(str(U""), font, 20));
    window->draw(Text());
    EXPECT_EQ(counter.count("glDrawArrays"), 0u);
}

TEST_F(TextTest, TenThousandCharactersLaidOutAndDrawn)
{
    std::basic_string<unsigned int> string;
    std::size_t printable = 0;
    for (int line = 0; line < 100; ++line)
    {
        for (int column = 0; column < 99; ++column)
        {
            // The remainder is 0 to 93, so the characters run from 0x21 to 0x7E and leave out the
            // space: each of them has a picture to draw.
            const unsigned int character = 0x21 + (line * 7 + column * 13) % 94;
            string += character;
            ++printable;
        }
        string += U'\n';
    }
    // 100 lines of 99 characters and a newline make 10 000.
    ASSERT_EQ(string.size(), 10000u);

    const unsigned int size = 10;
    Text text(string, font, size);
    const float line = font.getLineSpacing(size);
    // Two triangles, six vertices, for each of the 9900 printable characters give 59 400; newlines
    // add none.
    EXPECT_EQ(text.getVertices().size(), 6 * printable);
    // Index 9999 is the last newline, still on the line with index 99. Its x is compared with
    // itself, so only the height is tested; index 10 000 is the end, at the start of the line
    // after it.
    EXPECT_EQ(text.findCharacterPos(9999), Vector2f(text.findCharacterPos(9999).x, 99.f * line));
    EXPECT_EQ(text.findCharacterPos(10000), Vector2f(0.f, 100.f * line));
    const FloatRect bounds = text.getLocalBounds();
    EXPECT_NEAR(bounds.height, 99.f * line + float(size), float(size));
    EXPECT_GT(bounds.width, 99.f * 3.f);

    auto window = makeRenderWindow(800, 600);
    // Scaled so that the text's far corner, with 2 units to spare, meets the window's: all the
    // lines are then inside the capture.
    text.setScale(800.f / (bounds.left + bounds.width + 2.f),
                  600.f / (bounds.top + bounds.height + 2.f));
    GlCallCounter counter;
    ASSERT_TRUE(counter.isActive());
    const zk::Image image = drawn(*window, text);
    EXPECT_EQ(counter.count("glDrawArrays"), 1u);
    // Ink on every band of rows down the window.
    for (unsigned int band = 0; band < 10; ++band)
    {
        int lit = 0;
        // Each band is 60 rows, and with every second column that makes 24 000 samples, of which
        // more than 500 must be lit.
        for (unsigned int y = band * 60; y < band * 60 + 60; ++y)
            for (unsigned int x = 0; x < 800; x += 2)
                lit += image.getPixel(x, y).r > 64;
        EXPECT_GT(lit, 500) << "band " << band;
    }
}

TEST_F(TextTest, TextStaysRightWhenTheAtlasGrows)
{
    auto window = makeRenderWindow(200, 60);
    const unsigned int size = 36;
    Text text(str(U"Grow"), font, size);
    text.setPosition(5.f, 0.f);
    const zk::Image before = drawn(*window, text);
    const zk::Vector2u pageBefore = font.getTexture(size).getSize();
    for (std::uint32_t character = 0x100; character < 0x300; ++character)
        font.getGlyph(character, size, false);
    // Makes sure the 512 added characters really changed the page's size; otherwise the comparison
    // after it would say nothing about growth.
    ASSERT_NE(font.getTexture(size).getSize(), pageBefore);
    EXPECT_EQ(pixelsOf(drawn(*window, text)), pixelsOf(before));

    // Sizes whose pages fill the glyph memory, the text's size least recently used: its page
    // is dropped, and made again when the text is drawn.
    const std::uint64_t page = zk::priv::FontLink::pageId(font, size);
    // Forty large sizes are used in turn while the text's own size is left untouched, which makes
    // it the one to be dropped.
    for (unsigned int other = 150; other < 190; ++other)
    {
        font.getGlyph(U'W', other, false);
        font.getTexture(other);
    }
    // A different id shows that the old page is gone, so the equal pixels below come from glyphs
    // made anew.
    EXPECT_NE(zk::priv::FontLink::pageId(font, size), page);
    EXPECT_EQ(pixelsOf(drawn(*window, text)), pixelsOf(before));
    // Drawing the text brought its page back, and the total must still stay within the limit.
    EXPECT_LE(zk::priv::FontLink::texels(font), zk::priv::GlyphPage::Budget::MaximumTexels);
}

TEST_F(TextTest, ItalicBoundsCoverTheInkFromFootToTop)
{
    auto window = makeRenderWindow(300, 100);
    // A bare stem, a word with a wide foot, and one whose y reaches below the baseline.
    for (const char32_t* string : {U"l", U"Lid", U"fly"})
    {
        Text text(str(string), font, 48);
        text.setStyle(Text::Italic);
        text.setPosition(20.f, 5.f);
        const Ink ink(drawn(*window, text));
        const FloatRect bounds = text.getGlobalBounds();
        ASSERT_GT(ink.count, 0);
        // The smoothed edge of a slanted picture may reach a pixel beyond it.
        EXPECT_LE(bounds.left, float(ink.left) + 1.f) << "foot left of the bounds";
        EXPECT_GE(bounds.left + bounds.width, float(ink.right) - 1.f) << "top right of them";
        EXPECT_LE(bounds.top, float(ink.top) + 1.f);
        EXPECT_GE(bounds.top + bounds.height, float(ink.bottom) - 1.f);
        // A slanted 'l' fills its slanted box: from the foot's corner to the top's.
        if (string[0] == U'l' && string[1] == 0)
        {
            EXPECT_GE(bounds.left, float(ink.left) - 1.f) << "bounds wider than the ink";
            EXPECT_LE(bounds.left + bounds.width, float(ink.right) + 1.f);
        }
    }
}

TEST_F(TextTest, TextsFollowTheirFontWhenItMoves)
{
    auto window = makeRenderWindow(200, 60);
    Text reference(str(U"Moved"), font, 30);
    reference.setPosition(5.f, 5.f);
    // Drawn with the fixture's font, which stays where it is, as the picture that the moving font
    // has to reproduce.
    const zk::Image expected = drawn(*window, reference);

    // A growing vector moves its fonts to new storage.
    std::vector<Font> fonts;
    fonts.emplace_back();
    ASSERT_TRUE(fonts.front().loadFromFile(sansPath()));
    Text text(str(U"Moved"), fonts.front(), 30);
    text.setPosition(5.f, 5.f);
    EXPECT_EQ(pixelsOf(drawn(*window, text)), pixelsOf(expected));
    for (int i = 0; i < 20; ++i)
        fonts.emplace_back();
    // The address is taken anew from the vector, as the text must point at the font's present
    // place and not at the freed one.
    EXPECT_EQ(text.getFont(), &fonts.front());
    EXPECT_EQ(pixelsOf(drawn(*window, text)), pixelsOf(expected));
    // A direct move takes the font out of an element that goes on existing; the text must follow
    // the contents to the new object, not stay with the emptied one.
    Font moved(std::move(fonts.front()));
    EXPECT_EQ(text.getFont(), &moved);
    EXPECT_EQ(pixelsOf(drawn(*window, text)), pixelsOf(expected));
}

TEST_F(TextTest, ATextWhoseFontWasDestroyedDrawsNothingAndSaysSo)
{
    auto window = makeRenderWindow(200, 60);
    // Held by pointer so that the font can be destroyed while both texts are still alive.
    auto gone = std::make_unique<Font>();
    ASSERT_TRUE(gone->loadFromFile(sansPath()));
    Text text(str(U"Gone"), *gone, 30);
    Text other(str(U"Gone"), *gone, 30);
    // Shows that the text does draw with its font, so the lack of ink later is due to the font's
    // end.
    EXPECT_GT(Ink(drawn(*window, text)).count, 50);
    gone.reset();
    EXPECT_EQ(text.getFont(), nullptr);
    std::string messages = captureStderr(
        [&]
        {
            EXPECT_EQ(Ink(drawn(*window, text)).count, 0);
            EXPECT_EQ(Ink(drawn(*window, other)).count, 0);
        });
    // Two texts were drawn, yet the message must appear exactly once.
    EXPECT_EQ(messages, "Failed to draw text: its font was destroyed\n");
    // A text given another font draws again.
    text.setFont(font);
    EXPECT_GT(Ink(drawn(*window, text)).count, 50);
}

TEST_F(TextTest, GlyphsAddedForAnotherTextDoNotLayThisOneOutAgain)
{
    auto window = makeRenderWindow(300, 60);
    const unsigned int size = 26;
    Text text(str(U"Steady"), font, size);
    text.setOutlineThickness(1.f); // laying out then allocates the outline's vertices
    const zk::Image before = drawn(*window, text);
    // Another text adds glyphs to the same page, which is uploaded again and grows.
    std::basic_string<unsigned int> many;
    // 256 characters, meant to be more than the page holds so far.
    for (unsigned int character = 0x100; character < 0x200; ++character)
        many += character;
    Text other(many, font, size);
    window->draw(other);
    // Read after the other text is drawn, so that its own allocations stay out of the comparison.
    // Laying out again would allocate, so an unchanged count means the vertices were reused.
    const std::size_t allocations = allocationCount();
    text.getVertices();
    EXPECT_EQ(allocationCount(), allocations);
    // The kept vertices must still find their glyphs on the grown page, so the picture is the same
    // as before.
    EXPECT_EQ(pixelsOf(drawn(*window, text)), pixelsOf(before));
}
