#ifndef PYCFILE_H
#define PYCFILE_H

#include "PycData.h"

#include <cstdio>

// A byte source over a file opened for binary reading; the file is closed
// when the source is destroyed.
class PycFile : public PycData {
public:
    explicit PycFile(const char* path);
    ~PycFile() override;
    PycFile(const PycFile&) = delete;
    PycFile& operator=(const PycFile&) = delete;

    bool opened() const override { return m_file != nullptr; }
    bool exhausted() override;
    int readByte() override;
    int readBytes(int count, void* destination) override;
    long long remaining() override;

private:
    std::FILE* m_file = nullptr;
    long long m_size = 0;
    long long m_position = 0;
};

#endif
