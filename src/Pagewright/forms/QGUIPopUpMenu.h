/*
 * Ties the widgets of a pop-up menu's form to members and declares slots for the parts that change
 * the object at once. Flags, alignment and margin have no slot and are written by commitEdits.
 */
#ifndef PAGEWRIGHT_QGUIPOPUPMENU_H
#define PAGEWRIGHT_QGUIPOPUPMENU_H

#include "QCreatable.h"

class QComboBox;
class QCreatableLink;
class QFlagGroup;
class QIntEdit;
class QPopupMenuItemList;

/// The form of a GUI pop-up menu: its flags, alignment, margin, three key
/// references and its items, which are added, edited and removed at once.
class QGUIPopUpMenu : public QCreatable {
    Q_OBJECT

public:
    QGUIPopUpMenu(plCreatable* pCre, QWidget* parent = nullptr);
    void commitEdits() override;

    QCreatableLink* dialogLink() const { return fDialogLink; }
    QFlagGroup* flagGroup() const { return fFlags; }
    QPopupMenuItemList* itemList() const { return fMenuItems; }
    QCreatableLink* skinLink() const { return fSkin; }
    QCreatableLink* originContextLink() const { return fOriginContext; }
    QCreatableLink* originAnchorLink() const { return fOriginAnchor; }
    QIntEdit* marginEdit() const { return fMargin; }
    QComboBox* alignmentBox() const { return fAlignment; }

protected slots:
    // Each key has a set slot for its link's addObject signal and an unset slot for delObject.
    void setSkin();
    void setOriginContext();
    void setOriginAnchor();
    void unsetSkin();
    void unsetOriginContext();
    void unsetOriginAnchor();
    void addMenuItem();
    // Here idx is both the row in fMenuItems and the item's index in the object.
    void editMenuItem(int idx);
    void delMenuItem(int idx);

private:
    QCreatableLink* fDialogLink;
    QFlagGroup* fFlags;
    QPopupMenuItemList* fMenuItems;
    QCreatableLink *fSkin, *fOriginContext, *fOriginAnchor;
    QIntEdit* fMargin;
    QComboBox* fAlignment;

    // Shared by addMenuItem and editMenuItem, so both get the same range check and dialog.
    void runItemDialog(int idx);
};

#endif
