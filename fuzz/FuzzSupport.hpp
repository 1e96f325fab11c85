#pragma once

// What the fuzzers share: a check that ends the run at the first broken property, and a count
// of the library's messages (kept off the terminal, which libFuzzer's own output needs).

#include <zk/Err.hpp>

#include <cstdio>
#include <cstdlib>
#include <streambuf>

namespace zk::fuzz
{

// Aborts, naming the property, when it does not hold; libFuzzer then keeps the input.
inline void require(bool holds, const char* property)
{
    if (!holds)
    {
        std::fprintf(stderr, "Broken property: %s\n", property);
        std::abort();
    }
}

// Counts the lines written to zk::err() and drops their text.
class MessageCounter : public std::streambuf
{
public:
    // Takes the place of err()'s buffer for the rest of the run.
    static MessageCounter& install()
    {
        static MessageCounter counter;
        err().rdbuf(&counter);
        return counter;
    }

    // The lines ended since the last call.
    unsigned int take()
    {
        const unsigned int lines = m_lines;
        m_lines = 0;
        return lines;
    }

private:
    int overflow(int character) override
    {
        if (character == '\n')
            ++m_lines;
        return traits_type::not_eof(character);
    }

    unsigned int m_lines = 0;
};

} // namespace zk::fuzz
