/*
 * Keeps the integers in fValues in the order of the rows that show them, so the form reads numbers
 * back without parsing row text.
 */
#include "QIntListWidget.h"

#include "ValueListSupport.h"

#include <QInputDialog>

QIntListWidget::QIntListWidget(int min, int max, QWidget* parent)
    : QListWidget(parent)
    , fMin(min)
    , fMax(max)
{
}

void QIntListWidget::addValue(int value)
{
    fValues.append(value);
    insertItem(count(), QStringLiteral("%1").arg(value, 0, 10));
}

QSize QIntListWidget::sizeHint() const
{
    return valueListSizeHint(this);
}

void QIntListWidget::contextMenuEvent(QContextMenuEvent* event)
{
    runValueListMenu(
        this, event, { tr("Add Item"), tr("Remove Item") },
        [this](QInputDialog& dlg) {
            dlg.setInputMode(QInputDialog::IntInput);
            dlg.setLabelText(tr("Enter a value"));
            // These bounds limit what the dialog accepts; addValue itself stores whatever integer
            // it is given.
            dlg.setIntRange(fMin, fMax);
            dlg.setIntStep(1);
            dlg.setIntValue(0);
        },
        [this](QInputDialog& dlg) { addValue(dlg.intValue()); },
        [this](int row) { fValues.removeAt(row); });
}
