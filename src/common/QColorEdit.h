#ifndef KV_COMMON_QCOLOREDIT_H
#define KV_COMMON_QCOLOREDIT_H

#include "Util/hsColorRGBA.h"

#include <QColor>
#include <QWidget>

#include <functional>

class QColorBox;
class QDoubleSpinBox;

/// Edits an hsColorRGBA: a swatch that opens the colour dialog for red,
/// green and blue and, when built with alpha, an "A:" spin box for the alpha.
/// The swatch always shows the colour opaque. What the user does not change
/// reads back with the very bits it was given (an alpha the spin box shows
/// rounded or clamped, a NaN component).
class QColorEdit : public QWidget {
    Q_OBJECT

public:
    /// Asks the user for a colour, starting at `initial`; an invalid colour
    /// means the user cancelled. Tests install their own picker.
    using ColorPicker = std::function<QColor(const QColor& initial, QWidget* parent)>;

    explicit QColorEdit(bool withAlpha, QWidget* parent = nullptr);

    void setColor(hsColorRGBA color);
    hsColorRGBA color() const { return fColor; }

    /// Replaces the colour dialog (an empty function restores it).
    static void setColorPicker(ColorPicker picker);

public slots:
    void selectColor();
    void setAlpha(double alpha);

private:
    QColorBox* fBox;
    QDoubleSpinBox* fAlpha = nullptr;
    hsColorRGBA fColor;
};

#endif
