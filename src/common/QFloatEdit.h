#ifndef KV_COMMON_QFLOATEDIT_H
#define KV_COMMON_QFLOATEDIT_H

#include <QLineEdit>

class QDoubleValidator;

/// A line edit for one floating-point number, shown with six significant
/// digits. A value the user did not edit reads back exactly as it was
/// given, so opening and closing a form never rounds an object's numbers;
/// edited text that does not convert reads back as 0.
///
/// A 32-bit float is given and read as one (setValue(float) and
/// floatValue): widening it to a double and narrowing it back would turn
/// a signalling NaN into a quiet one.
class QFloatEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit QFloatEdit(QWidget* parent = nullptr);

    void setRange(double bottom, double top, int decimals);
    double value() const;
    /// Shows a 32-bit float; floatValue gives its very bits back while the
    /// text is left alone.
    void setValue(float value);
    float floatValue() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    void setValue(double value);

private:
    void showValue(double value);
    bool isUnedited() const { return text() == fShown; }

    QDoubleValidator* fValidator;
    double fValue = 0.0;
    float fFloat = 0.0f;
    bool fGivenAsFloat = false;
    QString fShown;
};

#endif
