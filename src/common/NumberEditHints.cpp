/*
 * Measures sample numbers in the edit's own font, so the hints follow a font change.
 */
#include "NumberEditHints.h"

#include <QFontMetrics>

QSize numberEditSizeHint(const QLineEdit* edit)
{
    QFontMetrics metrics(edit->font());
    // The qualified call skips virtual dispatch: the edits' sizeHint overrides call this function,
    // so a plain call would recurse without end.
    return QSize(metrics.horizontalAdvance(QStringLiteral("-1234567890")) + 2,
        edit->QLineEdit::sizeHint().height());
}

QSize numberEditMinimumSizeHint(const QLineEdit* edit)
{
    QFontMetrics metrics(edit->font());
    return QSize(metrics.horizontalAdvance(QStringLiteral("-1234")) + 2,
        edit->QLineEdit::sizeHint().height());
}

QLocale numberEditLocale()
{
    QLocale locale = QLocale::c();
    // Omit governs written numbers, Reject typed ones: "1,234" is refused.
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}
