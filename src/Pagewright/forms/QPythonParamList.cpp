/*
 * Keeps a list of parameter copies and a tree row for each, with the row number as the link
 * between them. addParameter and delParameter change both sides together, and an edit replaces the
 * copy before refreshing its row. The texts always come from paramRowTexts, so new and edited rows
 * look alike. Activating a row opens the object it refers to, while editing is reached through the
 * context menu.
 */
#include "QPythonParamList.h"

#include "Objects/hsKeyedObject.h"
#include "PagewrightMain.h"
#include "Prompts.h"
#include "QPythonParamDialog.h"
#include "StringConvert.h"

#include <QAbstractScrollArea>
#include <QContextMenuEvent>
#include <QMenu>

// Picks the member that is valid for the value type. Types without a case of their own are taken
// as object references and show the key's name. An unknown type such as 40 lies past the 27 names
// and is shown as the number itself.
QStringList paramRowTexts(const plPythonParameter& param)
{
    QString value;
    switch (param.fValueType) {
    case plPythonParameter::kInt:
        value = QStringLiteral("%1").arg(param.fIntValue);
        break;
    case plPythonParameter::kFloat:
        value = QStringLiteral("%1").arg(double(param.fFloatValue), 0, 'g', -1);
        break;
    case plPythonParameter::kBoolean:
        value = param.fBoolValue ? QStringLiteral("true") : QStringLiteral("false");
        break;
    case plPythonParameter::kString:
    case plPythonParameter::kAnimationName:
    case plPythonParameter::kGlobalSDLVar:
    case plPythonParameter::kSubtitle:
        value = toQString(param.fStrValue);
        break;
    case plPythonParameter::kNone:
        value = QStringLiteral("(Null)");
        break;
    default:
        value = param.fObjKey.exists() ? toQString(param.fObjKey->getName())
                                       : QStringLiteral("(Null)");
        break;
    }
    // A type past the table's end has no name of its own.
    const QString type = param.fValueType < uint32_t(pythonParamTypeNames.size())
        ? pythonParamTypeNames[int(param.fValueType)]
        : QStringLiteral("%1").arg(param.fValueType);
    return { QStringLiteral("%1").arg(param.fID), type, value };
}

QPythonParamList::QPythonParamList(QWidget* parent)
    : QTreeWidget(parent)
{
    setColumnCount(3);
    setHeaderLabels({ tr("Id"), tr("Type"), tr("Value") });
    setUniformRowHeights(true);
    setRootIsDecorated(false);
    connect(this, &QTreeWidget::itemActivated, this, &QPythonParamList::handleActivate);
}

void QPythonParamList::addParameter(const plPythonParameter& param)
{
    // Constructing the item with the tree as parent appends it as the last row, and the tree owns
    // it. The copy is appended as well, so both get the same index.
    new QTreeWidgetItem(this, paramRowTexts(param));
    fParams.append(param);
}

void QPythonParamList::delParameter(int row)
{
    // Covers the -1 that the context menu passes when no row is current.
    if (row < 0 || row >= fParams.size())
        return;
    delete takeTopLevelItem(row);
    fParams.removeAt(row);
}

QSize QPythonParamList::sizeHint() const
{
    // Uses the scroll area's hint as the base and widens it by a third, so 240 becomes 320 while
    // the height stays.
    const QSize size = QAbstractScrollArea::sizeHint();
    return QSize((size.width() * 4) / 3, size.height());
}

void QPythonParamList::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    QAction* add = menu.addAction(tr("Add Parameter..."));
    QAction* edit = menu.addAction(tr("Edit Parameter..."));
    QAction* remove = menu.addAction(tr("Remove Parameter"));
    remove->setEnabled(currentItem() != nullptr);

    QAction* chosen = Prompts::execMenu(&menu, event->globalPos());
    // Worked out after the menu closes, so it reflects the row that is current at that moment.
    const int row = currentItem() ? indexOfTopLevelItem(currentItem()) : -1;
    if (chosen == add) {
        QPythonParamDialog dlg(this);
        if (Prompts::exec(&dlg) == QDialog::Accepted)
            addParameter(dlg.parameter());
    } else if (chosen == edit) {
        if (row < 0 || row >= fParams.size())
            return;
        QPythonParamDialog dlg(this);
        dlg.setParameter(fParams[row]);
        if (Prompts::exec(&dlg) == QDialog::Accepted) {
            // The stored copy changes only when the dialog is accepted; the row texts are then
            // made from the stored value, one for each of the three columns.
            fParams[row] = dlg.parameter();
            const QStringList texts = paramRowTexts(fParams[row]);
            for (int col = 0; col < 3; ++col)
                currentItem()->setText(col, texts[col]);
        }
    } else if (chosen == remove) {
        delParameter(row);
    }
}

void QPythonParamList::handleActivate(QTreeWidgetItem* item, int)
{
    const int row = indexOfTopLevelItem(item);
    if (row < 0 || row >= fParams.size())
        return;
    // Works on a copy, so the key stays valid even if the list changes while the form is being
    // opened.
    const plPythonParameter param = fParams[row];
    // Rows without a key, and keys whose object is not loaded, have nothing to open, so activating
    // them does nothing.
    if (param.fObjKey.exists() && param.fObjKey.isLoaded()) {
        if (PagewrightMain* main = mainWindow())
            main->openObjectForm(param.fObjKey->getObj(), -1);
    }
}
