#pragma once

// Implementation of the templates declared in Utf.hpp.

#include <climits>
#include <cstdlib>
#include <iterator>
#include <string>

namespace zk
{

namespace priv
{
inline bool isSurrogate(std::uint32_t codePoint)
{
    return codePoint >= 0xD800 && codePoint <= 0xDFFF;
}

// Returns mbtowc to its initial state: an answer of -1 may leave the bytes of an incomplete
// character in it, which the next call would take as the start of its own.
inline void resetAnsiState()
{
    std::mbtowc(nullptr, nullptr, 0);
}

inline AnsiStep ansiStep(int mbtowcResult)
{
    if (mbtowcResult > 0)
        return {static_cast<std::size_t>(mbtowcResult), true};
    if (mbtowcResult == 0)
        return {1, true}; // a zero byte
    return {1, false};
}
template <typename In> In readUtf8(In begin, In end, std::uint32_t& codePoint, bool& wellFormed)
{
    wellFormed = false;
    codePoint = 0;
    if (begin == end)
        return begin;
    const std::uint32_t lead = static_cast<std::uint8_t>(*begin++);
    if (lead < 0x80)
    {
        codePoint = lead;
        wellFormed = true;
        return begin;
    }

    // The bytes that follow the lead byte, and the range the first of them must lie in: that
    // range is what keeps out overlong forms (E0, F0), surrogates (ED) and values above
    // 0x10FFFF (F4). Every later byte lies in 0x80-0xBF.
    std::size_t following = 0;
    std::uint32_t lowest = 0x80;
    std::uint32_t highest = 0xBF;
    std::uint32_t value = 0;
    if (lead >= 0xC2 && lead <= 0xDF)
    {
        following = 1;
        value = lead & 0x1F;
    }
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        following = 2;
        value = lead & 0x0F;
        lowest = lead == 0xE0 ? 0xA0 : 0x80;
        highest = lead == 0xED ? 0x9F : 0xBF;
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        following = 3;
        value = lead & 0x07;
        lowest = lead == 0xF0 ? 0x90 : 0x80;
        highest = lead == 0xF4 ? 0x8F : 0xBF;
    }
    else
    {
        return begin; // a continuation byte, C0, C1 or F5-FF: a subpart of one byte
    }

    for (std::size_t i = 0; i < following; ++i)
    {
        if (begin == end)
            return begin;
        const std::uint32_t next = static_cast<std::uint8_t>(*begin);
        if (next < lowest || next > highest)
            return begin; // this byte is not consumed: it starts what is read next
        value = (value << 6) | (next & 0x3F);
        ++begin;
        lowest = 0x80;
        highest = 0xBF;
    }
    codePoint = value;
    wellFormed = true;
    return begin;
}
} // namespace priv

template <typename In>
In Utf<8>::decode(In begin, In end, std::uint32_t& codePoint, std::uint32_t replacement)
{
    bool wellFormed = false;
    begin = priv::readUtf8(begin, end, codePoint, wellFormed);
    if (!wellFormed)
        codePoint = replacement;
    return begin;
}

template <typename In, typename Out>
Out Utf<8>::toUtf32(In begin, In end, Out output, std::uint32_t replacement)
{
    while (begin != end)
    {
        std::uint32_t codePoint = 0;
        bool wellFormed = false;
        begin = priv::readUtf8(begin, end, codePoint, wellFormed);
        if (wellFormed)
            *output++ = codePoint;
        else if (replacement)
            *output++ = replacement;
    }
    return output;
}

template <typename In, typename Out>
Out Utf<8>::toUtf16(In begin, In end, Out output, std::uint16_t replacement)
{
    while (begin != end)
    {
        std::uint32_t codePoint = 0;
        bool wellFormed = false;
        begin = priv::readUtf8(begin, end, codePoint, wellFormed);
        if (wellFormed)
            output = Utf<16>::encode(codePoint, output);
        else if (replacement)
            *output++ = replacement;
    }
    return output;
}

template <typename In, typename Out>
Out Utf<8>::toWide(In begin, In end, Out output, wchar_t replacement)
{
    while (begin != end)
    {
        std::uint32_t codePoint = 0;
        bool wellFormed = false;
        begin = priv::readUtf8(begin, end, codePoint, wellFormed);
        if (wellFormed && codePoint <= 0xFFFF)
            *output++ = static_cast<wchar_t>(codePoint);
        else if (replacement)
            *output++ = replacement;
    }
    return output;
}

template <typename In, typename Out>
Out Utf<8>::toAnsi(In begin, In end, Out output, char replacement, const std::locale& locale)
{
    while (begin != end)
    {
        std::uint32_t codePoint = 0;
        bool wellFormed = false;
        begin = priv::readUtf8(begin, end, codePoint, wellFormed);
        if (wellFormed)
            output = Utf<32>::toAnsi(&codePoint, &codePoint + 1, output, replacement, locale);
        else if (replacement)
            *output++ = replacement;
    }
    return output;
}

template <typename In, typename Out>
Out Utf<8>::fromAnsi(In begin, In end, Out output, const std::locale& locale)
{
    std::basic_string<std::uint32_t> codePoints;
    Utf<32>::fromAnsi(begin, end, std::back_inserter(codePoints), locale);
    return Utf<32>::toUtf8(codePoints.begin(), codePoints.end(), output);
}

template <typename In, typename Out> Out Utf<8>::fromWide(In begin, In end, Out output)
{
    for (; begin != end; ++begin)
        output = encode(Utf<32>::decodeWide(*begin), output);
    return output;
}

template <typename In, typename Out> Out Utf<8>::fromUtf16(In begin, In end, Out output)
{
    while (begin != end)
    {
        std::uint32_t codePoint = 0;
        begin = Utf<16>::decode(begin, end, codePoint, 0xFFFD);
        output = encode(priv::isSurrogate(codePoint) ? 0xFFFD : codePoint, output);
    }
    return output;
}

template <typename Out>
Out Utf<8>::encode(std::uint32_t codePoint, Out output, std::uint8_t replacement)
{
    // First byte marks, indexed by the number of bytes (entries 0, 5 and 6 are never used).
    static const std::uint8_t firstBytes[7] = {0x00, 0x00, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC};

    if (codePoint > 0x10FFFF || priv::isSurrogate(codePoint))
    {
        if (replacement)
            *output++ = replacement;
        return output;
    }

    std::size_t count = 4;
    if (codePoint < 0x80)
        count = 1;
    else if (codePoint < 0x800)
        count = 2;
    else if (codePoint < 0x10000)
        count = 3;

    // The bytes are produced from last to first.
    std::uint8_t bytes[4];
    for (std::size_t i = count - 1; i > 0; --i)
    {
        bytes[i] = static_cast<std::uint8_t>(0x80 | (codePoint & 0x3F));
        codePoint >>= 6;
    }
    bytes[0] = static_cast<std::uint8_t>(codePoint | firstBytes[count]);

    for (std::size_t i = 0; i < count; ++i)
        *output++ = bytes[i];
    return output;
}

template <typename In>
In Utf<16>::decode(In begin, In end, std::uint32_t& codePoint, std::uint32_t replacement)
{
    if (begin == end)
    {
        codePoint = replacement;
        return begin;
    }

    const std::uint32_t first = static_cast<std::uint16_t>(*begin++);
    if (first < 0xD800 || first > 0xDBFF)
    {
        codePoint = first;
        return begin;
    }

    if (begin == end)
    {
        codePoint = replacement;
        return begin;
    }

    const std::uint32_t second = static_cast<std::uint16_t>(*begin++);
    if (second >= 0xDC00 && second <= 0xDFFF)
        codePoint = ((first - 0xD800) << 10) + (second - 0xDC00) + 0x10000;
    else
        codePoint = replacement;
    return begin;
}

template <typename Out>
Out Utf<16>::encode(std::uint32_t codePoint, Out output, std::uint16_t replacement)
{
    if (codePoint <= 0xFFFF && !priv::isSurrogate(codePoint))
    {
        *output++ = static_cast<std::uint16_t>(codePoint);
    }
    else if (codePoint <= 0xFFFF || codePoint > 0x10FFFF)
    {
        if (replacement)
            *output++ = replacement;
    }
    else
    {
        const std::uint32_t value = codePoint - 0x10000;
        *output++ = static_cast<std::uint16_t>(0xD800 + (value >> 10));
        *output++ = static_cast<std::uint16_t>(0xDC00 + (value & 0x3FF));
    }
    return output;
}

template <typename In, typename Out>
Out Utf<32>::toAnsi(In begin, In end, Out output, char replacement, const std::locale&)
{
    for (; begin != end; ++begin)
    {
        const std::uint32_t codePoint = *begin;
        char bytes[MB_LEN_MAX];
        const int count =
            codePoint <= 0xFFFF ? std::wctomb(bytes, static_cast<wchar_t>(codePoint)) : -1;
        if (count >= 0)
        {
            for (int i = 0; i < count; ++i)
                *output++ = bytes[i];
        }
        else if (replacement)
        {
            *output++ = replacement;
        }
    }
    return output;
}

template <typename In, typename Out>
Out Utf<32>::toWide(In begin, In end, Out output, wchar_t replacement)
{
    for (; begin != end; ++begin)
    {
        const std::uint32_t codePoint = *begin;
        if (codePoint <= 0xFFFF && !priv::isSurrogate(codePoint))
            *output++ = static_cast<wchar_t>(codePoint);
        else if (replacement)
            *output++ = replacement;
    }
    return output;
}

template <typename In, typename Out> Out Utf<32>::toUtf8(In begin, In end, Out output)
{
    for (; begin != end; ++begin)
        output = Utf<8>::encode(*begin, output);
    return output;
}

template <typename In, typename Out> Out Utf<32>::toUtf16(In begin, In end, Out output)
{
    for (; begin != end; ++begin)
        output = Utf<16>::encode(*begin, output);
    return output;
}

template <typename In, typename Out>
Out Utf<32>::fromAnsi(In begin, In end, Out output, const std::locale&)
{
    while (begin != end)
    {
        // Gathers as many bytes as one character of the current locale may take.
        char bytes[MB_LEN_MAX];
        std::size_t available = 0;
        const std::size_t longest = MB_CUR_MAX;
        for (In next = begin; next != end && available < longest && available < MB_LEN_MAX; ++next)
            bytes[available++] = *next;

        wchar_t wide = 0;
        const priv::AnsiStep step = priv::ansiStep(std::mbtowc(&wide, bytes, available));
        // The character whole: where wchar_t has 32 bits it may lie above U+FFFF.
        if (step.decoded)
            *output++ = static_cast<std::uint32_t>(wide);
        else
            priv::resetAnsiState();
        for (std::size_t i = 0; i < step.consumed && begin != end; ++i)
            ++begin;
    }
    return output;
}

template <typename In, typename Out> Out Utf<32>::fromWide(In begin, In end, Out output)
{
    for (; begin != end; ++begin)
        *output++ = decodeWide(*begin);
    return output;
}

inline std::uint32_t Utf<32>::decodeAnsi(char input, const std::locale&)
{
    wchar_t wide = 0;
    if (std::mbtowc(&wide, &input, 1) < 0)
    {
        priv::resetAnsiState();
        return 0;
    }
    return static_cast<std::uint16_t>(wide);
}

inline std::uint32_t Utf<32>::decodeWide(wchar_t input)
{
    return static_cast<std::uint16_t>(input);
}

} // namespace zk
