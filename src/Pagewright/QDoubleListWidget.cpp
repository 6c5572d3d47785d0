/*
 * Keeps the numbers in fEntries beside the rows that show them, in the same order, so the rounded
 * row text is never parsed back. Both addValue overloads end in appendRow, which extends the two
 * lists together.
 */
#include "QDoubleListWidget.h"

#include "ValueListSupport.h"

#include <QInputDialog>

QDoubleListWidget::QDoubleListWidget(QWidget* parent)
    : QListWidget(parent)
{
}

void QDoubleListWidget::addValue(double value)
{
    appendRow({ value, 0.0f, false });
}

void QDoubleListWidget::addValue(float value)
{
    appendRow({ double(value), value, true });
}

void QDoubleListWidget::appendRow(const Entry& entry)
{
    fEntries.append(entry);
    // The row shows a rounded text: 0.123456789 appears as 0.123457 while the entry keeps the full
    // value.
    insertItem(count(), QStringLiteral("%1").arg(entry.value, 0, 'g', -1));
}

QList<double> QDoubleListWidget::values() const
{
    QList<double> values;
    for (const Entry& entry : fEntries)
        values.append(entry.value);
    return values;
}

QList<float> QDoubleListWidget::floatValues() const
{
    QList<float> values;
    // A float goes back as it came, without passing through double; a value given as a double is
    // narrowed here.
    for (const Entry& entry : fEntries)
        values.append(entry.givenAsFloat ? entry.given : float(entry.value));
    return values;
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
        [this](int row) { fEntries.removeAt(row); });
}
