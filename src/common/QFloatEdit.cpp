#include "QFloatEdit.h"

#include "NumberEditHints.h"

#include <QDoubleValidator>

QFloatEdit::QFloatEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setSizePolicy(QSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed, QSizePolicy::LineEdit));
    setValue(0);
    fValidator = new QDoubleValidator(this);
    fValidator->setLocale(numberEditLocale());
    setValidator(fValidator);
}

void QFloatEdit::setValue(double value)
{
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
    if (text() == fShown)
        return fValue;
    return text().toDouble();
}

QSize QFloatEdit::sizeHint() const
{
    return numberEditSizeHint(this);
}

QSize QFloatEdit::minimumSizeHint() const
{
    return numberEditMinimumSizeHint(this);
}
