/*
 * Asks for an encryption key and remembers it between runs. promptKey offers what rememberedKey
 * finds and loops until parseKeyText accepts the text or the user cancels. It leaves the accepted
 * text in lastTyped, where rememberKey picks it up once the caller reports that the key worked.
 */
#include "KeyPrompt.h"

#include "KeyStore.h"
#include "UserDialogs.h"

#include <QCoreApplication>
#include <QSettings>

#include <algorithm>

namespace {
const char kKeyName[] = "NtdKey";

QString tr(const char* text)
{
    return QCoreApplication::translate("QPlasmaDocument", text);
}

QString rememberedKey()
{
    KeyStore& store = KeyStore::current();
    QSettings settings("Filewright", "Filewright");
    if (settings.contains(kKeyName)) {
        QString plain = settings.value(kKeyName).toString();
        // The plain entry is removed only after the store has confirmed the write; otherwise the
        // key stays in the settings and is offered from there again.
        if (store.available() && store.write(kKeyName, plain))
            settings.remove(kKeyName);
        return plain;
    }
    QString stored;
    if (store.read(kKeyName, &stored))
        return stored;
    return QString(32, '0');
}

// The text of the last key entered at the prompt, so that the key is
// remembered in the letter case it was typed in.
QString& lastTyped()
{
    static QString text;
    return text;
}
} // namespace

void rememberKey(const uint32_t key[4])
{
    QString text = lastTyped();
    uint32_t typed[4];
    // The typed text is used only if it stands for this very key, since the key may have come from
    // elsewhere. Otherwise the text is rebuilt, eight digits a word: 0x1AB becomes "000001AB".
    if (!parseKeyText(text, typed) || !std::equal(typed, typed + 4, key)) {
        text.clear();
        for (int i = 0; i < 4; ++i)
            text += QString("%1").arg(key[i], 8, 16, QChar('0')).toUpper();
    }
    lastTyped().clear();
    KeyStore& store = KeyStore::current();
    if (store.available())
        store.write(kKeyName, text);
}

bool parseKeyText(const QString& text, uint32_t key[4])
{
    if (text.size() != 32)
        return false;
    uint32_t words[4] = { 0, 0, 0, 0 };
    for (int i = 0; i < 32; ++i) {
        const QChar c = text.at(i);
        uint32_t digit;
        if (c >= '0' && c <= '9')
            digit = c.unicode() - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c.unicode() - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c.unicode() - 'A' + 10;
        else
            return false;
        // Eight digits go into each word, the first ending up highest: "0000001a" gives 0x1A.
        words[i / 8] = (words[i / 8] << 4) | digit;
    }
    // Copied only after all digits have passed, so a bad one leaves the caller's key untouched.
    for (int i = 0; i < 4; ++i)
        key[i] = words[i];
    return true;
}

bool promptKey(QWidget* parent, uint32_t key[4])
{
    UserDialogs& dialogs = UserDialogs::current();
    QString text = rememberedKey();
    for (;;) {
        bool ok = false;
        text = dialogs.getText(parent, tr("Enter NTD Key"),
            tr("Enter your MOUL/MQO Encryption key"), QLineEdit::Password, text, &ok);
        if (!ok)
            return false;
        if (parseKeyText(text, key)) {
            lastTyped() = text;
            return true;
        }
        dialogs.message(QMessageBox::Warning, parent, tr("Invalid Key"),
            tr("You have entered an invalid encryption key.\n"
               "Encryption keys should be 32 hex digits, with no\n"
               "spaces or dashes"));
    }
}
