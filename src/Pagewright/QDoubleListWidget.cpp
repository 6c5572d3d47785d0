#include "QDoubleListWidget.h"

#include "ValueListSupport.h"

#include <QInputDialog>

QDoubleListWidget::QDoubleListWidget(QWidget* parent)
    : QListWidget(parent)
{
}

void QDoubleListWidget::addValue(double value)
{
    fValues.append(value);
    insertItem(count(), QStringLiteral("%1").arg(value, 0, 'g', -1));
}

QSize QDoubleListWidget::sizeHint() const
{
    return valueListSizeHint(this);
}

void QDoubleListWidget::contextMenuEvent(QContextMenuEvent* event)
{
    runValueListMenu(
        this, event, { tr("Add Item"), tr("Remove Item") },
        [this](QInputDialog& dlg) {
            dlg.setInputMode(QInputDialog::DoubleInput);
            dlg.setLabelText(tr("Enter a value"));
            dlg.setDoubleRange(0, 2147483647);
            dlg.setDoubleDecimals(3);
            dlg.setDoubleValue(0);
        },
        [this](QInputDialog& dlg) { addValue(dlg.doubleValue()); },
        [this](int row) { fValues.removeAt(row); });
}
