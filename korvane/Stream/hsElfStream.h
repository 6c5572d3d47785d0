#ifndef KORVANE_HSELFSTREAM_H
#define KORVANE_HSELFSTREAM_H

#include "Stream/hsFileStream.h"

/// Reads the engine's `.elf` log files line by line (read only). The file
/// form is described in docs/formats.md ("Log files"): a signature, then one
/// length-prefixed record per line. A file of no bytes is an empty log.
///
/// `read`, `size`, `pos` and `seek` work on the raw bytes of the file;
/// `eof` is true after the last line.
class hsElfStream : public hsStream {
public:
    explicit hsElfStream(PlasmaVer version = PlasmaVer::pvUnknown)
        : hsStream(version)
    {
    }

    /// Only mode 0 (read) is offered; any other mode, or a file that cannot
    /// be opened, returns false. A file that is not a log throws hsFileException.
    bool open(const plString& path, int mode);
    bool isOpen() const { return fFile.isOpen(); }
    void close() override;

    /// The next line, without a line end. Throws hsEOFException at the end
    /// of the log and hsFileException when the last record is cut off.
    plString readLine();

    size_t read(size_t size, void* buffer) override;
    /// Log files are read only: always throws hsFileException.
    size_t write(size_t size, const void* buffer) override;
    uint32_t size() const override { return fFile.size(); }
    uint32_t pos() const override { return fFile.pos(); }
    void seek(uint32_t position) override { fFile.seek(position); }
    bool eof() const override { return fFile.eof(); }

private:
    hsFileStream fFile;
    plString fPath;
};

#endif
