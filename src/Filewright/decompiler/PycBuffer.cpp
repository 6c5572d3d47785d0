/*
 * Serves bytes from memory through a position that never passes m_size; both readers flag an
 * overrun when the data runs short.
 */
#include "PycBuffer.h"

#include <cstring>

int PycBuffer::readByte()
{
    if (!m_data || m_position >= m_size) {
        noteOverrun();
        return -1;
    }
    return m_data[m_position++];
}

int PycBuffer::readBytes(int count, void* destination)
{
    if (!m_data || count <= 0)
        return 0;
    int available = m_size - m_position;
    // With 3 bytes left and 5 asked for, 3 are copied, the overrun is noted and 3 is returned.
    int copied = count < available ? count : available;
    if (copied > 0)
        std::memcpy(destination, m_data + m_position, size_t(copied));
    m_position += copied;
    if (copied < count)
        noteOverrun();
    return copied;
}
