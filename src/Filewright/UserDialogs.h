#ifndef FILEWRIGHT_USERDIALOGS_H
#define FILEWRIGHT_USERDIALOGS_H

#include <QFont>
#include <QLineEdit>
#include <QMessageBox>
#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

/// Every modal question, message and file dialog Filewright shows, and the
/// start of other programs, go through the installed UserDialogs. The default
/// shows Qt's standard dialogs and starts detached processes; tests install
/// their own to answer questions and record what was shown or started.
class UserDialogs {
public:
    virtual ~UserDialogs() = default;

    /// A message box with a single OK button.
    virtual void message(
        QMessageBox::Icon icon, QWidget* parent, const QString& title, const QString& text);
    /// A question with the given buttons and no default button; the answer.
    virtual QMessageBox::StandardButton question(QWidget* parent, const QString& title,
        const QString& text, QMessageBox::StandardButtons buttons);
    /// QInputDialog::getText; `ok` tells whether it was accepted.
    virtual QString getText(QWidget* parent, const QString& title, const QString& label,
        QLineEdit::EchoMode mode, const QString& text, bool* ok);
    virtual QStringList getOpenFileNames(
        QWidget* parent, const QString& caption, const QString& dir, const QString& filter);
    virtual QString getSaveFileName(QWidget* parent, const QString& caption, const QString& dir,
        const QString& filter, QString* selectedFilter);
    virtual QString getOpenFileName(
        QWidget* parent, const QString& caption, const QString& dir, const QString& filter);
    /// QFileDialog::getExistingDirectory showing folders only; empty when cancelled.
    virtual QString getExistingDirectory(
        QWidget* parent, const QString& caption, const QString& dir);
    /// QFontDialog::getFont; a cancelled dialog answers `initial`.
    virtual QFont getFont(const QFont& initial, QWidget* parent, const QString& caption);
    /// Runs one of Filewright's own dialogs modally; the QDialog result.
    virtual int exec(QDialog* dialog);
    /// Starts a program as a detached process; nothing is awaited.
    virtual bool startDetached(const QString& program, const QStringList& arguments);

    /// The dialogs in use (the standard ones unless a test installed others).
    static UserDialogs& current();
    /// Installs `dialogs` (not owned); null restores the standard ones.
    static void install(UserDialogs* dialogs);
};

#endif
