#ifndef PAGEWRIGHT_QNEWKEYDIALOG_H
#define PAGEWRIGHT_QNEWKEYDIALOG_H

#include "ResManager/plLocation.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QLineEdit;
class plResManager;

/// The classes that "New Object..." can create, in the order of their names.
std::vector<short> newObjectTypes();

/// "New Object...": chooses the page, class and name of a new object.
class QNewKeyDialog : public QDialog {
    Q_OBJECT

public:
    explicit QNewKeyDialog(QWidget* parent = nullptr);

    /// Fills the boxes; presets the page when loc is set and the class when
    /// type is not negative.
    void init(plResManager* mgr, plLocation loc, short type);

    plLocation location() const;
    short type() const;
    QString name() const;

    QComboBox* locationBox() const { return fLocationBox; }
    QComboBox* typeBox() const { return fTypeBox; }
    QLineEdit* nameField() const { return fName; }

private:
    QComboBox* fLocationBox;
    QComboBox* fTypeBox;
    QLineEdit* fName;
    std::vector<plLocation> fLocations;
    std::vector<short> fTypes;
};

#endif
