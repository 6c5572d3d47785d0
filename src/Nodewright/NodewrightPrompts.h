#ifndef NODEWRIGHT_NODEWRIGHTPROMPTS_H
#define NODEWRIGHT_NODEWRIGHTPROMPTS_H

#include <QString>

#include <cstdint>

class QMenu;
class QPoint;
class QWidget;

/// Every modal question and message box Nodewright shows goes through this
/// class, so tests can answer them without a user. The standard prompts
/// show Qt's dialogs.
class NodewrightPrompts {
public:
    enum SaveAnswer { Save, Discard, Cancel };

    virtual ~NodewrightPrompts();

    /// A critical message box with an OK button.
    virtual void critical(QWidget* parent, const QString& title, const QString& text);
    /// An information box with an OK button.
    virtual void information(QWidget* parent, const QString& title, const QString& text);
    /// Asks for a node ID (0 to 4294967295, starting at 0); false when the
    /// user cancels.
    virtual bool askNodeId(
        QWidget* parent, const QString& title, const QString& label, uint32_t& id);
    /// Asks for a game folder, starting at `start`; empty when cancelled.
    virtual QString askGameFolder(QWidget* parent, const QString& start);
    /// Asks for a file to write (a save dialog starting at `path`); empty
    /// when cancelled.
    virtual QString askSaveFileName(
        QWidget* parent, const QString& caption, const QString& path, const QString& filter);
    /// Asks for an existing file to read (an open dialog starting at
    /// `start`); empty when cancelled.
    virtual QString askOpenFileName(
        QWidget* parent, const QString& caption, const QString& start, const QString& filter);
    /// Asks whether to save changes before they would be lost: Save,
    /// Discard or Cancel.
    virtual SaveAnswer askSaveChanges(QWidget* parent, const QString& text);
    /// Shows a context menu at a global position and returns when it closes.
    virtual void showMenu(QMenu* menu, const QPoint& globalPos);

    /// The prompts in use; never null.
    static NodewrightPrompts* current();
    /// Installs other prompts (not taken over); null restores the standard ones.
    static void install(NodewrightPrompts* prompts);
};

#endif
