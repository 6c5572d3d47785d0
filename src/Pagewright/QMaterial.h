/*
 * Declares the material form, which keeps its flag group and key lists as members because
 * commitEdits reads the edited state from them rather than tracking each change.
 */
#ifndef PAGEWRIGHT_QMATERIAL_H
#define PAGEWRIGHT_QMATERIAL_H

#include "QCreatable.h"

class QCreatableLink;
class QFlagGroup;
class QKeyList;

/// The form of a material: its composition flags, layers and piggy-backs.
class QMaterial : public QCreatable {
    Q_OBJECT

public:
    QMaterial(plCreatable* obj, QWidget* parent = nullptr);
    void commitEdits() override;

    QFlagGroup* flags() const { return fFlags; }
    QKeyList* layers() const { return fLayers; }
    QKeyList* piggyBacks() const { return fPiggyBacks; }

private:
    QCreatableLink* fSynchLink;
    QFlagGroup* fFlags;
    QKeyList* fLayers;
    QKeyList* fPiggyBacks;
};

#endif
