#include "QFloatEdit.h"

#include "NumberEditHints.h"

#include <QDoubleValidator>

QFloatEdit::QFloatEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setSizePolicy(QSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed, QSizePolicy::LineEdit));
    setValue(0.0);
    fValidator = new QDoubleValidator(this);
    fValidator->setLocale(numberEditLocale());
    setValidator(fValidator);
}

void QFloatEdit::setValue(double value)
{
    fGivenAsFloat = false;
    showValue(value);
}

void QFloatEdit::setValue(float value)
{
    // The text shows the widened value; the float itself is kept as it is.
    fFloat = value;
    fGivenAsFloat = true;
    showValue(double(value));
}

void QFloatEdit::showValue(double value)
{
    // Everything is in place before the text changes: a form that reads
    // the edit on textChanged reads the value just given.
    fValue = value;
    fShown = QStringLiteral("%1").arg(value, 0, 'g', -1);
    setText(fShown);
}

void QFloatEdit::setRange(double bottom, double top, int decimals)
{
    fValidator->setRange(bottom, top, decimals);
}

double QFloatEdit::value() const
{
    // The six-digit text stands for the exact value it was made from.
    if (isUnedited())
        return fValue;
    return text().toDouble();
}

float QFloatEdit::floatValue() const
{
    if (isUnedited() && fGivenAsFloat)
        return fFloat;
    return float(value());
}

QSize QFloatEdit::sizeHint() const
{
    return numberEditSizeHint(this);
}

QSize QFloatEdit::minimumSizeHint() const
{
    return numberEditMinimumSizeHint(this);
}
