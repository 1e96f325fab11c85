#pragma once

#include <cstddef>
#include <mutex>
#include <streambuf>
#include <string>
#include <vector>

// Takes zk::err() over for its lifetime and counts the lines written to it, from any thread;
// the first few distinct lines are kept to be shown.
class ErrCounter : public std::streambuf
{
public:
    ErrCounter();
    ~ErrCounter() override;

    ErrCounter(const ErrCounter&) = delete;
    ErrCounter& operator=(const ErrCounter&) = delete;

    std::size_t lineCount() const;

    // Up to 8 distinct lines, in the order they first came.
    std::vector<std::string> firstLines() const;

private:
    int overflow(int character) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    void take(char character);

    mutable std::mutex m_mutex;
    std::streambuf* m_previous;
    std::string m_line;
    std::size_t m_lines = 0;
    std::vector<std::string> m_firstLines;
};
