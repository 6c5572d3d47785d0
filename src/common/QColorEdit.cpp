/*
 * Keeps the exact colour in fColor and treats the swatch and the spin box as mere views of it.
 * Values come in through setColor, which refreshes both views; user changes come back through
 * selectColor for red, green and blue and through setAlpha for alpha.
 */
#include "QColorEdit.h"

#include "QColorBox.h"

#include <QColorDialog>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

namespace {
// One picker shared by all edits, created empty on first use; while it is empty, selectColor falls
// back to Qt's dialog.
QColorEdit::ColorPicker& colorPicker()
{
    static QColorEdit::ColorPicker picker;
    return picker;
}
}

QColorEdit::QColorEdit(bool withAlpha, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    fBox = new QColorBox(this);
    fBox->setMinimumSize(24, 24);
    layout->addWidget(fBox);
    connect(fBox, &QColorBox::activated, this, &QColorEdit::selectColor);
    if (withAlpha) {
        fAlpha = new QDoubleSpinBox(this);
        fAlpha->setDecimals(3);
        fAlpha->setRange(0.0, 1.0);
        fAlpha->setSingleStep(0.005);
        layout->addWidget(new QLabel(tr("A:"), this));
        layout->addWidget(fAlpha);
        connect(fAlpha, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &QColorEdit::setAlpha);
    }
    // Comes last because setColor writes to the swatch and, if there is one, the spin box.
    setColor(fColor);
}

void QColorEdit::setColor(hsColorRGBA color)
{
    fColor = color;
    QColor shown;
    shown.setRgbF(qBound(0.0, double(color.r), 1.0), qBound(0.0, double(color.g), 1.0),
        qBound(0.0, double(color.b), 1.0), 1.0);
    fBox->setColor(shown);
    // The spin box shows the alpha with three decimals and within 0 to 1;
    // the alpha itself stays as given until the user changes the box.
    if (fAlpha) {
        // Without the blocker, valueChanged would call setAlpha and overwrite the exact alpha with
        // the displayed one: 0.12345 would become 0.123.
        const QSignalBlocker quiet(fAlpha);
        fAlpha->setValue(color.a);
    }
}

void QColorEdit::setColorPicker(ColorPicker picker)
{
    colorPicker() = std::move(picker);
}

void QColorEdit::selectColor()
{
    QColor initial;
    initial.setRgbF(qBound(0.0, double(fColor.r), 1.0), qBound(0.0, double(fColor.g), 1.0),
        qBound(0.0, double(fColor.b), 1.0), 1.0);
    QColor chosen = colorPicker() ? colorPicker()(initial, this)
                                  : QColorDialog::getColor(initial, this, QString());
    // Cancelling leaves fColor untouched, including components outside 0 to 1.
    if (!chosen.isValid())
        return;
    // Accepting replaces all three components: a red of 2.0 opens the picker at 1.0 and is stored
    // as 1.0 if accepted unchanged. Alpha is passed through as it was.
    setColor(
        hsColorRGBA(float(chosen.redF()), float(chosen.greenF()), float(chosen.blueF()), fColor.a));
}

void QColorEdit::setAlpha(double alpha)
{
    fColor.a = float(alpha);
}
