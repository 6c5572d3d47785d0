#ifndef KV_COMMON_QINTEDIT_H
#define KV_COMMON_QINTEDIT_H

#include <QLineEdit>

class QIntValidator;

/// A line edit for one integer in base 10. A value the user did not edit
/// reads back as it was given; edited text that does not convert reads
/// back as 0.
class QIntEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit QIntEdit(QWidget* parent = nullptr);

    void setRange(int bottom, int top);
    int value() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    void setValue(int value);

private:
    QIntValidator* fValidator;
    int fValue = 0;
    QString fShown;
};

#endif
