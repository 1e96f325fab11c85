#pragma once

#include <cstdint>
#include <string>
#include <vector>

// FreeType itself, asked directly for what a font says of its glyphs at a pixel size, with the
// same load flags as a text uses: the reference of the text tests.
class FreeTypeReference
{
public:
    struct Glyph
    {
        long advance = 0; // 26.6
        long lsbDelta = 0;
        long rsbDelta = 0;
        int left = 0; // the bitmap's offset right of the pen
        int top = 0;  // the bitmap's top above the baseline
        int width = 0;
        int rows = 0;
        unsigned int index = 0;
        std::vector<unsigned char> coverage; // width x rows, a row after another
    };

    FreeTypeReference(const std::string& path, unsigned int pixelSize);
    ~FreeTypeReference();
    FreeTypeReference(const FreeTypeReference&) = delete;
    FreeTypeReference& operator=(const FreeTypeReference&) = delete;

    bool isOpen() const { return m_face != nullptr; }

    void setPixelSize(unsigned int pixelSize);

    Glyph glyph(std::uint32_t codePoint) const;

    // The grid-fitted kerning of the pair, 26.6.
    long kerning(std::uint32_t first, std::uint32_t second) const;

    // The distance between baselines, 26.6.
    long lineHeight() const;

    std::string familyName() const;

private:
    void* m_library = nullptr;
    void* m_face = nullptr;
};
