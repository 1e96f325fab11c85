/*
 * Lays a string out into textured triangles and draws them with the font's page texture. Setters
 * that affect the layout only raise m_geometryNeedUpdate, while the colour setters rewrite the
 * built vertices in place. Drawing, bounds and vertex access first call ensureGeometryUpdate,
 * which walks the characters with a pen and rebuilds when the flag is set or the font's page has
 * another id. findCharacterPos makes the same walk without building vertices, and both take their
 * steps from PenSpacing so that they agree. The font is reached through a shared link that may be
 * missing or cleared, so these methods test it before use.
 */
#include <zk/Text.hpp>

#include "text/FontLink.hpp"

#include <zk/Err.hpp>
#include <zk/Font.hpp>
#include <zk/RenderTarget.hpp>
#include <zk/Texture.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>

namespace zk
{
namespace
{

// The slant of italic text: tan(12 degrees).
constexpr float italicShear = 0.2094f;

// The spacing of a text's pen, from its font, size and factors.
struct PenSpacing
{
    // The letter spacing is a third of the space's advance for each unit of the factor above 1.
    // With an advance of 6 and a factor of 2, letter is 2 and space becomes 8; a factor of 1 adds
    // nothing. The space already includes letter, so callers add letter after glyphs only.
    PenSpacing(const Font& font, unsigned int size, bool bold, float letterFactor, float lineFactor)
    {
        space = font.getGlyph(U' ', size, bold).advance;
        letter = (space / 3.f) * (letterFactor - 1.f);
        space += letter;
        line = font.getLineSpacing(size) * lineFactor;
    }

    // Whether the character moves the pen without kerning: a tab, a new line or a carriage
    // return.
    static bool isControl(std::uint32_t character)
    {
        return character == U'\t' || character == U'\n' || character == U'\r';
    }

    // Kerns the pen from the previous character to the current one and remembers the current
    // one; control characters are not kerned and kern nothing after them.
    void kern(const Font& font, unsigned int size, bool bold, std::uint32_t& previous,
              std::uint32_t current, Vector2f& pen) const
    {
        if (isControl(current))
        {
            // Zero stands for no previous character, which is also how both walks over the string
            // begin.
            previous = 0;
            return;
        }
        pen.x += font.getKerning(previous, current, size, bold);
        previous = current;
    }

    // Moves the pen over a space, a tab, a new line or a carriage return; false for characters
    // that have a glyph.
    bool moveOverBlank(std::uint32_t character, Vector2f& pen) const
    {
        switch (character)
        {
        case U' ':
            pen.x += space;
            return true;
        case U'\t':
        {
            const float stop = 4.f * space;
            // Goes to the next stop strictly after the pen: with stops every 32, a pen at 40 moves
            // to 64, and one exactly at 32 also moves to 64. A stop of zero or less leaves the pen
            // alone, which also avoids a division by zero.
            pen.x = stop > 0.f ? (std::floor(pen.x / stop) + 1.f) * stop : pen.x;
            return true;
        }
        case U'\n':
            pen.y += line;
            pen.x = 0.f;
            return true;
        case U'\r':
            // Consumed without moving the pen, so a "\r\n" pair advances one line only.
            return true;
        default:
            return false;
        }
    }

    float space = 0.f;
    float letter = 0.f;
    float line = 0.f;
};

// The rectangle around points and rectangles added to it.
struct Extent
{
    void add(float x, float y)
    {
        addX(x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }

    void addX(float x)
    {
        left = std::min(left, x);
        right = std::max(right, x);
    }

    FloatRect rect() const
    {
        // Each axis is tested by itself, because blanks add only x: a text of spaces alone has a
        // width, but a top and height of 0.
        const float width = right >= left ? right - left : 0.f;
        const float height = bottom >= top ? bottom - top : 0.f;
        return FloatRect(right >= left ? left : 0.f, bottom >= top ? top : 0.f, width, height);
    }

    // The limits start inverted so that the first value added replaces them; an axis still
    // inverted in rect() had nothing added.
    float left = std::numeric_limits<float>::max();
    float top = std::numeric_limits<float>::max();
    float right = std::numeric_limits<float>::lowest();
    float bottom = std::numeric_limits<float>::lowest();
};

void addQuad(std::vector<Vertex>& vertices, const Vector2f (&corners)[4], const Vector2f (&uv)[4],
             const Color& color)
{
    // Two triangles: top left, top right, bottom left; bottom left, top right, bottom right.
    static const int order[6] = {0, 1, 2, 2, 1, 3};
    for (int index : order)
        vertices.emplace_back(corners[index], color, uv[index]);
}

// A glyph's quad at the pen, slanted by the shear, one texel wider on each side so that the
// smoothed edge of its picture is kept.
void addGlyphQuad(std::vector<Vertex>& vertices, Vector2f pen, const Color& color,
                  const Glyph& glyph, float shear, Extent& extent)
{
    // A glyph without a picture adds neither vertices nor extent; the caller still advances the
    // pen past it.
    if (glyph.textureRect.width == 0 || glyph.textureRect.height == 0)
        return;
    // The quad and its texture rectangle grow by the same texel, so the picture keeps its scale.
    // This stays within the transparent GlyphPage::Margin of 2 and cannot reach a neighbouring
    // glyph.
    const float padding = 1.f;
    const float left = glyph.bounds.left - padding;
    const float top = glyph.bounds.top - padding;
    const float right = glyph.bounds.left + glyph.bounds.width + padding;
    const float bottom = glyph.bounds.top + glyph.bounds.height + padding;
    const float u1 = static_cast<float>(glyph.textureRect.left) - padding;
    const float v1 = static_cast<float>(glyph.textureRect.top) - padding;
    const float u2 = static_cast<float>(glyph.textureRect.left + glyph.textureRect.width) + padding;
    const float v2 = static_cast<float>(glyph.textureRect.top + glyph.textureRect.height) + padding;

    // y grows downwards from the baseline, so a negative top shifts right when slanted: at top -20
    // the italic shear moves the corner by about 4.2. Points on the baseline stay put.
    const Vector2f corners[4] = {{pen.x + left - shear * top, pen.y + top},
                                 {pen.x + right - shear * top, pen.y + top},
                                 {pen.x + left - shear * bottom, pen.y + bottom},
                                 {pen.x + right - shear * bottom, pen.y + bottom}};
    const Vector2f uv[4] = {{u1, v1}, {u2, v1}, {u1, v2}, {u2, v2}};
    addQuad(vertices, corners, uv, color);

    // The bounds leave the padding out. The slant puts the leftmost point on the bottom edge and
    // the rightmost on the top edge, hence the different shear terms.
    extent.add(pen.x + glyph.bounds.left - shear * (glyph.bounds.top + glyph.bounds.height),
               pen.y + glyph.bounds.top);
    extent.add(pen.x + glyph.bounds.left + glyph.bounds.width - shear * glyph.bounds.top,
               pen.y + glyph.bounds.top + glyph.bounds.height);
}

// An underline or strike-through line from 0 to the given x, its centre at the offset from the
// baseline, grown by the outline's thickness on every side; drawn with the page's white block.
void addLine(std::vector<Vertex>& vertices, float length, float baseline, const Color& color,
             float offset, float thickness, float outline, Extent& extent)
{
    // Position and thickness are rounded to whole units before the outline is added. A baseline of
    // 30, offset 3 and thickness 1.5 give a top of floor(32.75) = 32 and a bottom of 34 without
    // outline.
    const float top = std::floor(baseline + offset - thickness / 2.f + 0.5f) - outline;
    const float bottom = top + std::floor(thickness + 0.5f) + 2.f * outline;
    const Vector2f corners[4] = {
        {-outline, top}, {length + outline, top}, {-outline, bottom}, {length + outline, bottom}};
    // All corners use the centre of the page's 2 x 2 white block, where even smoothed sampling
    // reads only white, so the line takes the plain vertex colour.
    const Vector2f uv[4] = {{1.f, 1.f}, {1.f, 1.f}, {1.f, 1.f}, {1.f, 1.f}};
    addQuad(vertices, corners, uv, color);
    extent.add(-outline, top);
    extent.add(length + outline, bottom);
}

} // namespace

Text::Text() = default;

Text::Text(const String& string, const Font& font, unsigned int characterSize)
    : m_string(string), m_font(priv::FontLink::of(font)), m_characterSize(characterSize),
      m_geometryNeedUpdate(true)
{
}

const Font* Text::getFont() const
{
    // Null both when no font was ever set and when the font was destroyed; draw tells the two
    // apart by testing m_font itself.
    return m_font ? m_font->font : nullptr;
}

void Text::setString(const String& string)
{
    if (m_string == string)
        return;
    m_string = string;
    m_geometryNeedUpdate = true;
}

void Text::setFont(const Font& font)
{
    // Compares with the font the link holds now. After a destruction that is null, so a new font
    // at the old address is still linked.
    if (getFont() == &font)
        return;
    m_font = priv::FontLink::of(font);
    m_geometryNeedUpdate = true;
}

void Text::setCharacterSize(unsigned int size)
{
    if (m_characterSize == size)
        return;
    m_characterSize = size;
    m_geometryNeedUpdate = true;
}

void Text::setLineSpacing(float spacingFactor)
{
    if (m_lineSpacingFactor == spacingFactor)
        return;
    m_lineSpacingFactor = spacingFactor;
    m_geometryNeedUpdate = true;
}

void Text::setLetterSpacing(float spacingFactor)
{
    if (m_letterSpacingFactor == spacingFactor)
        return;
    m_letterSpacingFactor = spacingFactor;
    m_geometryNeedUpdate = true;
}

void Text::setStyle(std::uint32_t style)
{
    if (m_style == style)
        return;
    m_style = style;
    m_geometryNeedUpdate = true;
}

void Text::setFillColor(const Color& color)
{
    if (m_fillColor == color)
        return;
    m_fillColor = color;
    // A colour moves no vertex, so the layout is kept and only the vertices' colours are replaced.
    recolour();
}

void Text::setOutlineColor(const Color& color)
{
    if (m_outlineColor == color)
        return;
    m_outlineColor = color;
    recolour();
}

void Text::setOutlineThickness(float thickness)
{
    if (m_outlineThickness == thickness)
        return;
    m_outlineThickness = thickness;
    m_geometryNeedUpdate = true;
}

Vector2f Text::findCharacterPos(std::size_t index) const
{
    const Font* font = getFont();
    if (!font)
        return Vector2f();
    const bool bold = (m_style & Bold) != 0;
    const PenSpacing spacing(*font, m_characterSize, bold, m_letterSpacingFactor,
                             m_lineSpacingFactor);
    // The pen starts at y 0, while ensureGeometryUpdate starts it at the baseline, one character
    // size lower. The result is therefore level with the top of the line, not with its baseline.
    Vector2f pen;
    std::uint32_t previous = 0;
    // An index past the end is clamped and gives the position after the last character.
    const std::size_t end = std::min(index, m_string.getSize());
    for (std::size_t i = 0; i < end; ++i)
    {
        const std::uint32_t current = m_string[i];
        spacing.kern(*font, m_characterSize, bold, previous, current, pen);
        if (!spacing.moveOverBlank(current, pen))
            pen.x += font->getGlyph(current, m_characterSize, bold).advance + spacing.letter;
    }
    // The character itself stands where its kerning with the one before puts it.
    if (end < m_string.getSize())
        spacing.kern(*font, m_characterSize, bold, previous, m_string[end], pen);
    return getTransform().transformPoint(pen);
}

FloatRect Text::getLocalBounds() const
{
    ensureGeometryUpdate();
    return m_bounds;
}

FloatRect Text::getGlobalBounds() const
{
    return getTransform().transformRect(getLocalBounds());
}

const std::vector<Vertex>& Text::getVertices() const
{
    ensureGeometryUpdate();
    return m_vertices;
}

void Text::draw(RenderTarget& target, RenderStates states) const
{
    const Font* font = getFont();
    if (!font)
    {
        // Shared by all texts, so the message appears once and not at every frame. A text that
        // never had a font stays silent.
        static bool warned = false;
        if (m_font && !warned)
        {
            err() << "Failed to draw text: its font was destroyed" << std::endl;
            warned = true;
        }
        return;
    }
    // Must come before getTexture: the layout may add glyphs to the page, and the texture has to
    // include them.
    ensureGeometryUpdate();
    if (m_vertices.empty())
        return;
    states.transform *= getTransform();
    states.texture = &font->getTexture(m_characterSize);
    target.draw(m_vertices.data(), m_vertices.size(), PrimitiveType::Triangles, states);
}

void Text::recolour() const
{
    // A pending layout will read the new colours itself, and the current vertices are about to be
    // replaced.
    if (m_geometryNeedUpdate)
        return;
    // Outline vertices fill the front of the array up to m_outlineVertexCount; the fill follows.
    for (std::size_t i = 0; i < m_vertices.size(); ++i)
        m_vertices[i].color = i < m_outlineVertexCount ? m_outlineColor : m_fillColor;
}

void Text::ensureGeometryUpdate() const
{
    const Font* font = getFont();
    // Without a font the last geometry stays as it was, so the bounds and vertices of a text whose
    // font was destroyed remain readable.
    if (!font)
        return;
    // Glyphs keep their place in their page as it grows: only a page dropped (or the font
    // loaded again) moves them.
    if (!m_geometryNeedUpdate && priv::FontLink::pageId(*font, m_characterSize) == m_pageId)
        return;
    m_geometryNeedUpdate = false;
    m_vertices.clear();
    m_outlineVertexCount = 0;
    m_bounds = FloatRect();
    if (m_string.isEmpty())
    {
        // Recorded for an empty string too, else the comparison above could fail again at every
        // call.
        m_pageId = priv::FontLink::pageId(*font, m_characterSize);
        return;
    }

    const bool bold = (m_style & Bold) != 0;
    const bool underlined = (m_style & Underlined) != 0;
    const bool struck = (m_style & StrikeThrough) != 0;
    const float shear = (m_style & Italic) != 0 ? italicShear : 0.f;
    // A negative thickness counts as no outline.
    const float outline = m_outlineThickness > 0.f ? m_outlineThickness : 0.f;
    const PenSpacing spacing(*font, m_characterSize, bold, m_letterSpacingFactor,
                             m_lineSpacingFactor);
    const float underlineOffset = font->getUnderlinePosition(m_characterSize);
    const float underlineThickness = font->getUnderlineThickness(m_characterSize);
    const FloatRect xBounds = font->getGlyph(U'x', m_characterSize, bold).bounds;
    // The middle of the letter x, relative to the baseline: a top of -10 and a height of 10 put
    // the strike at -5.
    const float strikeOffset = xBounds.top + xBounds.height / 2.f;

    std::vector<Vertex> outlineVertices;
    Extent extent;
    // Lines of the style under or through the text of a line that ends at the pen.
    const float lineOffsets[2] = {underlineOffset, strikeOffset};
    const bool lineShown[2] = {underlined, struck};
    auto addLines = [&](float length, float baseline)
    {
        // A line of zero length, such as an empty one, gets no decoration. The outline's copy goes
        // to its own list so that it can be placed beneath every fill.
        for (int kind = 0; kind < 2 && length > 0.f; ++kind)
        {
            if (!lineShown[kind])
                continue;
            if (outline > 0.f)
                addLine(outlineVertices, length, baseline, m_outlineColor, lineOffsets[kind],
                        underlineThickness, outline, extent);
            addLine(m_vertices, length, baseline, m_fillColor, lineOffsets[kind],
                    underlineThickness, 0.f, extent);
        }
    };

    // Each character's glyph is looked up once, for its kerning and its quad (found in the
    // order of Font::getKerning's, which the outline's glyph follows).
    Vector2f pen(0.f, static_cast<float>(m_characterSize));
    std::uint32_t previous = 0;
    const Glyph* previousGlyph = nullptr;
    for (const std::uint32_t current : m_string)
    {
        const Glyph* glyph = nullptr;
        if (PenSpacing::isControl(current))
        {
            previous = 0;
        }
        else
        {
            // Zero on either side means there is no pair to kern, and the lookup is then left to
            // the code below.
            if (previous != 0 && current != 0)
            {
                // Missing when the previous character was a blank that itself had nothing to kern
                // against, as the space in " A" at the start of a text.
                if (!previousGlyph)
                    previousGlyph = &font->getGlyph(previous, m_characterSize, bold);
                glyph = &font->getGlyph(current, m_characterSize, bold);
                pen.x += priv::FontLink::kerning(*font, previous, *previousGlyph, current, *glyph,
                                                 m_characterSize);
            }
            previous = current;
        }
        previousGlyph = glyph;
        // Has to run before moveOverBlank, which resets pen.x and moves to the next line. The
        // length is the pen's, so it includes the letter spacing after the last glyph.
        if (current == U'\n')
            addLines(pen.x, pen.y);
        const float lineStart = pen.x;
        if (spacing.moveOverBlank(current, pen))
        {
            if (current == U' ' || current == U'\t')
            {
                // Blanks have no quad to extend the bounds, so both ends of their advance are
                // added here; a trailing space therefore widens the text.
                extent.addX(lineStart);
                extent.addX(pen.x);
            }
            continue;
        }
        if (outline > 0.f)
            addGlyphQuad(outlineVertices, pen, m_outlineColor,
                         font->getGlyph(current, m_characterSize, bold, outline), shear, extent);
        // Still null when no kerning was done, as for the first character of a text or of a line.
        if (!glyph)
            glyph = &font->getGlyph(current, m_characterSize, bold);
        previousGlyph = glyph;
        addGlyphQuad(m_vertices, pen, m_fillColor, *glyph, shear, extent);
        pen.x += glyph->advance + spacing.letter;
    }
    // The last line has no newline after it to trigger its decoration in the loop.
    addLines(pen.x, pen.y);

    // Outlines go in front so that the fills are drawn over them, also over the outlines of
    // neighbouring glyphs. The count marks the boundary that recolour relies on.
    m_outlineVertexCount = outlineVertices.size();
    m_vertices.insert(m_vertices.begin(), outlineVertices.begin(), outlineVertices.end());
    m_bounds = extent.rect();
    // Read after all the lookups, so that a change of page they caused does not force another
    // layout on the next call.
    m_pageId = priv::FontLink::pageId(*font, m_characterSize);
}

} // namespace zk
