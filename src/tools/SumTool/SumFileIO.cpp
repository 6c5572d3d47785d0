/*
 * Loads and stores a whole sum file through an encrypted stream, handing back the encryption kind
 * found on reading so that a caller can write the file in the same kind.
 */
#include "SumFileIO.h"

#include "Debug/hsExceptions.h"
#include "Stream/hsSafeFileWriter.h"

#include <memory>

bool readSumFile(const plString& path, SumFileData& sum, plEncryptedStream::EncryptionType& kind)
{
    plEncryptedStream stream(PlasmaVer::pvUnknown);
    if (!stream.open(path, 0, plEncryptedStream::EncDetect))
        return false;
    kind = stream.getEncType();
    sum.read(&stream);
    stream.close();
    return true;
}

bool writeSumFile(
    const plString& path, const SumFileData& sum, plEncryptedStream::EncryptionType kind)
{
    std::unique_ptr<hsSafeFileWriter> writer;
    try {
        writer = std::make_unique<hsSafeFileWriter>(path);
    } catch (const hsFileException&) {
        return false;
    }
    writer->setSyncOnCommit(true);
    plEncryptedStream stream(PlasmaVer::pvUnknown);
    if (!stream.open(*writer, kind))
        return false;
    sum.write(&stream);
    // The stream is closed before the commit, so everything it writes reaches the file first.
    stream.close();
    writer->commit();
    return true;
}
