/*
 * Reads a widget's value as a `QVariant` by trying the known widget types in turn, and compares it
 * later with the one recorded under the widget's pointer. Widgets are neither owned nor watched.
 */
#include "WidgetSnapshot.h"

#include "QColorEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

QVariant WidgetSnapshot::valueOf(QWidget* widget)
{
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit->text();
    if (auto* text = qobject_cast<QPlainTextEdit*>(widget))
        return text->toPlainText();
    if (auto* dateTime = qobject_cast<QDateTimeEdit*>(widget))
        return dateTime->dateTime();
    if (auto* spin = qobject_cast<QSpinBox*>(widget))
        return spin->value();
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return combo->currentIndex();
    if (auto* check = qobject_cast<QCheckBox*>(widget))
        return check->isChecked();
    if (auto* color = qobject_cast<QColorEdit*>(widget)) {
        hsColorRGBA c = color->color();
        return QVariantList { double(c.r), double(c.g), double(c.b), double(c.a) };
    }
    // Two invalid variants compare equal, so a widget of an unknown type, once recorded, never
    // counts as changed.
    return QVariant();
}

void WidgetSnapshot::take(QWidget* widget)
{
    // Replaces an earlier record of the same widget.
    fValues.insert(widget, valueOf(widget));
}

bool WidgetSnapshot::changed(QWidget* widget) const
{
    auto found = fValues.constFind(widget);
    return found == fValues.constEnd() || found.value() != valueOf(widget);
}
