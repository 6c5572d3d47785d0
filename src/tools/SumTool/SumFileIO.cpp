#include "SumFileIO.h"

#include "SafeFileReplace.h"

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
    const plString& path, const SumFileData& sum, int mode, plEncryptedStream::EncryptionType kind)
{
    SafeFileReplace replace(path);
    if (!replace.begin())
        return false;
    plEncryptedStream stream(PlasmaVer::pvUnknown);
    if (!stream.open(replace.tempPath(), mode, kind))
        return false;
    sum.write(&stream);
    stream.close();
    replace.commit();
    return true;
}
