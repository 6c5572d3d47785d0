#ifndef PAGEWRIGHT_PROMPTS_H
#define PAGEWRIGHT_PROMPTS_H

#include <QMessageBox>
#include <QStringList>

class QAction;
class QDialog;
class QFileDialog;
class QMenu;
class QPoint;

/// Every modal question the editor asks goes through here: message boxes,
/// file dialogs and the exec() of its own dialogs. By default each call shows
/// the real Qt dialog; a test installs a handler that answers instead, so no
/// test waits for a window to be clicked.
class Prompts {
public:
    class Handler {
    public:
        virtual ~Handler() = default;
        virtual QMessageBox::StandardButton message(QMessageBox::Icon icon, QWidget* parent,
            const QString& title, const QString& text, QMessageBox::StandardButtons buttons)
            = 0;
        virtual QStringList openFileNames(
            QWidget* parent, const QString& caption, const QString& folder, const QString& filter)
            = 0;
        virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& path,
            const QString& filter, QString* selectedFilter)
            = 0;
        /// Runs a dialog modally and returns its result (QDialog::Accepted...).
        virtual int exec(QDialog* dialog) = 0;
        /// Pops a menu up at a global position; returns the chosen action.
        virtual QAction* execMenu(QMenu* menu, const QPoint& globalPos) = 0;
    };

    /// Installs a handler (null restores the real dialogs); returns the previous one.
    static Handler* setHandler(Handler* handler);

    static QMessageBox::StandardButton warning(QWidget* parent, const QString& title,
        const QString& text, QMessageBox::StandardButtons buttons = QMessageBox::Ok);
    static QMessageBox::StandardButton critical(QWidget* parent, const QString& title,
        const QString& text, QMessageBox::StandardButtons buttons = QMessageBox::Ok);
    static QMessageBox::StandardButton information(QWidget* parent, const QString& title,
        const QString& text, QMessageBox::StandardButtons buttons = QMessageBox::Ok);
    static QMessageBox::StandardButton question(QWidget* parent, const QString& title,
        const QString& text, QMessageBox::StandardButtons buttons);

    static QStringList getOpenFileNames(
        QWidget* parent, const QString& caption, const QString& folder, const QString& filter);
    static QString getSaveFileName(QWidget* parent, const QString& caption, const QString& path,
        const QString& filter, QString* selectedFilter = nullptr);
    static int exec(QDialog* dialog);
    static QAction* execMenu(QMenu* menu, const QPoint& globalPos);

    /// The save dialog that getSaveFileName runs: it gives a name typed
    /// without an extension the first one of the chosen filter.
    static QFileDialog* makeSaveDialog(QWidget* parent, const QString& caption,
        const QString& path, const QString& filter, const QString* selectedFilter);
    /// The first extension of a name filter ("prp" of "Pages (*.prp)"), or
    /// an empty string.
    static QString defaultSuffix(const QString& nameFilter);
};

#endif
