#ifndef FILEWRIGHT_QPLASMADEVMODEDAT_H
#define FILEWRIGHT_QPLASMADEVMODEDAT_H

#include "QPlasmaDocument.h"

#include "Objects/Device/hsG3DDeviceModeRecord.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;
class hsStream;

/// The capability names of a device record's bits ("UNKNOWN" outside 0-32).
QString capabilityName(int bit);
/// "Glide", "Direct3D", "OpenGL", "Direct3D_TnL", else "UNKNOWN".
QString deviceTypeName(uint32_t type);
/// "None", "Discarded", "Invalid", "Discarded | Invalid" or "UNKNOWN: 0x..".
QString recordFlagsText(uint32_t flags);

/// The device-mode file (dev_mode.dat): the whole record shown in a form;
/// anti-aliasing, anisotropic samples, size, depth, windowed mode and
/// texture quality can be changed, everything else is written back as read.
/// The file is always plain.
class QPlasmaDevModeDat : public QPlasmaDocument {
    Q_OBJECT

public:
    explicit QPlasmaDevModeDat(QWidget* parent);

    bool loadFile(const QString& filename) override;
    bool saveTo(const QString& filename) override;

    bool readRecord(hsStream* stream);
    bool writeRecord(hsStream* stream);

    const hsG3DDeviceModeRecord& record() const { return fRecord; }

private:
    QLabel* fRecordVersion;
    QLabel* fRecordFlags;
    QLabel* fDeviceType;
    QLabel* fDriverDesc;
    QLabel* fDriverName;
    QLabel* fDriverVersion;
    QLabel* fDeviceDesc;
    QLabel* fLayersAtOnce;
    QLabel* fMemoryBytes;
    QLabel* fZBiasRating;
    QLabel* fLODBiasRating;
    QLabel* fFogExpApproxStart;
    QLabel* fFogExp2ApproxStart;
    QLabel* fFogEndBias;
    QSlider* fAASetting;
    QSlider* fMaxAnisotropicSamples;
    QCheckBox* fCaps[33];
    QLabel* fModeFlags;
    QLineEdit* fWidth;
    QLineEdit* fHeight;
    QComboBox* fDepth;
    QCheckBox* fWindowed;
    QLabel* fCanRenderToCubics;
    QSlider* fTextureQuality;
    hsG3DDeviceModeRecord fRecord;
    QString fReadingPath;
};

#endif
