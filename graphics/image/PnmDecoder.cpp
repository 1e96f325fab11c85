// Netpbm files of the library's own: P1/P4 bitmaps, P2/P5 greymaps and P3/P6 pixmaps, in ASCII
// or binary. The header may hold comments (# to the end of the line); the maxval is 1 to 65535,
// 16-bit samples (maxval above 255) are big-endian, and every sample is scaled to 8 bits,
// rounded (v * 255 / maxval). Greys give R = G = B, every alpha is 255, and a bitmap's 1 is
// black. Data shorter than the header promises, or a sample above the maxval, is refused.
#include "image/ImageDecoders.hpp"

#include <cstdint>

namespace zk::priv
{
namespace
{

bool isSpace(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool isDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

// Reads the file's text from a position on.
class PnmText
{
public:
    PnmText(const unsigned char* data, std::size_t size, std::size_t position)
        : m_data(data), m_size(size), m_position(position)
    {
    }

    // Skips white space, and comments when `comments` is set.
    void skipSpace(bool comments)
    {
        while (m_position < m_size)
        {
            if (comments && m_data[m_position] == '#')
                while (m_position < m_size && m_data[m_position] != '\n' &&
                       m_data[m_position] != '\r')
                    ++m_position;
            else if (isSpace(m_data[m_position]))
                ++m_position;
            else
                break;
        }
    }

    // The next run of characters up to white space or a comment, after skipping to it.
    std::string token(bool comments)
    {
        skipSpace(comments);
        const std::size_t start = m_position;
        while (m_position < m_size && !isSpace(m_data[m_position]) &&
               !(comments && m_data[m_position] == '#'))
            ++m_position;
        return std::string(reinterpret_cast<const char*>(m_data) + start, m_position - start);
    }

    bool atEnd() const { return m_position >= m_size; }
    std::size_t position() const { return m_position; }
    std::size_t remaining() const { return m_size - m_position; }
    unsigned char next() { return m_data[m_position++]; }
    void advance(std::size_t count) { m_position += count; }
    const unsigned char* here() const { return m_data + m_position; }

private:
    const unsigned char* m_data;
    std::size_t m_size;
    std::size_t m_position;
};

// The value of a token of decimal digits, or false when it is not one or exceeds `largest`.
bool parseNumber(const std::string& token, std::uint64_t largest, std::uint64_t& value)
{
    if (token.empty())
        return false;
    value = 0;
    for (const char c : token)
    {
        if (!isDigit(static_cast<unsigned char>(c)))
            return false;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > largest)
            return false;
    }
    return true;
}

// Reads one header field: an empty text on success, else the reason.
std::string readField(PnmText& text, const char* name, std::uint64_t largest, std::uint64_t& value)
{
    const std::string token = text.token(true);
    if (token.empty())
        return "PNM file ends inside its header";
    if (!parseNumber(token, largest, value))
        return std::string("PNM ") + name + " " + token + " is not a whole number from 1 to " +
               std::to_string(largest);
    return {};
}

struct PnmHeader
{
    char kind;            // '1' to '6'
    unsigned int samples; // per pixel: 1 or 3
    std::uint64_t width;
    std::uint64_t height;
    std::uint64_t maxval; // 1 for bitmaps
};

std::string readHeader(PnmText& text, char kind, PnmHeader& header)
{
    header.kind = kind;
    header.samples = (kind == '3' || kind == '6') ? 3 : 1;
    header.maxval = 1;
    std::string failure = readField(text, "width", 0xFFFFFFFFu, header.width);
    if (failure.empty())
        failure = readField(text, "height", 0xFFFFFFFFu, header.height);
    const bool bitmap = kind == '1' || kind == '4';
    if (failure.empty() && !bitmap)
        failure = readField(text, "maxval", 65535, header.maxval);
    if (failure.empty() && header.maxval == 0)
        failure = "PNM maxval 0 is not a whole number from 1 to 65535";
    if (!failure.empty())
        return failure;
    // Binary data starts after exactly one white space character.
    if (kind >= '4')
    {
        if (text.atEnd() || !isSpace(text.next()))
            return "PNM file ends inside its header";
    }
    return {};
}

// The reason the file cannot hold the pixels its header declares, else an empty text; read
// before anything is allocated. ASCII samples take at least two characters each (one for a
// bitmap's), the last one.
std::string checkDataSize(const PnmHeader& header, std::size_t available)
{
    const std::uint64_t samples = header.width * header.height * header.samples;
    std::uint64_t needed = 0;
    if (header.kind == '4')
        needed = (header.width + 7) / 8 * header.height;
    else if (header.kind >= '5')
        needed = samples * (header.maxval > 255 ? 2 : 1);
    else
        needed = header.kind == '1' ? samples : samples * 2 - 1;
    if (needed <= available)
        return {};
    if (header.kind >= '4')
        return "PNM pixel data holds " + std::to_string(available) + " of the " +
               std::to_string(needed) + " bytes its header promises";
    return "PNM pixel data of " + std::to_string(available) + " bytes cannot hold its " +
           std::to_string(samples) + " samples";
}

// Reads the next sample, 0 to maxval; false, with the reason, when there is none or it is
// out of range.
bool readSample(PnmText& text, const PnmHeader& header, std::uint64_t index, unsigned int& sample,
                std::string& failure)
{
    if (header.kind >= '5')
    {
        sample = text.next();
        if (header.maxval > 255)
            sample = (sample << 8) | text.next();
    }
    else if (header.kind == '1')
    {
        text.skipSpace(false);
        if (text.atEnd() || (*text.here() != '0' && *text.here() != '1'))
        {
            failure = text.atEnd()
                          ? "PNM pixel data ends after " + std::to_string(index) + " of its " +
                                std::to_string(header.width * header.height) + " samples"
                          : "PNM bitmap holds a character other than 0 and 1";
            return false;
        }
        sample = text.next() == '1' ? 0 : 1;
    }
    else
    {
        const std::string token = text.token(false);
        std::uint64_t value = 0;
        if (token.empty())
        {
            failure = "PNM pixel data ends after " + std::to_string(index) + " of its " +
                      std::to_string(header.width * header.height * header.samples) + " samples";
            return false;
        }
        if (!parseNumber(token, 65535, value))
        {
            failure = "PNM sample " + token + " is not a number from 0 to 65535";
            return false;
        }
        sample = static_cast<unsigned int>(value);
    }
    if (sample > header.maxval)
    {
        failure = "PNM sample " + std::to_string(sample) + " is above the maxval " +
                  std::to_string(header.maxval);
        return false;
    }
    return true;
}

std::string readPixels(PnmText& text, const PnmHeader& header, unsigned char* out)
{
    const std::uint64_t pixelCount = header.width * header.height;
    std::string failure;
    for (std::uint64_t i = 0; i < pixelCount; ++i)
    {
        unsigned char* pixel = out + i * 4;
        for (unsigned int c = 0; c < header.samples; ++c)
        {
            unsigned int sample = 0;
            if (!readSample(text, header, i * header.samples + c, sample, failure))
                return failure;
            pixel[c] =
                static_cast<unsigned char>((sample * 255u + header.maxval / 2) / header.maxval);
        }
        if (header.samples == 1)
            pixel[1] = pixel[2] = pixel[0];
        pixel[3] = 255;
    }
    return {};
}

// Binary 8-bit samples (P5, P6 with a maxval up to 255), whose length was checked: scaled through
// a table, and only a sample above the maxval needs a look of its own.
std::string readBytePixels(PnmText& text, const PnmHeader& header, unsigned char* out)
{
    unsigned char scaled[256] = {};
    for (unsigned int v = 0; v <= header.maxval; ++v)
        scaled[v] = static_cast<unsigned char>((v * 255u + header.maxval / 2) / header.maxval);
    const std::uint64_t pixelCount = header.width * header.height;
    const unsigned char* in = text.here();
    const std::size_t samples = static_cast<std::size_t>(pixelCount * header.samples);
    if (header.maxval < 255)
    {
        for (std::size_t i = 0; i < samples; ++i)
            if (in[i] > header.maxval)
                return "PNM sample " + std::to_string(in[i]) + " is above the maxval " +
                       std::to_string(header.maxval);
    }
    if (header.samples == 3)
    {
        for (std::uint64_t i = 0; i < pixelCount; ++i, in += 3, out += 4)
        {
            out[0] = scaled[in[0]];
            out[1] = scaled[in[1]];
            out[2] = scaled[in[2]];
            out[3] = 255;
        }
    }
    else
    {
        for (std::uint64_t i = 0; i < pixelCount; ++i, ++in, out += 4)
        {
            out[0] = out[1] = out[2] = scaled[in[0]];
            out[3] = 255;
        }
    }
    text.advance(samples);
    return {};
}

// P4 rows: one bit a pixel, the first in the high bit, each row starting on a byte.
void readPackedBits(PnmText& text, const PnmHeader& header, unsigned char* out)
{
    const std::size_t rowBytes = static_cast<std::size_t>((header.width + 7) / 8);
    for (std::uint64_t y = 0; y < header.height; ++y)
    {
        const unsigned char* row = text.here();
        for (std::uint64_t x = 0; x < header.width; ++x)
        {
            const bool black = (row[x / 8] >> (7 - x % 8)) & 1;
            unsigned char* pixel = out + (y * header.width + x) * 4;
            pixel[0] = pixel[1] = pixel[2] = black ? 0 : 255;
            pixel[3] = 255;
        }
        text.advance(rowBytes);
    }
}

} // namespace

std::string decodePnm(const unsigned char* data, std::size_t size, DecodeTarget target)
{
    // Files that start like one but are not PNM are left unknown, as stb_image would.
    if (size < 3 || data[0] != 'P' || data[1] < '1' || data[1] > '6' ||
        !(isSpace(data[2]) || data[2] == '#'))
        return "Image not of any known type, or corrupt";
    PnmText text(data, size, 2);
    PnmHeader header = {};
    std::string failure = readHeader(text, static_cast<char>(data[1]), header);
    if (failure.empty())
        failure = checkPictureSize(header.width, header.height, target.maximumPixels);
    if (failure.empty())
        failure = checkDataSize(header, text.remaining());
    if (failure.empty())
        failure = prepareTarget(target, static_cast<unsigned int>(header.width),
                                static_cast<unsigned int>(header.height));
    if (!failure.empty())
        return failure;

    if (header.kind == '4')
        readPackedBits(text, header, target.pixels.get());
    else if (header.kind >= '5' && header.maxval <= 255)
        failure = readBytePixels(text, header, target.pixels.get());
    else
        failure = readPixels(text, header, target.pixels.get());
    if (!failure.empty())
        clearTarget(target);
    return failure;
}

} // namespace zk::priv
