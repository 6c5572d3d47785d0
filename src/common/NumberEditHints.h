#ifndef KV_COMMON_NUMBEREDITHINTS_H
#define KV_COMMON_NUMBEREDITHINTS_H

#include <QLineEdit>
#include <QLocale>

// The size hints shared by the number edits: wide enough for a ten-digit
// signed number, at least for a four-digit one, as high as a line edit.
QSize numberEditSizeHint(const QLineEdit* edit);
QSize numberEditMinimumSizeHint(const QLineEdit* edit);

// The locale of the number edits' validators: the C locale without group
// separators, the one in which the edits show and read their values, so
// that every text a validator accepts reads back as the number it shows.
QLocale numberEditLocale();

#endif
