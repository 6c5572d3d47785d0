#ifndef PAGEWRIGHT_QMIPMAP_H
#define PAGEWRIGHT_QMIPMAP_H

#include "QCreatable.h"

#include <cstdint>
#include <vector>

class QFlagGroup;
class QLinkLabel;
class hsStream;
class plBitmap;
class plDDSurface;
class plMipmap;

/// The name of a bitmap's compression and pixel format, as the mipmap form
/// shows it ("DXT5", "JPEG (ARGB8888)", ... or "(INVALID)").
QString compressionName(const plBitmap* bitmap);
/// Level 0's colour (24-bit RGB) or alpha (8-bit luminance) of a JPEG
/// mipmap as a DDS file on S.
void writeColorDDS(const plMipmap* mip, hsStream* S);
void writeAlphaDDS(const plMipmap* mip, hsStream* S);
/// Fill target from an RGB888 (colour) or luminance-8 (alpha) surface;
/// false, after telling the user, when the surface is of another kind.
bool colorFromDDS(const plDDSurface& dds, plMipmap* target);
bool alphaFromDDS(const plDDSurface& dds, plMipmap* target);
/// Makes target a JPEG mipmap of a whole JPEG file: its size is read from
/// the header and checked before anything is decoded. Throws hsException.
void colorFromJPEG(const std::vector<uint8_t>& bytes, plMipmap* target);

/// The form of a mipmap: flags, a summary of its format, its preview and
/// export to and import from DDS and JPEG files.
class QMipmap : public QCreatable {
    Q_OBJECT

public:
    QMipmap(plCreatable* pCre, QWidget* parent = nullptr);
    void commitEdits() override;

    QFlagGroup* flagGroup() const { return fFlags; }
    QLinkLabel* exportDDSLink() const { return fExportDDS; }
    QLinkLabel* exportJPEGLink() const { return fExportJPEG; }
    QLinkLabel* importDDSLink() const { return fImportDDS; }
    QLinkLabel* importJPEGLink() const { return fImportJPEG; }

private slots:
    void onExportDDS();
    void onExportJPEG();
    void onImportDDS();
    void onImportJPEG();

private:
    QFlagGroup* fFlags;
    QLinkLabel* fExportDDS;
    QLinkLabel* fExportJPEG;
    QLinkLabel* fImportDDS;
    QLinkLabel* fImportJPEG;
};

#endif
