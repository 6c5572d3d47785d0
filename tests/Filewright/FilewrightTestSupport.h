#ifndef FILEWRIGHT_TESTS_SUPPORT_H
#define FILEWRIGHT_TESTS_SUPPORT_H

#include "UserDialogs.h"
#include "documents/KeyStore.h"

#include <QDialog>
#include <QMap>
#include <QQueue>
#include <QTemporaryDir>

#include <functional>

/// Answers Filewright's dialogs from queues and records what was shown or
/// started. An empty queue answers Cancel (questions), a cancelled text
/// dialog, or an empty file name.
class ScriptedDialogs : public UserDialogs {
public:
    struct Shown {
        QMessageBox::Icon icon;
        QString title;
        QString text;
    };
    struct Started {
        QString program;
        QStringList arguments;
    };

    ScriptedDialogs() { install(this); }
    ~ScriptedDialogs() override { install(nullptr); }

    void message(
        QMessageBox::Icon icon, QWidget*, const QString& title, const QString& text) override
    {
        messages.append({ icon, title, text });
    }
    QMessageBox::StandardButton question(
        QWidget*, const QString& title, const QString& text, QMessageBox::StandardButtons) override
    {
        questions.append(title + "|" + text);
        return answers.isEmpty() ? QMessageBox::Cancel : answers.dequeue();
    }
    QString getText(QWidget*, const QString&, const QString&, QLineEdit::EchoMode mode,
        const QString& text, bool* ok) override
    {
        offeredTexts.append(text);
        echoModes.append(mode);
        *ok = !texts.isEmpty();
        return texts.isEmpty() ? QString() : texts.dequeue();
    }
    QStringList getOpenFileNames(
        QWidget*, const QString&, const QString& dir, const QString&) override
    {
        openStarts.append(dir);
        return openNames;
    }
    QString getSaveFileName(QWidget*, const QString&, const QString& dir, const QString& filter,
        QString* selectedFilter) override
    {
        saveStarts.append(dir);
        saveFilters.append(filter);
        saveSelected.append(selectedFilter ? *selectedFilter : QString());
        return saveNames.isEmpty() ? QString() : saveNames.dequeue();
    }
    QString getExistingDirectory(QWidget*, const QString&, const QString& dir) override
    {
        folderStarts.append(dir);
        return folderNames.isEmpty() ? QString() : folderNames.dequeue();
    }
    QString getOpenFileName(
        QWidget*, const QString& caption, const QString& dir, const QString& filter) override
    {
        openCalls.append(caption + "|" + dir + "|" + filter);
        return openName.isEmpty() ? QString() : openName.dequeue();
    }
    QFont getFont(const QFont& initial, QWidget*, const QString&) override
    {
        return fonts.isEmpty() ? initial : fonts.dequeue();
    }
    /// Filewright's own dialogs: handed to `onDialog`, which may fill them
    /// in and answers the result; without one every dialog is rejected.
    int exec(QDialog* dialog) override
    {
        dialogs.append(dialog->windowTitle());
        return onDialog ? onDialog(dialog) : int(QDialog::Rejected);
    }
    bool startDetached(const QString& program, const QStringList& arguments) override
    {
        started.append({ program, arguments });
        return true;
    }

    QList<Shown> messages;
    QStringList questions;
    QQueue<QMessageBox::StandardButton> answers;
    QStringList offeredTexts;
    QList<QLineEdit::EchoMode> echoModes;
    QQueue<QString> texts;
    QStringList openNames;
    QStringList openStarts;
    QStringList saveStarts, saveFilters, saveSelected;
    QQueue<QString> saveNames;
    QStringList folderStarts;
    QQueue<QString> folderNames;
    QList<Started> started;
    QQueue<QString> openName;
    QStringList openCalls;
    QQueue<QFont> fonts;
    QStringList dialogs;
    std::function<int(QDialog*)> onDialog;
};

/// A secret store in memory; `running` false behaves as a desktop without
/// a secret service.
class MemoryKeyStore : public KeyStore {
public:
    MemoryKeyStore() { install(this); }
    ~MemoryKeyStore() override { install(nullptr); }

    bool available() override { return running; }
    bool read(const QString& name, QString* value) override
    {
        if (!running || !entries.contains(name))
            return false;
        *value = entries.value(name);
        return true;
    }
    bool write(const QString& name, const QString& value) override
    {
        if (!running)
            return false;
        entries[name] = value;
        return true;
    }

    bool running = true;
    QMap<QString, QString> entries;
};

/// Points every QSettings of the process at a fresh temporary folder, so
/// tests never read or write the user's settings. Call before any QSettings
/// is made.
void useTemporarySettings(const QTemporaryDir& dir);
/// Removes every key of Filewright's settings.
void clearFilewrightSettings();

/// Bytes of a file, or of nothing when it cannot be read.
QByteArray readBytes(const QString& path);
void writeBytes(const QString& path, const QByteArray& bytes);

#endif
