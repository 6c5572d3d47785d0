#ifndef PAGEWRIGHT_QGUIDYNDISPLAYCTRL_H
#define PAGEWRIGHT_QGUIDYNDISPLAYCTRL_H

#include "QCreatable.h"

class QCreatableLink;
class QKeyList;

/// The form of a GUI dynamic display: its text maps, layers and materials.
class QGUIDynDisplayCtrl : public QCreatable {
    Q_OBJECT

public:
    QGUIDynDisplayCtrl(plCreatable* pCre, QWidget* parent = nullptr);
    void commitEdits() override;

    QCreatableLink* baseLink() const { return fControlModLink; }
    QKeyList* textMapList() const { return fTextMaps; }
    QKeyList* layerList() const { return fLayers; }
    QKeyList* materialList() const { return fMaterials; }

private:
    QCreatableLink* fControlModLink;
    QKeyList *fTextMaps, *fLayers, *fMaterials;
};

#endif
