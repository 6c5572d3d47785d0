#ifndef PYCBUFFER_H
#define PYCBUFFER_H

#include "PycData.h"

// A byte source over a block of memory that it does not own (the bytecode of
// a code object, a test's bytes).
class PycBuffer : public PycData {
public:
    PycBuffer(const void* data, int size)
        : m_data(static_cast<const unsigned char*>(data))
        , m_size(size > 0 ? size : 0)
    {
    }

    bool opened() const override { return m_data != nullptr; }
    bool exhausted() override { return m_position >= m_size; }
    int readByte() override;
    int readBytes(int count, void* destination) override;
    long long remaining() override { return m_size - m_position; }

    int position() const { return m_position; }
    int size() const { return m_size; }

private:
    const unsigned char* m_data;
    int m_size;
    int m_position = 0;
};

#endif
