#include <zk/Err.hpp>

#include <cstdio>
#include <streambuf>

namespace
{

// Collects characters in a 64-byte put area and hands them to stderr in one fwrite per flush,
// when the area is full and at destruction.
class DefaultErrStreamBuf : public std::streambuf
{
public:
    DefaultErrStreamBuf()
    {
        char* area = new char[Size];
        setp(area, area + Size);
    }

    DefaultErrStreamBuf(const DefaultErrStreamBuf&) = delete;
    DefaultErrStreamBuf& operator=(const DefaultErrStreamBuf&) = delete;

    ~DefaultErrStreamBuf() override
    {
        writePending();
        delete[] pbase();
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
        return character & 0xFF;
    }

    int sync() override
    {
        writePending();
        return 0;
    }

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
};

} // namespace

namespace zk
{

std::ostream& err()
{
    static DefaultErrStreamBuf buffer;
    static std::ostream stream(&buffer);
    return stream;
}

} // namespace zk
