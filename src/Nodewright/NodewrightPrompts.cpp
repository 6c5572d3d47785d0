/*
 * Answers the program's questions and messages with Qt's stock modal dialogs, and keeps the one
 * pointer that decides which implementation callers get. Callers fetch the object through
 * `current` and call its virtual methods, so an object given to `install` takes over from the next
 * `current` call on.
 */
#include "NodewrightPrompts.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>

namespace {
NodewrightPrompts standardPrompts;
// Null selects `standardPrompts`. The pointer does not own its object, so an installed one must
// stay alive until `install` is called again with another object or null.
NodewrightPrompts* installedPrompts = nullptr;
}

NodewrightPrompts::~NodewrightPrompts() = default;

void NodewrightPrompts::critical(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox::critical(parent, title, text, QMessageBox::Ok);
}

void NodewrightPrompts::information(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox::information(parent, title, text, QMessageBox::Ok);
}

bool NodewrightPrompts::askNodeId(
    QWidget* parent, const QString& title, const QString& label, uint32_t& id)
{
    // Node IDs are unsigned 32-bit: an integer dialog stops at 2^31 - 1, so
    // the number mode without decimals takes the whole range.
    QInputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setInputMode(QInputDialog::DoubleInput);
    dialog.setDoubleDecimals(0);
    // The upper bound is 2^32 - 1. A double holds every integer up to 2^53 exactly, so no ID is
    // rounded on its way through the dialog.
    dialog.setDoubleRange(0, 4294967295.0);
    dialog.setDoubleValue(0);
    // On cancel `id` is left untouched.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    id = uint32_t(dialog.doubleValue());
    return true;
}

QString NodewrightPrompts::askGameFolder(QWidget* parent, const QString& start)
{
    return QFileDialog::getExistingDirectory(
        parent, QObject::tr("Select Game Folder"), start, QFileDialog::ShowDirsOnly);
}

QString NodewrightPrompts::askSaveFileName(
    QWidget* parent, const QString& caption, const QString& path, const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, caption, path, filter);
}

QString NodewrightPrompts::askOpenFileName(
    QWidget* parent, const QString& caption, const QString& start, const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, caption, start, filter);
}

NodewrightPrompts::SaveAnswer NodewrightPrompts::askSaveChanges(
    QWidget* parent, const QString& text)
{
    switch (QMessageBox::question(parent, QObject::tr("Unsaved Changes"), text,
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save)) {
    case QMessageBox::Save:
        return Save;
    case QMessageBox::Discard:
        return Discard;
    // Escape or closing the box also ends here, so an unclear answer never discards changes.
    default:
        return Cancel;
    }
}

void NodewrightPrompts::showMenu(QMenu* menu, const QPoint& globalPos)
{
    // The chosen action emits its own triggered signal, so the returned action is not needed.
    menu->exec(globalPos);
}

NodewrightPrompts* NodewrightPrompts::current()
{
    return installedPrompts ? installedPrompts : &standardPrompts;
}

void NodewrightPrompts::install(NodewrightPrompts* prompts)
{
    installedPrompts = prompts;
}
