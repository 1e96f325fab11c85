/*
 * Holds text as UTF-32, one unsigned int per code point, so sizes and positions count code points.
 * The constructors decode ANSI and wide input into that form, and the conversion methods encode it
 * again into a new string. Editing, searching and comparing work directly on the stored code
 * points, mostly through std::basic_string, whose rules on ranges and iterator validity therefore
 * apply here.
 */
#include <zk/String.hpp>

#include <cstring>
#include <cwchar>
#include <iterator>

namespace zk
{

// Defined here too, so that the DLL holds the constant for programs that take its address.
constexpr std::size_t String::InvalidPos;

String::String(char ansiChar, const std::locale& locale)
    : m_string(1, Utf<32>::decodeAnsi(ansiChar, locale))
{
}

String::String(wchar_t wideChar) : m_string(1, Utf<32>::decodeWide(wideChar))
{
}

String::String(unsigned int utf32Char) : m_string(1, utf32Char)
{
}

String::String(const char* ansiString, const std::locale& locale)
{
    // A null pointer gives an empty string, where strlen would have undefined behaviour.
    if (ansiString)
    {
        const std::size_t length = std::strlen(ansiString);
        m_string.reserve(length + 1);
        Utf<32>::fromAnsi(ansiString, ansiString + length, std::back_inserter(m_string), locale);
    }
}

String::String(const std::string& ansiString, const std::locale& locale)
{
    m_string.reserve(ansiString.size() + 1);
    Utf<32>::fromAnsi(ansiString.begin(), ansiString.end(), std::back_inserter(m_string), locale);
}

String::String(const wchar_t* wideString)
{
    if (wideString)
    {
        const std::size_t length = std::wcslen(wideString);
        m_string.reserve(length + 1);
        Utf<32>::fromWide(wideString, wideString + length, std::back_inserter(m_string));
    }
}

String::String(const std::wstring& wideString)
{
    m_string.reserve(wideString.size() + 1);
    Utf<32>::fromWide(wideString.begin(), wideString.end(), std::back_inserter(m_string));
}

String::String(const unsigned int* utf32String)
{
    // The copy stops at the first zero code point; the basic_string overload below keeps zeros
    // inside the text.
    if (utf32String)
        m_string = utf32String;
}

String::String(const std::basic_string<unsigned int>& utf32String) : m_string(utf32String)
{
}

String::operator std::string() const
{
    return toAnsiString();
}

std::string String::toAnsiString(const std::locale& locale) const
{
    std::string output;
    output.reserve(m_string.size() + 1);
    Utf<32>::toAnsi(m_string.begin(), m_string.end(), std::back_inserter(output), 0, locale);
    return output;
}

String::operator std::wstring() const
{
    return toWideString();
}

std::wstring String::toWideString() const
{
    std::wstring output;
    output.reserve(m_string.size() + 1);
    Utf<32>::toWide(m_string.begin(), m_string.end(), std::back_inserter(output), 0);
    return output;
}

std::basic_string<unsigned char> String::toUtf8() const
{
    std::basic_string<unsigned char> output;
    // Only a lower bound: a code point takes one to four bytes in UTF-8, so the output may still
    // grow.
    output.reserve(m_string.size());
    Utf<32>::toUtf8(m_string.begin(), m_string.end(), std::back_inserter(output));
    return output;
}

std::basic_string<unsigned short> String::toUtf16() const
{
    std::basic_string<unsigned short> output;
    // Code points above 0xFFFF take two UTF-16 units, so this too may be exceeded.
    output.reserve(m_string.size());
    Utf<32>::toUtf16(m_string.begin(), m_string.end(), std::back_inserter(output));
    return output;
}

std::basic_string<unsigned int> String::toUtf32() const
{
    return m_string;
}

String& String::operator+=(const String& right)
{
    m_string += right.m_string;
    return *this;
}

unsigned int String::operator[](std::size_t index) const
{
    // The index is not checked; it must not exceed getSize(), and at getSize() it reads the
    // terminating zero.
    return m_string[index];
}

unsigned int& String::operator[](std::size_t index)
{
    return m_string[index];
}

void String::clear()
{
    m_string.clear();
}

std::size_t String::getSize() const
{
    return m_string.size();
}

bool String::isEmpty() const
{
    return m_string.empty();
}

void String::erase(std::size_t position, std::size_t count)
{
    // Throws std::out_of_range if position is past the end; a count reaching beyond the end is cut
    // to what is left.
    m_string.erase(position, count);
}

void String::insert(std::size_t position, const String& str)
{
    // A position equal to the size appends; a greater one throws std::out_of_range.
    m_string.insert(position, str.m_string);
}

std::size_t String::find(const String& str, std::size_t start) const
{
    return m_string.find(str.m_string, start);
}

void String::replace(std::size_t position, std::size_t length, const String& replaceWith)
{
    m_string.replace(position, length, replaceWith.m_string);
}

void String::replace(const String& searchFor, const String& replaceWith)
{
    // An empty text is found at every position and has length 0, so the loop below would never
    // move forward.
    if (searchFor.isEmpty())
        return;

    // Builds the result in one pass: each search resumes after the occurrence just replaced,
    // so inserted text is never searched again.
    const std::size_t length = searchFor.getSize();
    // Searching before allocating leaves the string, and iterators into it, untouched when there
    // is nothing to replace.
    std::size_t pos = find(searchFor, 0);
    if (pos == InvalidPos)
        return;

    std::basic_string<unsigned int> result;
    result.reserve(m_string.size());
    std::size_t copied = 0;
    // Replacing "aa" by "b" in "aaa" finds position 0 and sets copied to 2; the search from 2
    // fails, and the remaining "a" is appended, giving "ba".
    for (; pos != InvalidPos; pos = find(searchFor, copied))
    {
        result.append(m_string, copied, pos - copied);
        result += replaceWith.m_string;
        copied = pos + length;
    }
    // InvalidPos as the count takes everything up to the end, which is nothing if the last match
    // ended the string.
    result.append(m_string, copied, InvalidPos);
    // The members change only here, so either argument may be this very string, and an exception
    // while building leaves it as it was.
    m_string.swap(result);
}

String String::substring(std::size_t position, std::size_t length) const
{
    // Throws std::out_of_range if position is past the end; the length is cut at the end.
    return String(m_string.substr(position, length));
}

const unsigned int* String::getData() const
{
    // The pointer is zero-terminated and stays valid only until the string is next modified or
    // destroyed.
    return m_string.c_str();
}

String::Iterator String::begin()
{
    return m_string.begin();
}

String::ConstIterator String::begin() const
{
    return m_string.begin();
}

String::Iterator String::end()
{
    return m_string.end();
}

String::ConstIterator String::end() const
{
    return m_string.end();
}

bool operator==(const String& left, const String& right)
{
    return left.m_string == right.m_string;
}

bool operator!=(const String& left, const String& right)
{
    return !(left == right);
}

bool operator<(const String& left, const String& right)
{
    // Orders by code point value, not by the rules of a locale: "Z" (90) comes before "a" (97),
    // and a prefix before the longer text.
    return left.m_string < right.m_string;
}

bool operator>(const String& left, const String& right)
{
    return right < left;
}

bool operator<=(const String& left, const String& right)
{
    return !(right < left);
}

bool operator>=(const String& left, const String& right)
{
    return !(left < right);
}

String operator+(const String& left, const String& right)
{
    String result = left;
    result += right;
    return result;
}

} // namespace zk
