/*
 * Remembers the last value set together with its text, and parses the text only once it differs
 * from that.
 */
#include "QIntEdit.h"

#include "NumberEditHints.h"

#include <QIntValidator>

QIntEdit::QIntEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setSizePolicy(QSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed, QSizePolicy::LineEdit));
    setValue(0);
    fValidator = new QIntValidator(this);
    fValidator->setLocale(numberEditLocale());
    setValidator(fValidator);
}

void QIntEdit::setValue(int value)
{
    // Both fields are set before setText, which emits textChanged: a slot that calls value() then
    // already gets the new number.
    fValue = value;
    fShown = QStringLiteral("%1").arg(value, 0, 10);
    setText(fShown);
}

void QIntEdit::setRange(int bottom, int top)
{
    fValidator->setRange(bottom, top);
}

int QIntEdit::value() const
{
    if (text() == fShown)
        return fValue;
    // Gives 0 for text that is no complete int, such as an empty edit or a lone "-".
    return text().toInt(nullptr, 10);
}

QSize QIntEdit::sizeHint() const
{
    return numberEditSizeHint(this);
}

QSize QIntEdit::minimumSizeHint() const
{
    return numberEditMinimumSizeHint(this);
}
