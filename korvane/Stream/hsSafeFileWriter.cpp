#include "Stream/hsSafeFileWriter.h"

#include "Debug/hsExceptions.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

hsSafeFileWriter::hsSafeFileWriter(const plString& path, PlasmaVer version, bool openStream)
    : fTarget(hsFileStream::NativePath(path))
    , fStream(version)
{
    static std::atomic<unsigned> counter { 0 };
    for (int attempt = 0; attempt < 100; ++attempt) {
        fTemp = fTarget + plString::Format(".kv%d-%u.tmp", int(getpid()), counter++).str();
        std::error_code ec;
        if (fs::exists(fTemp, ec))
            continue;
        if (!openStream)
            return;
        if (fStream.open(fTemp.c_str(), fmCreate))
            return;
        break;
    }
    fDone = true;
    throw hsFileException(
        __FILE__, __LINE__, plString::Format("Cannot create %s", fTarget.c_str()).str());
}

hsSafeFileWriter::~hsSafeFileWriter()
{
    if (!fDone)
        discard();
}

void hsSafeFileWriter::discard()
{
    if (fDone)
        return;
    fDone = true;
    try {
        fStream.close();
    } catch (const hsException&) {
        // The file is thrown away anyway.
    }
    std::error_code ec;
    fs::remove(fTemp, ec);
}

void hsSafeFileWriter::commit()
{
    if (fDone)
        throw hsFileException(__FILE__, __LINE__, "File already committed or discarded");
    try {
        fStream.close();
    } catch (const hsException&) {
        discard();
        throw;
    }
    std::error_code ec;
    if (!fs::exists(fTemp, ec)) {
        fDone = true;
        throw hsFileException(__FILE__, __LINE__,
            plString::Format("Nothing was written for %s", fTarget.c_str()).str());
    }
    fs::file_status old = fs::status(fTarget, ec);
    if (!ec && fs::exists(old))
        fs::permissions(fTemp, old.permissions(), ec);
    if (std::rename(fTemp.c_str(), fTarget.c_str()) != 0) {
        discard();
        throw hsFileException(
            __FILE__, __LINE__, plString::Format("Cannot replace %s", fTarget.c_str()).str());
    }
    fDone = true;
}
