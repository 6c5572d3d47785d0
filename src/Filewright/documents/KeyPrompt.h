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
/// one, until the user enters 32 hexadecimal digits (true, `key` filled and
/// the text remembered) or cancels (false, `key` and the remembered key left
/// as they were). The remembered key lives in the secret store (KeyStore),
/// never in plain settings; a plain key left in the settings by an older
/// version is offered and moved into the secret store.
bool promptKey(QWidget* parent, uint32_t key[4]);

#endif
