#ifndef PAGEWRIGHT_QPYTHONPARAMDIALOG_H
#define PAGEWRIGHT_QPYTHONPARAMDIALOG_H

#include "Objects/Python/plPythonParameter.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class QFloatEdit;
class QIntEdit;
class QLabel;
class QLineEdit;
class QLinkLabel;
class QSpinBox;

/// Names of the Python parameter value types, indexed by value type (0 to 26).
extern const QStringList pythonParamTypeNames;

/// Edits one Python parameter: its ID, its type and a value editor chosen
/// by the type.
class QPythonParamDialog : public QDialog {
    Q_OBJECT

public:
    explicit QPythonParamDialog(QWidget* parent = nullptr);

    void setParameter(const plPythonParameter& param);
    plPythonParameter parameter() const;

    QComboBox* typeBox() const { return fTypeList; }
    QSpinBox* idBox() const { return fID; }
    QLinkLabel* keyLink() const { return fObjKey; }
    QLineEdit* stringEdit() const { return fStrValue; }
    QIntEdit* intEdit() const { return fIntValue; }
    QFloatEdit* floatEdit() const { return fFloatValue; }
    QComboBox* boolBox() const { return fBoolValue; }
    QLabel* nullLabel() const { return fNullValue; }

protected slots:
    void selectKey();
    void typeChanged(int index);

private:
    QComboBox* fTypeList;
    QSpinBox* fID;
    QLinkLabel* fObjKey;
    QLineEdit* fStrValue;
    QIntEdit* fIntValue;
    QFloatEdit* fFloatValue;
    QComboBox* fBoolValue;
    QLabel* fNullValue;
    plKey fKey;
    /// What setParameter was given that the widgets cannot hold: an ID
    /// past the spin box's range and a type without a name, kept unless
    /// the user changes them.
    uint32_t fGivenID = 0;
    int fShownID = 0;
    uint32_t fGivenType = plPythonParameter::kInvalid;
    /// The text of the parameter set, kept byte for byte while its field
    /// still shows it.
    plString fGivenText;
};

#endif
