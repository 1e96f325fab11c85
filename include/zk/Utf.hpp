#pragma once

#include <cstddef>
#include <cstdint>
#include <locale>

namespace zk
{

/// Encoding rules between Unicode code points and UTF-8, UTF-16, wide (16-bit wchar_t) and ANSI
/// text. Each operation appends to an output iterator and returns it past what it wrote.
///
/// The replacement value: an encoder that meets a code point it cannot represent writes the
/// replacement instead when it is non-zero, and writes nothing when it is zero. Input ranges are
/// read through forward iterators.
/// \tparam N The bits of one unit of the encoding: 8, 16 or 32.
template <unsigned int N> class Utf;

/// UTF-8: bytes to code points and back.
///
/// Reading UTF-8 follows Unicode's practice of substituting maximal subparts: a well-formed
/// sequence (the shortest form of a scalar value) gives its code point; anything else is cut
/// into maximal subparts, each the longest run of bytes that starts some well-formed sequence
/// (or one byte when none does), and each subpart gives one replacement. So an overlong form
/// (0xC0 0xAF), an encoded surrogate (0xED 0xA0 0x80) or a value above 0x10FFFF (0xF4 0x90 0x80
/// 0x80) gives one replacement per byte, a sequence cut short (0xE2 0x82 followed by 'A', or at
/// the end of the input) gives one replacement for the bytes it has, and the byte that cut it
/// short is read afresh. Python's bytes.decode("utf-8", "replace") reads the same way.
template <> class Utf<8>
{
public:
    /// Reads one code point from [begin, end) and returns the position after the bytes it
    /// consumed: a well-formed sequence gives its code point, and a maximal subpart of an
    /// ill-formed one gives the replacement (see the class). An empty range gives the
    /// replacement and consumes nothing.
    /// \param begin The first byte.
    /// \param end The end of the bytes.
    /// \param codePoint Receives the code point read.
    /// \param replacement The code point given for a maximal subpart of an ill-formed sequence.
    /// \return The position after the bytes consumed.
    template <typename In>
    static In decode(In begin, In end, std::uint32_t& codePoint,
                     std::uint32_t replacement = 0xFFFD);

    /// Writes one code point as 1 to 4 bytes; a code point above 0x10FFFF or in the surrogate
    /// range 0xD800-0xDFFF gives the replacement byte or nothing.
    /// \param codePoint The code point.
    /// \param output Where the bytes go.
    /// \param replacement The byte written for a code point that cannot be encoded, or 0.
    /// \return The output past the bytes written.
    template <typename Out>
    static Out encode(std::uint32_t codePoint, Out output, std::uint8_t replacement = 0);

    /// Decodes UTF-8 to code points, each maximal subpart of an ill-formed sequence giving the
    /// replacement (see the class).
    /// \param begin The first byte.
    /// \param end The end of the bytes.
    /// \param output Where the code points go.
    /// \param replacement The code point written for each maximal subpart, or 0 for nothing.
    /// \return The output past the code points written.
    template <typename In, typename Out>
    static Out toUtf32(In begin, In end, Out output, std::uint32_t replacement = 0xFFFD);

    /// Decodes UTF-8 and writes the code points as UTF-16.
    /// \param begin The first byte.
    /// \param end The end of the bytes.
    /// \param output Where the units go.
    /// \param replacement The unit written for each maximal subpart of an ill-formed sequence,
    /// or 0 for nothing.
    /// \return The output past the units written.
    template <typename In, typename Out>
    static Out toUtf16(In begin, In end, Out output, std::uint16_t replacement = 0xFFFD);

    /// Decodes UTF-8 and writes the code points as 16-bit wide text, one unit per code point.
    /// \param begin The first byte.
    /// \param end The end of the bytes.
    /// \param output Where the units go.
    /// \param replacement The unit written for each maximal subpart of an ill-formed sequence
    /// and for each code point above 0xFFFF, or 0 for nothing.
    /// \return The output past the units written.
    template <typename In, typename Out>
    static Out toWide(In begin, In end, Out output, wchar_t replacement = 0xFFFD);

    /// Decodes UTF-8 and writes the code points as ANSI text, as Utf<32>::toAnsi does.
    /// \param begin The first byte.
    /// \param end The end of the bytes.
    /// \param output Where the bytes go.
    /// \param replacement The byte written for each maximal subpart of an ill-formed sequence
    /// and for each code point the locale cannot hold, or 0 for nothing.
    /// \param locale Not consulted.
    /// \return The output past the bytes written.
    template <typename In, typename Out>
    static Out toAnsi(In begin, In end, Out output, char replacement = 0,
                      const std::locale& locale = std::locale());

    /// Encodes ANSI text, decoded as Utf<32>::fromAnsi does, as UTF-8.
    /// \param begin The first byte.
    /// \param end The end of the bytes.
    /// \param output Where the UTF-8 bytes go.
    /// \param locale Not consulted.
    /// \return The output past the bytes written.
    template <typename In, typename Out>
    static Out fromAnsi(In begin, In end, Out output, const std::locale& locale = std::locale());

    /// Encodes wide text as UTF-8, one code point per unit as Utf<32>::fromWide reads it:
    /// surrogate units, which UTF-8 cannot hold alone, are dropped.
    /// \param begin The first unit.
    /// \param end The end of the units.
    /// \param output Where the bytes go.
    /// \return The output past the bytes written.
    template <typename In, typename Out> static Out fromWide(In begin, In end, Out output);

    /// Encodes UTF-16 as UTF-8, surrogate pairs combined; a surrogate that is not part of a
    /// pair gives U+FFFD.
    /// \param begin The first unit.
    /// \param end The end of the units.
    /// \param output Where the bytes go.
    /// \return The output past the bytes written.
    template <typename In, typename Out> static Out fromUtf16(In begin, In end, Out output);
};

/// UTF-16: units to code points and back.
template <> class Utf<16>
{
public:
    /// Reads one code point from [begin, end) and returns the position after the units it
    /// consumed. A high surrogate followed by a low one gives the pair's code point (two units);
    /// a high surrogate followed by anything else gives the replacement (two units consumed), and
    /// one at the end of the range gives the replacement (the range consumed). Any other unit,
    /// a lone low surrogate included, is the code point itself. An empty range gives the
    /// replacement and consumes nothing.
    /// \param begin The first unit.
    /// \param end The end of the units.
    /// \param codePoint Receives the code point read.
    /// \param replacement The code point given for units that decode to none.
    /// \return The position after the units consumed.
    template <typename In>
    static In decode(In begin, In end, std::uint32_t& codePoint, std::uint32_t replacement = 0);

    /// Writes one code point as one unit, or as a surrogate pair above 0xFFFF; a code point in
    /// 0xD800-0xDFFF or above 0x10FFFF gives the replacement unit or nothing.
    /// \param codePoint The code point.
    /// \param output Where the units go.
    /// \param replacement The unit written for a code point that cannot be encoded, or 0.
    /// \return The output past the units written.
    template <typename Out>
    static Out encode(std::uint32_t codePoint, Out output, std::uint16_t replacement = 0);
};

/// UTF-32: code points to the other encodings and back.
template <> class Utf<32>
{
public:
    /// Converts to ANSI text with the C runtime's wctomb under its current locale (the
    /// std::locale argument is not consulted). Every byte of a multibyte character is written; a
    /// code point above 0xFFFF, or one wctomb cannot convert, gives the replacement or nothing.
    /// \param begin The first code point.
    /// \param end The end of the code points.
    /// \param output Where the bytes go.
    /// \param replacement The byte written for a code point that cannot be converted, or 0.
    /// \param locale Not consulted.
    /// \return The output past the bytes written.
    template <typename In, typename Out>
    static Out toAnsi(In begin, In end, Out output, char replacement = 0,
                      const std::locale& locale = std::locale());

    /// Converts to 16-bit wide text, one unit per code point and never a surrogate pair: a
    /// surrogate or a code point above 0xFFFF gives the replacement or nothing.
    /// \param begin The first code point.
    /// \param end The end of the code points.
    /// \param output Where the units go.
    /// \param replacement The unit written for a code point that cannot be converted, or 0.
    /// \return The output past the units written.
    template <typename In, typename Out>
    static Out toWide(In begin, In end, Out output, wchar_t replacement = 0);

    /// Converts to UTF-8; code points that cannot be encoded are dropped.
    /// \param begin The first code point.
    /// \param end The end of the code points.
    /// \param output Where the bytes go.
    /// \return The output past the bytes written.
    template <typename In, typename Out> static Out toUtf8(In begin, In end, Out output);

    /// Converts to UTF-16; code points that cannot be encoded are dropped.
    /// \param begin The first code point.
    /// \param end The end of the code points.
    /// \param output Where the units go.
    /// \return The output past the units written.
    template <typename In, typename Out> static Out toUtf16(In begin, In end, Out output);

    /// Decodes ANSI text with the C runtime's mbtowc under its current locale (the std::locale
    /// argument is not consulted). The bytes of a multibyte character are decoded together; a
    /// byte that starts no character is dropped. A zero byte gives code point 0.
    /// \param begin The first byte.
    /// \param end The end of the bytes.
    /// \param output Where the code points go.
    /// \param locale Not consulted.
    /// \return The output past the code points written.
    template <typename In, typename Out>
    static Out fromAnsi(In begin, In end, Out output, const std::locale& locale = std::locale());

    /// Decodes wide text one unit at a time: surrogate pairs are not combined.
    /// \param begin The first unit.
    /// \param end The end of the units.
    /// \param output Where the code points go.
    /// \return The output past the code points written.
    template <typename In, typename Out> static Out fromWide(In begin, In end, Out output);

    /// The code point of one ANSI byte taken alone under the C runtime's current locale; 0 when
    /// the byte is not a whole character by itself.
    /// \param input The byte.
    /// \param locale Not consulted.
    /// \return The code point, or 0.
    static std::uint32_t decodeAnsi(char input, const std::locale& locale = std::locale());

    /// The code point of one 16-bit wide unit: the unit's value.
    /// \param input The unit.
    /// \return The code point.
    static std::uint32_t decodeWide(wchar_t input);
};

namespace priv
{
// How far one answer of the C runtime's mbtowc moves through ANSI text: the bytes consumed
// and whether they decoded to a character (a negative answer consumes one byte, decoding none).
struct AnsiStep
{
    std::size_t consumed;
    bool decoded;
};

inline AnsiStep ansiStep(int mbtowcResult);

// Reads one UTF-8 sequence from [begin, end): a well-formed one gives its code point, else the
// maximal subpart is consumed and wellFormed is false.
template <typename In> In readUtf8(In begin, In end, std::uint32_t& codePoint, bool& wellFormed);
} // namespace priv

} // namespace zk

#include <zk/Utf.inl>
