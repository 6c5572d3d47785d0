#ifndef FILEWRIGHT_KEYPROMPT_H
#define FILEWRIGHT_KEYPROMPT_H

#include <QString>

#include <cstdint>

class QWidget;

/// Reads a key written as 32 hexadecimal digits (either letter case, nothing
/// stripped) into four words, each written most significant digit first.
/// False, with `key` untouched, for any other text.
bool parseKeyText(const QString& text, uint32_t key[4]);

/// Asks for the key of key-based encrypted files, offering the remembered
/// one, until the user enters 32 hexadecimal digits (true, `key` filled) or
/// cancels (false, `key` left as it was). Nothing is remembered here: a
/// mistyped key must not replace a good one, so the caller hands the key to
/// rememberKey once a file has accepted it. The remembered key lives in the
/// secret store (KeyStore), never in plain settings; a plain key left in the
/// settings by an older version is offered and moved into the secret store.
bool promptKey(QWidget* parent, uint32_t key[4]);

/// Remembers a key that proved right (a file's check value accepted it, or
/// a file was written with it) as the one the next prompt offers: as it was
/// typed at the last prompt that gave it, else as 32 upper-case digits.
void rememberKey(const uint32_t key[4]);

#endif
