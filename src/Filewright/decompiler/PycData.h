#ifndef PYCDATA_H
#define PYCDATA_H

#include <cstdint>

// A byte source for the compiled-file reader and the instruction reader.
// Reading past the end gives -1 (and short counts) and remembers that the
// end was overrun, so a reader can tell a truncated object from a whole one.
class PycData {
public:
    virtual ~PycData() = default;

    virtual bool opened() const = 0;
    virtual bool exhausted() = 0;
    // The next byte as 0 to 255, or -1 at the end (the position stays there).
    virtual int readByte() = 0;
    // Copies up to count bytes; returns how many were copied.
    virtual int readBytes(int count, void* destination) = 0;
    // How many bytes are left; readers compare counts and lengths with it
    // before they size anything.
    virtual long long remaining() = 0;

    int readInt16();
    int32_t readInt32();
    int64_t readInt64();

    bool overrun() const { return m_overrun; }

protected:
    void noteOverrun() { m_overrun = true; }

private:
    bool m_overrun = false;
};

#endif
