#ifndef SUMTOOL_SUMFILEIO_H
#define SUMTOOL_SUMFILEIO_H

#include "Stream/plEncryptedStream.h"
#include "SumFileData.h"

/// SumTool reads and writes every sum file through an encrypted stream of
/// version 0, so plain and encrypted sum files are handled alike.

/// Opens `path` with kind detection and reads it into `sum`; `kind` receives
/// the kind found (EncNone for a plain file). Returns false when the file
/// cannot be opened; a corrupt file throws.
bool readSumFile(const plString& path, SumFileData& sum, plEncryptedStream::EncryptionType& kind);

/// Writes `sum` to `path` in the given kind through the library's safe
/// writer, so a failure leaves the old file as it was. Returns false when the
/// file cannot be opened for writing; a failure while writing throws.
bool writeSumFile(
    const plString& path, const SumFileData& sum, plEncryptedStream::EncryptionType kind);

#endif
