/*
 * Sends each static Prompts call to whichever handler s_handler points at, which at start is the
 * file's own QtPrompts object. The four message-box calls share one handler method and differ only
 * in the icon they pass, so a handler tells a warning from a question by that icon. Saving takes a
 * longer path: QtPrompts has makeSaveDialog build and configure the dialog, then runs it and reads
 * the answer back. All callers share the one handler pointer, and no lock guards it.
 */
#include "Prompts.h"

#include <QDialog>
#include <QFileDialog>
#include <QMenu>
#include <QRegularExpression>

#include <memory>

namespace {

/// The real dialogs.
class QtPrompts : public Prompts::Handler {
public:
    QMessageBox::StandardButton message(QMessageBox::Icon icon, QWidget* parent,
        const QString& title, const QString& text, QMessageBox::StandardButtons buttons) override
    {
        switch (icon) {
        case QMessageBox::Warning:
            return QMessageBox::warning(parent, title, text, buttons);
        case QMessageBox::Critical:
            return QMessageBox::critical(parent, title, text, buttons);
        case QMessageBox::Question:
            return QMessageBox::question(parent, title, text, buttons, QMessageBox::NoButton);
        // Information lands here, and so would an icon without a case of its own, such as NoIcon.
        default:
            return QMessageBox::information(parent, title, text, buttons);
        }
    }

    QStringList openFileNames(QWidget* parent, const QString& caption, const QString& folder,
        const QString& filter) override
    {
        return QFileDialog::getOpenFileNames(parent, caption, folder, filter);
    }

    QString saveFileName(QWidget* parent, const QString& caption, const QString& path,
        const QString& filter, QString* selectedFilter) override
    {
        // The unique_ptr deletes the dialog on both return paths; otherwise a dialog with a parent
        // would stay alive until that parent is destroyed.
        std::unique_ptr<QFileDialog> dialog(
            Prompts::makeSaveDialog(parent, caption, path, filter, selectedFilter));
        if (dialog->exec() != QDialog::Accepted)
            return QString();
        // Written back only after acceptance, so a cancelled dialog leaves the caller's filter as
        // it was.
        if (selectedFilter)
            *selectedFilter = dialog->selectedNameFilter();
        // value(0) gives an empty string for an empty list, where indexing would be out of range.
        return dialog->selectedFiles().value(0);
    }

    int exec(QDialog* dialog) override { return dialog->exec(); }

    QAction* execMenu(QMenu* menu, const QPoint& globalPos) override
    {
        return menu->exec(globalPos);
    }
};

QtPrompts s_qtPrompts;
// Not owned: an installed handler must stay alive until another one replaces it.
Prompts::Handler* s_handler = &s_qtPrompts;

} // namespace

QString Prompts::defaultSuffix(const QString& nameFilter)
{
    // Matches the first "*." followed by letters or digits: "Images (*.png *.jpg)" gives "png".
    // "All files (*)" has no match, so the capture is empty and no suffix is added.
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([A-Za-z0-9]+)"));
    return pattern.match(nameFilter).captured(1);
}

QFileDialog* Prompts::makeSaveDialog(QWidget* parent, const QString& caption, const QString& path,
    const QString& filter, const QString* selectedFilter)
{
    auto* dialog = new QFileDialog(parent, caption, path, filter);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    if (selectedFilter && !selectedFilter->isEmpty())
        dialog->selectNameFilter(*selectedFilter);
    // A name typed without an extension gets the chosen filter's, as the
    // Windows dialog gives it: a page saved as "Foo" could not be opened.
    dialog->setDefaultSuffix(defaultSuffix(dialog->selectedNameFilter()));
    // Keeps the suffix in step when the user switches filters: after a change from "*.prp" to
    // "*.age", a typed "Foo" becomes "Foo.age". The dialog is also the connection's context, so
    // the captured pointer is not used after its destruction.
    QObject::connect(dialog, &QFileDialog::filterSelected, dialog,
        [dialog](const QString& chosen) { dialog->setDefaultSuffix(defaultSuffix(chosen)); });
    return dialog;
}

Prompts::Handler* Prompts::setHandler(Handler* handler)
{
    Handler* previous = s_handler;
    s_handler = handler ? handler : &s_qtPrompts;
    // The built-in handler is reported as null, so a caller can pass the result straight back to
    // setHandler to restore what was there before.
    return previous == &s_qtPrompts ? nullptr : previous;
}

QMessageBox::StandardButton Prompts::warning(QWidget* parent, const QString& title,
    const QString& text, QMessageBox::StandardButtons buttons)
{
    return s_handler->message(QMessageBox::Warning, parent, title, text, buttons);
}

QMessageBox::StandardButton Prompts::critical(QWidget* parent, const QString& title,
    const QString& text, QMessageBox::StandardButtons buttons)
{
    return s_handler->message(QMessageBox::Critical, parent, title, text, buttons);
}

QMessageBox::StandardButton Prompts::information(QWidget* parent, const QString& title,
    const QString& text, QMessageBox::StandardButtons buttons)
{
    return s_handler->message(QMessageBox::Information, parent, title, text, buttons);
}

QMessageBox::StandardButton Prompts::question(QWidget* parent, const QString& title,
    const QString& text, QMessageBox::StandardButtons buttons)
{
    return s_handler->message(QMessageBox::Question, parent, title, text, buttons);
}

QStringList Prompts::getOpenFileNames(
    QWidget* parent, const QString& caption, const QString& folder, const QString& filter)
{
    return s_handler->openFileNames(parent, caption, folder, filter);
}

QString Prompts::getSaveFileName(QWidget* parent, const QString& caption, const QString& path,
    const QString& filter, QString* selectedFilter)
{
    return s_handler->saveFileName(parent, caption, path, filter, selectedFilter);
}

int Prompts::exec(QDialog* dialog)
{
    return s_handler->exec(dialog);
}

QAction* Prompts::execMenu(QMenu* menu, const QPoint& globalPos)
{
    return s_handler->execMenu(menu, globalPos);
}
