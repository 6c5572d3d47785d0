/*
 * Moves a device record to and from a stream as a plain run of values, with the capability bits
 * between the texts and the ratings. The two methods mirror each other line by line, so a field
 * added, removed or moved in one needs the same change in the other.
 */
#include "hsG3DDeviceRecord.h"

#include "Stream/hsStream.h"

void hsG3DDeviceRecord::read(hsStream* stream)
{
    // Fields are filled in place, so an exception part way leaves a mix of new and old values;
    // hsG3DDeviceModeRecord reads into a temporary for that reason.
    fRecordVersion = stream->readInt();
    fFlags = stream->readInt();
    fDeviceType = stream->readInt();
    fDriverDesc = stream->readSafeStr();
    fDriverName = stream->readSafeStr();
    fDriverVersion = stream->readSafeStr();
    fDeviceDesc = stream->readSafeStr();
    fCaps.read(stream);
    fLayersAtOnce = stream->readInt();
    fMemoryBytes = stream->readInt();
    fZBiasRating = stream->readFloat();
    fLODBiasRating = stream->readFloat();
    fFogExpApproxStart = stream->readFloat();
    fFogExp2ApproxStart = stream->readFloat();
    fFogEndBias = stream->readFloat();
    fAASetting = stream->readByte();
    fMaxAnisotropicSamples = stream->readByte();
}

void hsG3DDeviceRecord::write(hsStream* stream) const
{
    stream->writeInt(fRecordVersion);
    stream->writeInt(fFlags);
    stream->writeInt(fDeviceType);
    stream->writeSafeStr(fDriverDesc);
    stream->writeSafeStr(fDriverName);
    stream->writeSafeStr(fDriverVersion);
    stream->writeSafeStr(fDeviceDesc);
    fCaps.write(stream);
    stream->writeInt(fLayersAtOnce);
    stream->writeInt(fMemoryBytes);
    stream->writeFloat(fZBiasRating);
    stream->writeFloat(fLODBiasRating);
    stream->writeFloat(fFogExpApproxStart);
    stream->writeFloat(fFogExp2ApproxStart);
    stream->writeFloat(fFogEndBias);
    stream->writeByte(fAASetting);
    stream->writeByte(fMaxAnisotropicSamples);
}
