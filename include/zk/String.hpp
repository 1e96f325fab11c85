#pragma once

#include <zk/Config.hpp>
#include <zk/Utf.hpp>

#include <cstddef>
#include <iterator>
#include <locale>
#include <string>

namespace zk
{

/// Text as a sequence of Unicode code points stored as UTF-32. It is built implicitly from ANSI
/// (narrow) text, 16-bit wide text or UTF-32, and from UTF-8 by fromUtf8; it converts back to
/// each of them and to UTF-16. Nothing is validated on the way in; code points that an encoding
/// cannot represent are dropped when the string is converted. ANSI text is read and written with
/// the C runtime's current locale (the std::locale arguments are accepted but not consulted).
///
/// Positions and counts are in code points. Operations given a position beyond the size throw
/// std::out_of_range; no other operation throws, except std::bad_alloc or std::length_error
/// when memory runs out.
class ZK_SYSTEM_API String
{
public:
    /// An iterator over the code points, which it can change.
    using Iterator = std::basic_string<unsigned int>::iterator;
    /// An iterator over the code points, read-only.
    using ConstIterator = std::basic_string<unsigned int>::const_iterator;

    /// The position find returns when nothing is found (every bit set).
    static constexpr std::size_t InvalidPos = std::basic_string<unsigned int>::npos;

    /// An empty string.
    String() = default;

    /// One code point: the ANSI byte decoded alone (0 when it is not a whole character).
    /// \param ansiChar The byte.
    /// \param locale Not consulted.
    String(char ansiChar, const std::locale& locale = std::locale());

    /// One code point: the 16-bit unit unchanged.
    /// \param wideChar The unit.
    String(wchar_t wideChar);

    /// One code point, unchanged.
    /// \param utf32Char The code point.
    String(unsigned int utf32Char);

    /// The zero-terminated ANSI text decoded; a null pointer gives an empty string.
    /// \param ansiString The text, or null.
    /// \param locale Not consulted.
    String(const char* ansiString, const std::locale& locale = std::locale());

    /// Every byte of the ANSI text decoded.
    /// \param ansiString The text.
    /// \param locale Not consulted.
    String(const std::string& ansiString, const std::locale& locale = std::locale());

    /// The zero-terminated wide text, each unit unchanged; a null pointer gives an empty string.
    /// \param wideString The text, or null.
    String(const wchar_t* wideString);

    /// The wide text, each unit unchanged (surrogate pairs are not combined).
    /// \param wideString The text.
    String(const std::wstring& wideString);

    /// The zero-terminated code points; a null pointer gives an empty string.
    /// \param utf32String The code points, or null.
    String(const unsigned int* utf32String);

    /// A copy of the code points.
    /// \param utf32String The code points.
    String(const std::basic_string<unsigned int>& utf32String);

    /// Decodes UTF-8 text: each well-formed sequence gives its code point, and each maximal
    /// subpart of an ill-formed one gives U+FFFD (the rules are Utf<8>'s). The constructors
    /// from char text read ANSI text instead, under the C runtime's current locale: build a
    /// String from UTF-8 with this function (String::fromUtf8(text.begin(), text.end())).
    /// \param begin The first byte.
    /// \param end The end of the bytes.
    /// \return The decoded string.
    template <typename In> static String fromUtf8(In begin, In end);

    /// A copy of the other string.
    /// \param copy The string copied.
    String(const String& copy) = default;
    /// Takes the other string's code points; the other one is left valid but unspecified.
    /// \param other The string moved from.
    String(String&& other) noexcept = default;
    /// Replaces the code points by a copy of the right string's.
    /// \param right The string copied.
    /// \return This string.
    String& operator=(const String& right) = default;
    /// Takes the right string's code points; that one is left valid but unspecified.
    /// \param right The string moved from.
    /// \return This string.
    String& operator=(String&& right) noexcept = default;

    /// ANSI text under the C runtime's current locale, code points it cannot hold dropped.
    /// \return The text.
    operator std::string() const;

    /// ANSI text under the C runtime's current locale, code points it cannot hold dropped.
    /// \param locale Not consulted.
    /// \return The text.
    std::string toAnsiString(const std::locale& locale = std::locale()) const;

    /// Wide text, one unit per code point: surrogates and code points above 0xFFFF are dropped.
    /// \return The text.
    operator std::wstring() const;

    /// Wide text, one unit per code point: surrogates and code points above 0xFFFF are dropped.
    /// \return The text.
    std::wstring toWideString() const;

    /// UTF-8 bytes; surrogates and code points above 0x10FFFF are dropped.
    /// \return The bytes.
    std::basic_string<unsigned char> toUtf8() const;

    /// UTF-16 units; surrogates and code points above 0x10FFFF are dropped.
    /// \return The units.
    std::basic_string<unsigned short> toUtf16() const;

    /// A copy of the code points.
    /// \return The code points.
    std::basic_string<unsigned int> toUtf32() const;

    /// Appends the code points of right.
    /// \param right The string appended.
    /// \return This string.
    String& operator+=(const String& right);

    /// The code point at index, which must be less than the size (not checked).
    /// \param index The position.
    /// \return The code point.
    unsigned int operator[](std::size_t index) const;

    /// The code point at index, modifiable; index must be less than the size (not checked).
    /// \param index The position.
    /// \return The code point, which the caller may change.
    unsigned int& operator[](std::size_t index);

    /// Removes every code point.
    void clear();

    /// The number of code points.
    /// \return The size.
    std::size_t getSize() const;

    /// Whether the string holds no code point.
    /// \return True for an empty string.
    bool isEmpty() const;

    /// Removes up to count code points from position; throws std::out_of_range when position
    /// is beyond the size.
    /// \param position The first code point removed.
    /// \param count The most code points removed.
    void erase(std::size_t position, std::size_t count = 1);

    /// Inserts str before position (the size appends); throws std::out_of_range when position
    /// is beyond the size.
    /// \param position Where the code points go.
    /// \param str The string inserted.
    void insert(std::size_t position, const String& str);

    /// The first position at or after start where str occurs, or InvalidPos. An empty str is
    /// found at start itself when start is at most the size.
    /// \param str The string looked for.
    /// \param start Where the search begins.
    /// \return The position, or InvalidPos.
    std::size_t find(const String& str, std::size_t start = 0) const;

    /// Replaces up to length code points from position with replaceWith; throws
    /// std::out_of_range when position is beyond the size.
    /// \param position The first code point replaced.
    /// \param length The most code points replaced.
    /// \param replaceWith The string put in their place.
    void replace(std::size_t position, std::size_t length, const String& replaceWith);

    /// Replaces every occurrence of searchFor, left to right and without overlap; the inserted
    /// text is not searched again ("aaa" with "aa" replaced by "b" gives "ba"). An empty
    /// searchFor occurs nowhere: the string is left unchanged.
    /// \param searchFor The string looked for.
    /// \param replaceWith The string put in its place.
    void replace(const String& searchFor, const String& replaceWith);

    /// Up to length code points from position; throws std::out_of_range when position is
    /// beyond the size.
    /// \param position The first code point taken.
    /// \param length The most code points taken.
    /// \return The part of the string.
    String substring(std::size_t position, std::size_t length = InvalidPos) const;

    /// The code points, followed by a terminating 0.
    /// \return The first code point, valid until the string changes.
    const unsigned int* getData() const;

    /// The start of the code points.
    /// \return An iterator at the first code point.
    Iterator begin();
    /// The start of the code points, read-only.
    /// \return An iterator at the first code point.
    ConstIterator begin() const;
    /// The end of the code points.
    /// \return An iterator past the last code point.
    Iterator end();
    /// The end of the code points, read-only.
    /// \return An iterator past the last code point.
    ConstIterator end() const;

private:
    friend bool operator==(const String& left, const String& right);
    friend bool operator<(const String& left, const String& right);

    std::basic_string<unsigned int> m_string;
};

/// Comparisons are lexicographic by code-point value; a proper prefix orders first.
/// \param left The first string.
/// \param right The second string.
/// \return True when the strings hold the same code points.
ZK_SYSTEM_API bool operator==(const String& left, const String& right);
/// Whether the strings differ.
/// \param left The first string.
/// \param right The second string.
/// \return True when the code points differ.
ZK_SYSTEM_API bool operator!=(const String& left, const String& right);
/// Whether the left string orders first, by code-point value.
/// \param left The first string.
/// \param right The second string.
/// \return True when the left string orders before the right one.
ZK_SYSTEM_API bool operator<(const String& left, const String& right);
/// Whether the left string orders last, by code-point value.
/// \param left The first string.
/// \param right The second string.
/// \return True when the left string orders after the right one.
ZK_SYSTEM_API bool operator>(const String& left, const String& right);
/// Whether the left string orders first or is equal, by code-point value.
/// \param left The first string.
/// \param right The second string.
/// \return True unless the left string orders after the right one.
ZK_SYSTEM_API bool operator<=(const String& left, const String& right);
/// Whether the left string orders last or is equal, by code-point value.
/// \param left The first string.
/// \param right The second string.
/// \return True unless the left string orders before the right one.
ZK_SYSTEM_API bool operator>=(const String& left, const String& right);

/// A copy of left with right appended.
/// \param left The first part.
/// \param right The part appended.
/// \return The joined string.
ZK_SYSTEM_API String operator+(const String& left, const String& right);

template <typename In> String String::fromUtf8(In begin, In end)
{
    String string;
    Utf<8>::toUtf32(begin, end, std::back_inserter(string.m_string));
    return string;
}

} // namespace zk
