#ifndef PYCOUTPUTFILE_H
#define PYCOUTPUTFILE_H

#include <cstdio>
#include <string>

// The stream that the source printer and the per-code driver write to:
// standard output until a PycOutputFile redirects it.
std::FILE* outputStream();

// Makes a file the decompiler's output stream for as long as it lives.
// Closing or destroying it points the output stream back at the stream it
// replaced, so the output stream never refers to a closed file.
class PycOutputFile {
public:
    // Opens path for writing ("w"); check isOpen.
    explicit PycOutputFile(const std::string& path);
    // Borrows an open stream (the caller keeps it open while this lives).
    explicit PycOutputFile(std::FILE* stream);
    ~PycOutputFile();
    PycOutputFile(const PycOutputFile&) = delete;
    PycOutputFile& operator=(const PycOutputFile&) = delete;

    bool isOpen() const { return m_stream != nullptr; }
    // Flushes, closes an owned file and restores the previous stream; false
    // when writing or closing failed.
    bool close();

private:
    std::FILE* m_stream = nullptr;
    std::FILE* m_previous = nullptr;
    bool m_owned = false;
};

#endif
