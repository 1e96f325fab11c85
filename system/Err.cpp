#include <zk/Err.hpp>

#include <cstdio>
#include <new>
#include <streambuf>

namespace
{

// Set once the stream's pending bytes have been written at exit: from then on every write is
// handed to stderr at once, as nothing will flush the stream again.
bool writingThrough = false;

// Collects characters in a 64-byte put area and hands them to stderr in one fwrite per flush,
// when the area is full, and at exit.
class DefaultErrStreamBuf : public std::streambuf
{
public:
    DefaultErrStreamBuf() { setp(m_area, m_area + Size); }

    DefaultErrStreamBuf(const DefaultErrStreamBuf&) = delete;
    DefaultErrStreamBuf& operator=(const DefaultErrStreamBuf&) = delete;

    void writePending()
    {
        if (pptr() != pbase())
        {
            // The C runtime buffers stderr when it is redirected to a file or a pipe; the
            // flush hands the piece to the descriptor now, not at exit.
            std::fwrite(pbase(), 1, static_cast<std::size_t>(pptr() - pbase()), stderr);
            std::fflush(stderr);
            setp(pbase(), epptr());
        }
    }

private:
    static constexpr int Size = 64;

    int overflow(int character) override
    {
        if (character == traits_type::eof())
            return sync();

        if (pptr() == epptr())
        {
            sync();
            return overflow(character);
        }

        *pptr() = static_cast<char>(character);
        pbump(1);
        if (writingThrough)
            writePending();
        return character & 0xFF;
    }

    std::streamsize xsputn(const char* text, std::streamsize count) override
    {
        const std::streamsize written = std::streambuf::xsputn(text, count);
        if (writingThrough)
            writePending();
        return written;
    }

    int sync() override
    {
        writePending();
        return 0;
    }

    char m_area[Size] = {};
};

// The buffer and its stream, in static storage that is never released: objects destroyed at
// exit, in whatever order, can still write to them.
struct ErrStream
{
    DefaultErrStreamBuf buffer;
    std::ostream stream{&buffer};
};

ErrStream& errStream()
{
    alignas(ErrStream) static unsigned char storage[sizeof(ErrStream)];
    static ErrStream* const instance = new (storage) ErrStream;
    return *instance;
}

// Writes what is pending when this file's statics are destroyed, and turns the stream to
// writing through for the objects destroyed after it.
struct ExitFlush
{
    constexpr ExitFlush() = default;
    ExitFlush(const ExitFlush&) = delete;
    ExitFlush& operator=(const ExitFlush&) = delete;

    ~ExitFlush()
    {
        errStream().buffer.writePending();
        writingThrough = true;
    }
};

const ExitFlush exitFlush{};

} // namespace

namespace zk
{

std::ostream& err()
{
    return errStream().stream;
}

} // namespace zk
