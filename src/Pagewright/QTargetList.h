#ifndef PAGEWRIGHT_QTARGETLIST_H
#define PAGEWRIGHT_QTARGETLIST_H

#include "QCreatable.h"

class QKeyList;

/// "Show Targets": a modifier's targets in a key list, read-only, since a
/// modifier's targets cannot be set.
class QTargetList : public QCreatable {
    Q_OBJECT

public:
    QTargetList(plCreatable* pCre, QWidget* parent = nullptr);
    void commitEdits() override { }

    QKeyList* list() const { return fTargets; }

private:
    QKeyList* fTargets;
};

#endif
