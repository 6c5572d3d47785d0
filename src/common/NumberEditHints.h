#ifndef KV_COMMON_NUMBEREDITHINTS_H
#define KV_COMMON_NUMBEREDITHINTS_H

#include <QLineEdit>

// The size hints shared by the number edits: wide enough for a ten-digit
// signed number, at least for a four-digit one, as high as a line edit.
QSize numberEditSizeHint(const QLineEdit* edit);
QSize numberEditMinimumSizeHint(const QLineEdit* edit);

#endif
