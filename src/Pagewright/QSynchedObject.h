#ifndef PAGEWRIGHT_QSYNCHEDOBJECT_H
#define PAGEWRIGHT_QSYNCHEDOBJECT_H

#include "QCreatable.h"

class QFlagGroup;
class QStringListWidget;

/// The synch flags form of any synched object: the eight flags and the
/// SDL exclude and volatile names.
class QSynchedObject : public QCreatable {
    Q_OBJECT

public:
    QSynchedObject(plCreatable* pCre, QWidget* parent = nullptr);
    void commitEdits() override;

    QFlagGroup* flagGroup() const { return fFlags; }
    QStringListWidget* excludeList() const { return fExcludes; }
    QStringListWidget* volatileList() const { return fVolatiles; }

private:
    QFlagGroup* fFlags;
    QStringListWidget* fExcludes;
    QStringListWidget* fVolatiles;
};

#endif
