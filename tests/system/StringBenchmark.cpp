// Prints how fast String converts a text of 2.5, 5 and 10 MB (measured as UTF-8) to UTF-8,
// UTF-16, wide and ANSI text and back. Rates that stay level as the text doubles show that
// the conversions are linear in the text length.
#include <zk/Clock.hpp>
#include <zk/String.hpp>
#include <zk/Utf.hpp>

#include <clocale>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <iterator>
#include <string>

namespace
{
// Mostly ASCII, with Latin-1, Greek, CJK and one code point beyond the BMP in each line.
zk::String makeText(std::size_t utf8Bytes)
{
    // One line is 28 code points and takes 38 bytes as UTF-8: 22 of ASCII, 6 for the three
    // two-byte letters, 6 for the CJK pair and 4 for the last one.
    const std::basic_string<unsigned int> line = {
        'T', 'h',     'e', ' ', 'c', 'a', 'f', 0xE9, ' ', 0x3B1, 0x3B2, ' ', 0x6F22, 0x5B57,
        ' ', 0x1F600, ' ', 'q', 'u', 'i', 'c', 'k',  ' ', 'f',   'o',   'x', '.',    '\n'};
    const std::size_t lineBytes = zk::String(line).toUtf8().size();
    std::basic_string<unsigned int> text;
    // Room for the whole lines that fit plus one, which is what the loop appends when the size is
    // no multiple of 38. For 2500000 bytes that is 65789 + 1 lines, 2500020 bytes in the end.
    text.reserve(utf8Bytes / lineBytes * line.size() + line.size());
    for (std::size_t size = 0; size < utf8Bytes; size += lineBytes)
        text += line;
    return zk::String(text);
}

// The best of three runs, in seconds.
double bestSeconds(const std::function<void()>& work)
{
    // Larger than any real run, so the first run replaces it. The fastest run is the one least
    // disturbed by other work on the machine.
    double best = 1e30;
    for (int run = 0; run < 3; ++run)
    {
        zk::Clock clock;
        work();
        const double seconds = static_cast<double>(clock.getElapsedTime().asMicroseconds()) / 1e6;
        if (seconds < best)
            best = seconds;
    }
    return best;
}

std::size_t sink = 0; // keeps the results observable

// The rate is taken against the UTF-8 size whatever the conversion reads or writes, so that the
// rows can be compared with one another.
void measure(const char* what, double megabytes, const std::function<std::size_t()>& work)
{
    const double seconds = bestSeconds(
        [&]
        {
            sink += work();
        });
    std::printf("  %-30s %8.1f MB/s  (%.3f s)\n", what, megabytes / seconds, seconds);
}
} // namespace

int main()
{
    // The ANSI conversions follow the C locale, so it is fixed here to get the same work on each
    // machine.
    std::setlocale(LC_ALL, "C");
    const double sizes[] = {2.5, 5.0, 10.0};
    for (double size : sizes)
    {
        const zk::String text = makeText(static_cast<std::size_t>(size * 1000000));
        const auto utf8 = text.toUtf8();
        // The converted texts are made before timing starts, so the reverse measurements below do
        // not pay for them.
        const auto utf16 = text.toUtf16();
        const std::wstring wide = text.toWideString();
        const std::string ansi = text.toAnsiString();
        const double mb = static_cast<double>(utf8.size()) / 1e6;
        std::printf("text of %.2f MB as UTF-8 (%zu code points)\n", mb, text.getSize());

        measure("String -> UTF-8", mb,
                [&]
                {
                    return text.toUtf8().size();
                });
        measure("String -> UTF-16", mb,
                [&]
                {
                    return text.toUtf16().size();
                });
        measure("String -> wide", mb,
                [&]
                {
                    return text.toWideString().size();
                });
        measure("String -> ANSI", mb,
                [&]
                {
                    return text.toAnsiString().size();
                });
        measure("wide -> String", mb,
                [&]
                {
                    return zk::String(wide).getSize();
                });
        measure("ANSI -> String", mb,
                [&]
                {
                    return zk::String(ansi).getSize();
                });
        measure("UTF-16 -> String (decode)", mb,
                [&]
                {
                    std::basic_string<unsigned int> codePoints;
                    // A code point takes at least one UTF-16 unit, so this is enough and the loop
                    // does not reallocate.
                    codePoints.reserve(utf16.size());
                    for (auto it = utf16.begin(); it != utf16.end();)
                    {
                        std::uint32_t codePoint = 0;
                        // decode returns the position after what it read, two units further for a
                        // surrogate pair, and that is what moves the loop on.
                        it = zk::Utf<16>::decode(it, utf16.end(), codePoint);
                        codePoints += codePoint;
                    }
                    return zk::String(codePoints).getSize();
                });
    }
    // Reading the sink here gives the conversions a visible use; a total of zero means that none
    // of them produced anything.
    return sink == 0 ? 1 : 0;
}
