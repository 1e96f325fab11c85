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
#include <vector>

namespace zk
{

class Font;

/// A string drawn in a font at a character size, positioned like any transformable. The text
/// does not own its font, which must outlive it. Lines break at '\n', tabs move to the next
/// multiple of four spaces, '\r' is ignored; a character the font lacks is drawn as the font's
/// missing glyph. The first line's baseline lies one character size below the origin. The
/// whole text, outline and lines included, is drawn in one draw call.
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

    void setString(const String& string);
    /// \param font The font, which must outlive the text.
    void setFont(const Font& font);
    void setFont(Font&& font) = delete;
    void setCharacterSize(unsigned int size);
    /// The distance between baselines as a multiple of the font's line spacing (1 by default).
    void setLineSpacing(float spacingFactor);
    /// The space between letters as a multiple of the usual space (1 by default).
    void setLetterSpacing(float spacingFactor);
    /// A combination of Style values.
    void setStyle(std::uint32_t style);
    void setFillColor(const Color& color);
    void setOutlineColor(const Color& color);
    /// The outline's width in pixels; 0 (the default) or less draws no outline.
    void setOutlineThickness(float thickness);

    const String& getString() const { return m_string; }
    const Font* getFont() const { return m_font; }
    unsigned int getCharacterSize() const { return m_characterSize; }
    float getLineSpacing() const { return m_lineSpacingFactor; }
    float getLetterSpacing() const { return m_letterSpacingFactor; }
    std::uint32_t getStyle() const { return m_style; }
    const Color& getFillColor() const { return m_fillColor; }
    const Color& getOutlineColor() const { return m_outlineColor; }
    float getOutlineThickness() const { return m_outlineThickness; }

    /// Where the character at the index starts, in global coordinates: x at its pen position,
    /// y at the top of its line (0 for the first line, before the transform). An index past the
    /// end gives the position after the last character.
    Vector2f findCharacterPos(std::size_t index) const;

    /// The rectangle around the glyphs' pictures and the lines, in the text's own coordinates;
    /// spaces and tabs stretch it to where they end.
    FloatRect getLocalBounds() const;

    /// The local bounds through the text's transform.
    FloatRect getGlobalBounds() const;

    /// The triangles drawn, six vertices a quad: the outline's first, then the fill's and the
    /// lines'. Texture coordinates are texels of the font's page of the character size.
    const std::vector<Vertex>& getVertices() const;

private:
    void draw(RenderTarget& target, RenderStates states) const override;
    void ensureGeometryUpdate() const;
    void recolour() const;

    String m_string;
    const Font* m_font = nullptr;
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
    mutable std::uint64_t m_fontTextureId = 0;
};

} // namespace zk
