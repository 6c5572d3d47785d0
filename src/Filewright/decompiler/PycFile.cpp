/*
 * Reads a file through stdio while counting the consumed bytes itself, so remaining() needs no
 * seek. Every successful read must advance m_position, or the bound given to readers drifts from
 * the real position. A file that fails to open leaves the source empty.
 */
#include "PycFile.h"

PycFile::PycFile(const char* path)
{
    m_file = std::fopen(path, "rb");
    if (!m_file)
        return;
    // The size bounds every count the reader meets, so that a corrupt
    // length never turns into a huge allocation.
    if (std::fseek(m_file, 0, SEEK_END) == 0) {
        long size = std::ftell(m_file);
        m_size = size > 0 ? size : 0;
    }
    std::fseek(m_file, 0, SEEK_SET);
}

PycFile::~PycFile()
{
    if (m_file)
        std::fclose(m_file);
}

bool PycFile::exhausted()
{
    if (!m_file)
        return true;
    // End of file shows only after a read attempt, so one byte is taken and pushed back;
    // m_position and the overrun flag stay untouched.
    int c = std::getc(m_file);
    if (c == EOF)
        return true;
    std::ungetc(c, m_file);
    return false;
}

int PycFile::readByte()
{
    if (!m_file) {
        noteOverrun();
        return -1;
    }
    int c = std::getc(m_file);
    if (c == EOF) {
        noteOverrun();
        return -1;
    }
    ++m_position;
    return c;
}

int PycFile::readBytes(int count, void* destination)
{
    if (!m_file || count <= 0)
        return 0;
    size_t got = std::fread(destination, 1, size_t(count), m_file);
    m_position += (long long)got;
    if (got < size_t(count))
        noteOverrun();
    return int(got);
}

long long PycFile::remaining()
{
    return m_position < m_size ? m_size - m_position : 0;
}
