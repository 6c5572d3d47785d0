/*
 * Edits a menu item that belongs to the caller, writing each change straight into it. setItem
 * binds the item and fills the widgets, whose change signals then run the same slots as user
 * input. Changing the proc type replaces the item's handler, while the other slots alter single
 * values. Name and sub-menu changes also emit updateItem, so that a list showing the item can
 * refresh its row. Until an item is bound the slots leave the model alone.
 */
#include "QPopUpMenuItemDialog.h"

#include "FormPattern.h"
#include "GUIFormSupport.h"
#include "Objects/GUI/pfGUIConsoleCmdProc.h"
#include "PagewrightMain.h"
#include "Prompts.h"
#include "QFindKeyDialog.h"
#include "QFloatEdit.h"
#include "QLinkLabel.h"
#include "StringConvert.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpacerItem>

QPopUpMenuItemDialog::QPopUpMenuItemDialog(QWidget* parent)
    : QDialog(parent)
{
    fName = new QLineEdit(this);
    fProcType = GUIFormSupport::procTypeBox(this);
    fCommand = new QLineEdit(this);
    fCommandLabel = new QLabel(tr("Command:"), this);
    // The command field starts disabled and is enabled by setProcType only for the console command
    // type.
    fCommand->setEnabled(false);
    fCommandLabel->setEnabled(false);
    fSubMenu = new QLinkLabel(tr("(Null)"), this);
    fOffset = new QFloatEdit(this);
    fOffset->setRange(-2147483647.0, 2147483647.0, 3);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(tr("Name:"), this), 0, 0);
    layout->addWidget(fName, 0, 1);
    layout->addWidget(new QLabel(tr("Proc Type:"), this), 1, 0);
    layout->addWidget(fProcType, 1, 1);
    layout->addWidget(fCommandLabel, 2, 0);
    layout->addWidget(fCommand, 2, 1);
    layout->addItem(new QSpacerItem(0, 10, QSizePolicy::Minimum, QSizePolicy::Minimum), 3, 0, 1, 2);
    layout->addWidget(new QLabel(tr("Submenu:"), this), 4, 0);
    layout->addWidget(fSubMenu, 4, 1);
    layout->addWidget(new QLabel(tr("Height Offset:"), this), 5, 0);
    layout->addWidget(fOffset, 5, 1);

    // These connections stay active while setItem fills the widgets, so the order of its steps
    // matters.
    connect(fProcType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        &QPopUpMenuItemDialog::setProcType);
    connect(fSubMenu, &QLinkLabel::activated, this, &QPopUpMenuItemDialog::selectKey);
    connect(fName, &QLineEdit::textChanged, this, &QPopUpMenuItemDialog::nameChanged);
    connect(fCommand, &QLineEdit::textChanged, this, &QPopUpMenuItemDialog::cmdChanged);
    connect(fOffset, &QLineEdit::textChanged, this, &QPopUpMenuItemDialog::offsetChanged);
}

void QPopUpMenuItemDialog::setItem(pfGUIPopUpMenu::pfMenuItem& item, int idx)
{
    // Bound first: the fills below write the shown values back at once.
    fItem = &item;
    const int type = item.fHandler ? int(item.fHandler->getType()) : 0;
    // The command must be in its field before the type is set, because setProcType builds the new
    // handler from the field's text. Done later, the handler would be built from whatever the
    // field held before.
    if (type == pfGUICtrlProcWriteableObject::kConsoleCmd)
        fCommand->setText(GUIFormSupport::handlerCommand(item.fHandler));
    // Set before the name, since changing the name emits updateItem with this index; otherwise the
    // update would go to the row of the item shown before.
    fIndex = idx;
    fName->setText(toQString(item.fName));
    if (fProcType->currentIndex() == type)
        setProcType(type); // no change signal: install the new handler here
    else
        fProcType->setCurrentIndex(type);
    fSubMenu->setText(item.fSubMenu.exists() ? toQString(item.fSubMenu->getName()) : tr("(Null)"));
    fOffset->setValue(item.fYOffsetToNext);
}

void QPopUpMenuItemDialog::setProcType(int typeIdx)
{
    // Done ahead of the guard below, so the field follows the selected type even when no item is
    // bound.
    fCommand->setEnabled(typeIdx == pfGUICtrlProcWriteableObject::kConsoleCmd);
    fCommandLabel->setEnabled(fCommand->isEnabled());
    if (!fItem || typeIdx < 0 || typeIdx > 3)
        return;
    // The old handler is an input to makeHandler, so it has to stay alive until the new one
    // exists. Only then is it deleted and replaced. This happens even when the type is unchanged,
    // so a pointer to the earlier handler must not be kept across this call.
    pfGUICtrlProcWriteableObject* handler
        = GUIFormSupport::makeHandler(typeIdx, fCommand->text(), fItem->fHandler);
    delete fItem->fHandler;
    fItem->fHandler = handler;
}

void QPopUpMenuItemDialog::selectKey()
{
    if (!fItem)
        return;
    QFindKeyDialog dlg(this);
    dlg.init(resourceManager(), fItem->fSubMenu);
    // Cancelling keeps the sub-menu; an empty choice clears it.
    if (Prompts::exec(&dlg) != QDialog::Accepted)
        return;
    fItem->fSubMenu = dlg.selection();
    fSubMenu->setText(
        fItem->fSubMenu.exists() ? toQString(fItem->fSubMenu->getName()) : tr("(Null)"));
    // The name has not changed here, but the signal carries the whole row, so it is sent along
    // with the new sub-menu state.
    emit updateItem(fIndex, toQString(fItem->fName), fItem->fSubMenu.exists());
}

void QPopUpMenuItemDialog::nameChanged(QString name)
{
    if (!fItem)
        return;
    FormPattern::writeText(fItem->fName, name);
    emit updateItem(fIndex, toQString(fItem->fName), fItem->fSubMenu.exists());
}

void QPopUpMenuItemDialog::cmdChanged(QString cmd)
{
    if (!fItem)
        return;
    // Only a console command handler has a command to store; with another handler, or none, the
    // cast gives null and the text stays in the field. The current command is copied out, updated
    // and set again, because it is reached through a getter and a setter.
    if (auto* proc = dynamic_cast<pfGUIConsoleCmdProc*>(fItem->fHandler)) {
        plString text = proc->getCommand();
        FormPattern::writeText(text, cmd);
        proc->setCommand(text);
    }
}

void QPopUpMenuItemDialog::offsetChanged(QString)
{
    // Takes the number from the widget instead of parsing the signal's text.
    if (fItem)
        fItem->fYOffsetToNext = fOffset->floatValue();
}
