/*
 * Declares a dialog that works directly on a menu item owned by its caller. setItem must be called
 * before edits have an effect, and the item must stay at the same address for as long as the
 * dialog can still change it.
 */
#ifndef PAGEWRIGHT_QPOPUPMENUITEMDIALOG_H
#define PAGEWRIGHT_QPOPUPMENUITEMDIALOG_H

#include "Objects/GUI/pfGUIPopUpMenu.h"

#include <QDialog>

class QComboBox;
class QFloatEdit;
class QLabel;
class QLineEdit;
class QLinkLabel;

/// Edits one pop-up menu item in place: every change is written into the
/// item at once, so the dialog has no buttons.
class QPopUpMenuItemDialog : public QDialog {
    Q_OBJECT

public:
    explicit QPopUpMenuItemDialog(QWidget* parent = nullptr);
    void setItem(pfGUIPopUpMenu::pfMenuItem& item, int idx);

    QLineEdit* nameEdit() const { return fName; }
    QComboBox* procTypeBox() const { return fProcType; }
    QLineEdit* commandEdit() const { return fCommand; }
    QLabel* commandLabel() const { return fCommandLabel; }
    QLinkLabel* subMenuLink() const { return fSubMenu; }
    QFloatEdit* offsetEdit() const { return fOffset; }

signals:
    // Tells a list which row to refresh, using the index last given to setItem.
    void updateItem(int idx, QString name, bool hasSubMenu);

protected slots:
    void setProcType(int typeIdx);
    void selectKey();
    void nameChanged(QString name);
    void cmdChanged(QString cmd);
    void offsetChanged(QString);

private:
    QLineEdit* fName;
    QComboBox* fProcType;
    QLineEdit* fCommand;
    QLabel* fCommandLabel;
    QLinkLabel* fSubMenu;
    QFloatEdit* fOffset;
    // Not owned; null until setItem is called, which the slots check before writing.
    pfGUIPopUpMenu::pfMenuItem* fItem = nullptr;
    int fIndex = -1;
};

#endif
