/*
 * Forwards each request to the matching Qt dialog or to QProcess. Callers reach these methods
 * through current(), which picks the installed object or a built-in standard one, so a subclass
 * can replace single methods and inherit the rest. The dialogs are modal: a call returns only when
 * the user has answered.
 */
#include "UserDialogs.h"

#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QProcess>

namespace {
// Not owned, so an installed object must stay alive until install() is called with null or another
// object.
UserDialogs* gInstalled = nullptr;
}

void UserDialogs::message(
    QMessageBox::Icon icon, QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.exec();
}

QMessageBox::StandardButton UserDialogs::question(QWidget* parent, const QString& title,
    const QString& text, QMessageBox::StandardButtons buttons)
{
    return QMessageBox::question(parent, title, text, buttons, QMessageBox::NoButton);
}

QString UserDialogs::getText(QWidget* parent, const QString& title, const QString& label,
    QLineEdit::EchoMode mode, const QString& text, bool* ok)
{
    return QInputDialog::getText(parent, title, label, mode, text, ok);
}

QStringList UserDialogs::getOpenFileNames(
    QWidget* parent, const QString& caption, const QString& dir, const QString& filter)
{
    return QFileDialog::getOpenFileNames(parent, caption, dir, filter);
}

QString UserDialogs::getSaveFileName(QWidget* parent, const QString& caption, const QString& dir,
    const QString& filter, QString* selectedFilter)
{
    return QFileDialog::getSaveFileName(parent, caption, dir, filter, selectedFilter);
}

QString UserDialogs::getOpenFileName(
    QWidget* parent, const QString& caption, const QString& dir, const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QString UserDialogs::getExistingDirectory(
    QWidget* parent, const QString& caption, const QString& dir)
{
    return QFileDialog::getExistingDirectory(parent, caption, dir, QFileDialog::ShowDirsOnly);
}

QFont UserDialogs::getFont(const QFont& initial, QWidget* parent, const QString& caption)
{
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, initial, parent, caption);
    // A cancelled dialog and an unchanged choice look the same to the caller, who can apply the
    // result without a test.
    return ok ? font : initial;
}

int UserDialogs::exec(QDialog* dialog)
{
    return dialog->exec();
}

bool UserDialogs::startDetached(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

UserDialogs& UserDialogs::current()
{
    // Created on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static UserDialogs standard;
    return gInstalled ? *gInstalled : standard;
}

void UserDialogs::install(UserDialogs* dialogs)
{
    gInstalled = dialogs;
}
