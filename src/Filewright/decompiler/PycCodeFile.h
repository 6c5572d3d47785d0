#ifndef PYCCODEFILE_H
#define PYCCODEFILE_H

#include "PycObject.h"
#include "PycString.h"

#include <cstdint>
#include <vector>

class PycData;

// A loaded compiled Python file: its version (from the magic number), the
// root object (the module's code object) and the interned strings that 'R'
// entries refer to. Reading never throws: problems are reported on standard
// error and leave the versions at -1 or the bad objects empty.
class PycCodeFile {
public:
    PycCodeFile() = default;
    ~PycCodeFile();
    PycCodeFile(const PycCodeFile&) = delete;
    PycCodeFile& operator=(const PycCodeFile&) = delete;

    // Reads the file at a path (UTF-8 bytes). Check the versions for -1
    // afterwards: they stay -1 when the file cannot be opened or its magic
    // is unknown.
    void readCompiledFile(const char* path);
    // The same from any byte source (a whole compiled file).
    void readCompiledData(PycData& source);

    void setVersionFromMagic(uint32_t magic);
    // Zero or more when the file's version is (major, minor) or later.
    int compareVersion(int major, int minor) const;

    PycHandle<PycString> internedString(int index) const;
    PycHandle<PycObject> rootCode() const { return m_root; }

    // The size of the whole file in bytes, which bounds what its source can
    // take to write.
    long long dataSize = 0;
    int16_t majorVersion = -1;
    int16_t minorVersion = -1;
    bool unicodeFlag = false;
    std::vector<PycHandle<PycString>> internedStrings;

    // Nesting depth of the object being read (bounded by maxObjectDepth).
    int readDepth = 0;
    // The end of the data has been reported (once per file).
    bool endReported = false;
    // An object of the file was damaged (a bad count, length or reference,
    // or the end of the data); nothing after it is read.
    bool damaged = false;

private:
    PycHandle<PycObject> m_root;
};

#endif
