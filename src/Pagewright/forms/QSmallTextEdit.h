#ifndef PAGEWRIGHT_QSMALLTEXTEDIT_H
#define PAGEWRIGHT_QSMALLTEXTEDIT_H

#include <QTextEdit>

/// A text edit that asks for half the height of a standard one.
class QSmallTextEdit : public QTextEdit {
public:
    explicit QSmallTextEdit(QWidget* parent = nullptr)
        : QTextEdit(parent)
    {
    }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

#endif
