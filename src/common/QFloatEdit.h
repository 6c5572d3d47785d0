#ifndef KV_COMMON_QFLOATEDIT_H
#define KV_COMMON_QFLOATEDIT_H

#include <QLineEdit>

class QDoubleValidator;

/// A line edit for one floating-point number, shown with six significant
/// digits. A value the user did not edit reads back exactly as it was
/// given, so opening and closing a form never rounds an object's numbers;
/// edited text that does not convert reads back as 0.
class QFloatEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit QFloatEdit(QWidget* parent = nullptr);

    void setRange(double bottom, double top, int decimals);
    double value() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    void setValue(double value);

private:
    QDoubleValidator* fValidator;
    double fValue = 0.0;
    QString fShown;
};

#endif
