/*
 * Halves the standard height hint and uses it as the minimum too.
 */
#include "QSmallTextEdit.h"

QSize QSmallTextEdit::sizeHint() const
{
    const QSize hint = QTextEdit::sizeHint();
    return QSize(hint.width(), hint.height() / 2);
}

QSize QSmallTextEdit::minimumSizeHint() const
{
    return sizeHint();
}
