#ifndef PAGEWRIGHT_QDYNAMICTEXTMAP_H
#define PAGEWRIGHT_QDYNAMICTEXTMAP_H

#include "QCreatable.h"

class QCheckBox;
class QFlagGroup;
class QIntEdit;

/// The form of a dynamic text map: its bitmap flags, its size and whether
/// it has an alpha channel.
class QDynamicTextMap : public QCreatable {
    Q_OBJECT

public:
    QDynamicTextMap(plCreatable* pCre, QWidget* parent = nullptr);
    void commitEdits() override;

    QFlagGroup* flagGroup() const { return fFlags; }
    QIntEdit* widthEdit() const { return fWidth; }
    QIntEdit* heightEdit() const { return fHeight; }
    QCheckBox* hasAlphaBox() const { return fHasAlpha; }

private:
    QFlagGroup* fFlags;
    QIntEdit* fWidth;
    QIntEdit* fHeight;
    QCheckBox* fHasAlpha;
};

#endif
