#pragma once

#include <zk/Config.hpp>
#include <zk/Utf.hpp>

#include <cstddef>
#include <locale>
#include <string>

namespace zk
{

// Text as a sequence of Unicode code points stored as UTF-32. It is built implicitly from ANSI
// (narrow) text, 16-bit wide text or UTF-32, and converts back to each of them and to UTF-8 and
// UTF-16. Nothing is validated on the way in; code points that an encoding cannot represent
// are dropped when the string is converted. ANSI text is read and written with the C runtime's
// current locale (the std::locale arguments are accepted but not consulted).
//
// Positions and counts are in code points. Operations given a position beyond the size throw
// std::out_of_range; no other operation throws, except std::bad_alloc or std::length_error
// when memory runs out.
class ZK_SYSTEM_API String
{
public:
    using Iterator = std::basic_string<unsigned int>::iterator;
    using ConstIterator = std::basic_string<unsigned int>::const_iterator;

    // The position find returns when nothing is found (every bit set).
    static constexpr std::size_t InvalidPos = std::basic_string<unsigned int>::npos;

    // An empty string.
    String() = default;

    // One code point: the ANSI byte decoded alone (0 when it is not a whole character).
    String(char ansiChar, const std::locale& locale = std::locale());

    // One code point: the 16-bit unit unchanged.
    String(wchar_t wideChar);

    // One code point, unchanged.
    String(unsigned int utf32Char);

    // The zero-terminated ANSI text decoded; a null pointer gives an empty string.
    String(const char* ansiString, const std::locale& locale = std::locale());

    // Every byte of the ANSI text decoded.
    String(const std::string& ansiString, const std::locale& locale = std::locale());

    // The zero-terminated wide text, each unit unchanged; a null pointer gives an empty string.
    String(const wchar_t* wideString);

    // The wide text, each unit unchanged (surrogate pairs are not combined).
    String(const std::wstring& wideString);

    // The zero-terminated code points; a null pointer gives an empty string.
    String(const unsigned int* utf32String);

    // A copy of the code points.
    String(const std::basic_string<unsigned int>& utf32String);

    String(const String& copy) = default;
    String(String&& other) noexcept = default;
    String& operator=(const String& right) = default;
    String& operator=(String&& right) noexcept = default;

    // ANSI text under the C runtime's current locale, code points it cannot hold dropped.
    operator std::string() const;

    // ANSI text under the C runtime's current locale, code points it cannot hold dropped.
    std::string toAnsiString(const std::locale& locale = std::locale()) const;

    // Wide text, one unit per code point: surrogates and code points above 0xFFFF are dropped.
    operator std::wstring() const;

    // Wide text, one unit per code point: surrogates and code points above 0xFFFF are dropped.
    std::wstring toWideString() const;

    // UTF-8 bytes; surrogates and code points above 0x10FFFF are dropped.
    std::basic_string<unsigned char> toUtf8() const;

    // UTF-16 units; surrogates and code points above 0x10FFFF are dropped.
    std::basic_string<unsigned short> toUtf16() const;

    // A copy of the code points.
    std::basic_string<unsigned int> toUtf32() const;

    // Appends the code points of right.
    String& operator+=(const String& right);

    // The code point at index, which must be less than the size (not checked).
    unsigned int operator[](std::size_t index) const;

    // The code point at index, modifiable; index must be less than the size (not checked).
    unsigned int& operator[](std::size_t index);

    // Removes every code point.
    void clear();

    // The number of code points.
    std::size_t getSize() const;

    // Whether the string holds no code point.
    bool isEmpty() const;

    // Removes up to count code points from position; throws std::out_of_range when position
    // is beyond the size.
    void erase(std::size_t position, std::size_t count = 1);

    // Inserts str before position (the size appends); throws std::out_of_range when position
    // is beyond the size.
    void insert(std::size_t position, const String& str);

    // The first position at or after start where str occurs, or InvalidPos. An empty str is
    // found at start itself when start is at most the size.
    std::size_t find(const String& str, std::size_t start = 0) const;

    // Replaces up to length code points from position with replaceWith; throws
    // std::out_of_range when position is beyond the size.
    void replace(std::size_t position, std::size_t length, const String& replaceWith);

    // Replaces every occurrence of searchFor, left to right and without overlap; the inserted
    // text is not searched again ("aaa" with "aa" replaced by "b" gives "ba"). An empty
    // searchFor occurs nowhere: the string is left unchanged.
    void replace(const String& searchFor, const String& replaceWith);

    // Up to length code points from position; throws std::out_of_range when position is
    // beyond the size.
    String substring(std::size_t position, std::size_t length = InvalidPos) const;

    // The code points, followed by a terminating 0.
    const unsigned int* getData() const;

    Iterator begin();
    ConstIterator begin() const;
    Iterator end();
    ConstIterator end() const;

private:
    friend bool operator==(const String& left, const String& right);
    friend bool operator<(const String& left, const String& right);

    std::basic_string<unsigned int> m_string;
};

// Comparisons are lexicographic by code-point value; a proper prefix orders first.
ZK_SYSTEM_API bool operator==(const String& left, const String& right);
ZK_SYSTEM_API bool operator!=(const String& left, const String& right);
ZK_SYSTEM_API bool operator<(const String& left, const String& right);
ZK_SYSTEM_API bool operator>(const String& left, const String& right);
ZK_SYSTEM_API bool operator<=(const String& left, const String& right);
ZK_SYSTEM_API bool operator>=(const String& left, const String& right);

// A copy of left with right appended.
ZK_SYSTEM_API String operator+(const String& left, const String& right);

} // namespace zk
