/*
 * Stands in for the buffer behind zk::err() and, having no put area, gets its text through
 * overflow or xsputn, which hold the mutex while take cuts it into lines.
 */
#include "soak/ErrCounter.hpp"

#include <zk/Err.hpp>

#include <algorithm>

ErrCounter::ErrCounter() : m_previous(zk::err().rdbuf(this))
{
}

ErrCounter::~ErrCounter()
{
    // The stream outlives this object, so it must not keep pointing at it.
    zk::err().rdbuf(m_previous);
}

std::size_t ErrCounter::lineCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines;
}

std::vector<std::string> ErrCounter::firstLines() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_firstLines;
}

int ErrCounter::overflow(int character)
{
    if (character == traits_type::eof())
        return traits_type::not_eof(character);
    std::lock_guard<std::mutex> lock(m_mutex);
    take(static_cast<char>(character));
    return character;
}

std::streamsize ErrCounter::xsputn(const char* text, std::streamsize count)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (std::streamsize index = 0; index < count; ++index)
        take(text[index]);
    return count;
}

// The caller holds m_mutex. Text after the last newline waits in m_line uncounted: "a\nb" makes
// one line.
void ErrCounter::take(char character)
{
    if (character != '\n')
    {
        m_line += character;
        return;
    }
    ++m_lines;
    if (m_firstLines.size() < 8 &&
        std::find(m_firstLines.begin(), m_firstLines.end(), m_line) == m_firstLines.end())
        m_firstLines.push_back(m_line);
    m_line.clear();
}
