#ifndef PAGEWRIGHT_QANIMSTAGE_H
#define PAGEWRIGHT_QANIMSTAGE_H

#include "QCreatable.h"

#include <QStringList>

class QCheckBox;
class QComboBox;
class QFlagGroup;
class QIntEdit;
class QLineEdit;

/// Names of a stage's forward and backward play types, by value.
extern const QStringList stageForwardTypeNames;
/// Names of a stage's advance and regress types, by value.
extern const QStringList stageAdvanceTypeNames;

/// The form of one stage of a multistage behaviour.
class QAnimStage : public QCreatable {
    Q_OBJECT

public:
    QAnimStage(plCreatable* pCre, QWidget* parent = nullptr);
    void commitEdits() override;

    QFlagGroup* notifyGroup() const { return fNotify; }
    QComboBox* forwardBox() const { return fForward; }
    QComboBox* backwardBox() const { return fBackward; }
    QComboBox* advanceBox() const { return fAdvance; }
    QComboBox* regressBox() const { return fRegress; }
    QLineEdit* nameEdit() const { return fName; }
    QIntEdit* loopsEdit() const { return fLoops; }
    QCheckBox* advanceToBox() const { return fDoAdvanceTo; }
    QCheckBox* regressToBox() const { return fDoRegressTo; }
    QIntEdit* advanceToEdit() const { return fAdvanceTo; }
    QIntEdit* regressToEdit() const { return fRegressTo; }

private:
    QFlagGroup* fNotify;
    QComboBox *fForward, *fBackward, *fAdvance, *fRegress;
    QLineEdit* fName;
    QIntEdit* fLoops;
    QCheckBox *fDoAdvanceTo, *fDoRegressTo;
    QIntEdit *fAdvanceTo, *fRegressTo;
};

#endif
