#pragma once

#include <zk/Config.hpp>
#include <zk/Color.hpp>
#include <zk/Drawable.hpp>
#include <zk/Rect.hpp>
#include <zk/String.hpp>
#include <zk/Transformable.hpp>
#include <zk/Vector2.hpp>
#include <zk/Vertex.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace zk
{

class Font;

namespace priv
{
struct FontLink;
}

/// A string drawn in a font at a character size, positioned like any transformable. The text
/// does not own its font, which must outlive it; it follows the font when the font is moved. A
/// text whose font was destroyed draws nothing (and says so once on the error stream). Lines break
/// at a new line character, tabs move to the next multiple of four spaces, carriage returns are
/// ignored; a character the font lacks is drawn as the font's missing glyph. The first line's
/// baseline lies one character size below the origin. The whole text, outline and lines included,
/// is drawn in one draw call.
class ZK_GRAPHICS_API Text : public Drawable, public Transformable
{
public:
    /// Styles, combined with |.
    enum Style : std::uint32_t
    {
        Regular = 0,           ///< no style
        Bold = 1 << 0,         ///< thickened outlines
        Italic = 1 << 1,       ///< slanted by 12 degrees
        Underlined = 1 << 2,   ///< a line below each line of text
        StrikeThrough = 1 << 3 ///< a line through each line of text
    };

    /// No font: draws nothing.
    Text();

    /// \param string The characters.
    /// \param font The font, which must outlive the text.
    /// \param characterSize The size in pixels.
    Text(const String& string, const Font& font, unsigned int characterSize = 30);
    Text(const String& string, Font&& font, unsigned int characterSize = 30) = delete;

    /// \param string The characters.
    void setString(const String& string);
    /// \param font The font, which must outlive the text.
    void setFont(const Font& font);
    void setFont(Font&& font) = delete;
    /// \param size The size in pixels (the em square's height).
    void setCharacterSize(unsigned int size);
    /// \param spacingFactor The distance between baselines as a multiple of the font's line
    ///        spacing (1 by default).
    void setLineSpacing(float spacingFactor);
    /// \param spacingFactor The space between letters as a multiple of the usual space (1 by
    ///        default); each letter moves on by a third of a space times the factor less one.
    void setLetterSpacing(float spacingFactor);
    /// \param style A combination of Style values.
    void setStyle(std::uint32_t style);
    /// \param color The colour of the glyphs and lines (white by default).
    void setFillColor(const Color& color);
    /// \param color The colour of the outline (black by default).
    void setOutlineColor(const Color& color);
    /// \param thickness The outline's width in pixels; 0 (the default) or less draws no outline.
    void setOutlineThickness(float thickness);

    /// \return The characters.
    const String& getString() const { return m_string; }
    /// \return The font, or null when the text has none or its font was destroyed.
    const Font* getFont() const;
    /// \return The size in pixels.
    unsigned int getCharacterSize() const { return m_characterSize; }
    /// \return The line spacing factor.
    float getLineSpacing() const { return m_lineSpacingFactor; }
    /// \return The letter spacing factor.
    float getLetterSpacing() const { return m_letterSpacingFactor; }
    /// \return The combination of Style values.
    std::uint32_t getStyle() const { return m_style; }
    /// \return The fill colour.
    const Color& getFillColor() const { return m_fillColor; }
    /// \return The outline colour.
    const Color& getOutlineColor() const { return m_outlineColor; }
    /// \return The outline's width in pixels.
    float getOutlineThickness() const { return m_outlineThickness; }

    /// Where a character starts: x at its pen position, after its kerning with the character
    /// before; y at the top of its line (0 for the first line, before the transform).
    /// \param index The character's index; past the end, the position after the last
    ///        character.
    /// \return The position in global coordinates.
    Vector2f findCharacterPos(std::size_t index) const;

    /// The rectangle around the glyphs' pictures and the lines; spaces and tabs stretch it to
    /// where they end.
    /// \return The rectangle in the text's own coordinates.
    FloatRect getLocalBounds() const;

    /// The local bounds through the text's transform.
    /// \return The rectangle in global coordinates.
    FloatRect getGlobalBounds() const;

    /// The triangles drawn, six vertices a quad: the outline's first, then the fill's and the
    /// lines'. Texture coordinates are texels of the font's page of the character size.
    /// \return The vertices, laid out again first when anything changed.
    const std::vector<Vertex>& getVertices() const;

private:
    void draw(RenderTarget& target, RenderStates states) const override;
    void ensureGeometryUpdate() const;
    void recolour() const;

    String m_string;
    std::shared_ptr<priv::FontLink> m_font; // the font wherever it moves, null without one
    unsigned int m_characterSize = 30;
    float m_letterSpacingFactor = 1.f;
    float m_lineSpacingFactor = 1.f;
    std::uint32_t m_style = Regular;
    Color m_fillColor = Color::White;
    Color m_outlineColor = Color::Black;
    float m_outlineThickness = 0.f;

    mutable std::vector<Vertex> m_vertices;
    mutable std::size_t m_outlineVertexCount = 0;
    mutable FloatRect m_bounds;
    mutable bool m_geometryNeedUpdate = false;
    mutable std::uint64_t m_pageId = 0; // of the font's page the vertices were laid out on
};

} // namespace zk
