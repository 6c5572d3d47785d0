#ifndef PAGEWRIGHT_QCUBICENVIRONMAP_H
#define PAGEWRIGHT_QCUBICENVIRONMAP_H

#include "QCreatable.h"

class QCreatableLink;
class QFlagGroup;

/// The form of a cube map: its bitmap flags and links to its six faces.
class QCubicEnvironmap : public QCreatable {
    Q_OBJECT

public:
    QCubicEnvironmap(plCreatable* pCre, QWidget* parent = nullptr);
    void commitEdits() override;

    QFlagGroup* flagGroup() const { return fFlags; }
    QCreatableLink* faceLink(int face) const { return fFaces[face]; }

private:
    QFlagGroup* fFlags;
    QCreatableLink* fFaces[6];
};

#endif
