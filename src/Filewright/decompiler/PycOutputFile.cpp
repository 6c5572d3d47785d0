/*
 * Keeps one current stream for the whole process, null meaning standard output. Each object
 * remembers the stream it replaced, so nested ones must be closed in reverse order of opening.
 */
#include "PycOutputFile.h"

namespace {

std::FILE* currentStream = nullptr;

} // namespace

std::FILE* outputStream()
{
    return currentStream ? currentStream : stdout;
}

PycOutputFile::PycOutputFile(const std::string& path)
    : m_previous(currentStream)
    , m_owned(true)
{
    m_stream = std::fopen(path.c_str(), "w");
    if (m_stream)
        currentStream = m_stream;
}

PycOutputFile::PycOutputFile(std::FILE* stream)
    : m_stream(stream)
    , m_previous(currentStream)
{
    if (m_stream)
        currentStream = m_stream;
}

PycOutputFile::~PycOutputFile()
{
    close();
}

bool PycOutputFile::close()
{
    if (!m_stream)
        return false;
    // The error flag has to be read before fclose, after which the stream may not be touched.
    bool ok = std::fflush(m_stream) == 0 && !std::ferror(m_stream);
    if (currentStream == m_stream)
        currentStream = m_previous;
    if (m_owned && std::fclose(m_stream) != 0)
        ok = false;
    m_stream = nullptr;
    return ok;
}
