#ifndef PAGEWRIGHT_QPYTHONFILEMOD_H
#define PAGEWRIGHT_QPYTHONFILEMOD_H

#include "QCreatable.h"

class QCreatableLink;
class QKeyList;
class QLineEdit;
class QPythonParamList;

/// The form of a Python file modifier: its script file, its receivers and
/// its script parameters, all written back on close.
class QPythonFileMod : public QCreatable {
    Q_OBJECT

public:
    QPythonFileMod(plCreatable* pCre, QWidget* parent = nullptr);
    void commitEdits() override;

    QCreatableLink* synchLink() const { return fSynchObjLink; }
    QLineEdit* fileNameEdit() const { return fFileName; }
    QKeyList* receiverList() const { return fReceivers; }
    QPythonParamList* paramList() const { return fParams; }

private:
    QCreatableLink* fSynchObjLink;
    QLineEdit* fFileName;
    QKeyList* fReceivers;
    QPythonParamList* fParams;
};

#endif
