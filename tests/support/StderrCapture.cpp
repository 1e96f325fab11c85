#include "support/StderrCapture.hpp"

#include "support/StderrPlatform.hpp"

#include <cstdio>

using namespace stderr_platform;

StderrCapture::StderrCapture()
{
    m_writer = createTemporaryFile(m_path);
    // Read through a handle of its own: the C runtime's reading stops for good at the first
    // end of file, while the file keeps growing.
    if (m_writer < 0 || (m_reader = openGrowingFile(m_path)) == -1)
        return;

    std::fflush(stderr);
    m_saved = duplicateDescriptor(2);
    if (!redirectDescriptor(m_writer, 2))
        return;
    useBinaryMode(2);
    m_active = true;
}

StderrCapture::~StderrCapture()
{
    if (m_active)
    {
        std::fflush(stderr);
        if (m_saved >= 0)
            redirectDescriptor(m_saved, 2);
        else
            closeDescriptor(2);
    }
    if (m_saved >= 0)
        closeDescriptor(m_saved);
    if (m_reader != -1)
        closeGrowingFile(m_reader);
    if (m_writer >= 0)
        closeDescriptor(m_writer);
    if (!m_path.empty())
        removeFile(m_path);
}

bool StderrCapture::isActive() const
{
    return m_active;
}

std::string StderrCapture::take()
{
    if (m_active)
        std::fflush(stderr);
    return takeArrived();
}

std::string StderrCapture::takeArrived()
{
    return m_active ? readNewBytes(m_reader) : std::string();
}
