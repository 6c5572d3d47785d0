/*
 * Keeps a list of strings twice, as visible rows and in fStrings, so that the strings can be read
 * back without walking the items. Row n must stay equal to fStrings[n], since removal goes by row
 * number.
 */
#include "QStringListWidget.h"

#include "ValueListSupport.h"

#include <QInputDialog>

QStringListWidget::QStringListWidget(QWidget* parent)
    : QListWidget(parent)
{
}

// Both copies grow at the end, which keeps their indexes equal.
void QStringListWidget::addString(const QString& str)
{
    fStrings.append(str);
    insertItem(count(), str);
}

QSize QStringListWidget::sizeHint() const
{
    return valueListSizeHint(this);
}

void QStringListWidget::contextMenuEvent(QContextMenuEvent* event)
{
    runValueListMenu(
        this, event, { tr("Add Item"), tr("Remove Item") },
        [this](QInputDialog& dlg) {
            dlg.setInputMode(QInputDialog::TextInput);
            dlg.setLabelText(tr("Enter a string"));
            dlg.setTextEchoMode(QLineEdit::Normal);
            dlg.setTextValue(QString());
        },
        [this](QInputDialog& dlg) { addString(dlg.textValue()); },
        [this](int row) { fStrings.removeAt(row); });
}
