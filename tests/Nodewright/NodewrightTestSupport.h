#ifndef NW_TESTS_NODEWRIGHTTESTSUPPORT_H
#define NW_TESTS_NODEWRIGHTTESTSUPPORT_H

#include "NodewrightPrompts.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class QAction;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

/// Answers Nodewright's dialogs in tests and records every message shown.
class RecordingPrompts : public NodewrightPrompts {
public:
    RecordingPrompts() { install(this); }
    ~RecordingPrompts() override { install(nullptr); }

    void critical(QWidget*, const QString& title, const QString& text) override
    {
        criticals.append(title + "|" + text);
    }
    void information(QWidget*, const QString& title, const QString& text) override
    {
        informations.append(title + "|" + text);
    }
    bool askNodeId(QWidget*, const QString& title, const QString& label, uint32_t& id) override
    {
        asked.append(title + "|" + label);
        if (nodeIds.isEmpty())
            return false;
        id = nodeIds.takeFirst();
        return true;
    }
    QString askGameFolder(QWidget*, const QString&) override { return gameFolder; }
    QString askSaveFileName(
        QWidget*, const QString& caption, const QString& path, const QString& filter) override
    {
        fileDialogs.append(caption + "|" + path + "|" + filter);
        return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
    }
    QString askOpenFileName(
        QWidget*, const QString& caption, const QString& start, const QString& filter) override
    {
        fileDialogs.append(caption + "|" + start + "|" + filter);
        return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
    }
    SaveAnswer askSaveChanges(QWidget*, const QString& text) override
    {
        saveQuestions.append(text);
        return saveAnswers.isEmpty() ? Discard : saveAnswers.takeFirst();
    }
    void showMenu(QMenu* menu, const QPoint&) override
    {
        if (onMenu)
            onMenu(menu);
    }

    QStringList criticals;
    QStringList informations;
    QStringList asked;
    QList<uint32_t> nodeIds;
    QString gameFolder;
    /// File dialogs asked ("caption|start|filter") and the files chosen in
    /// them, in order (none left: cancelled).
    QStringList fileDialogs;
    QStringList fileNames;
    std::function<void(QMenu*)> onMenu;
    /// Questions about unsaved changes and the answers given (none left:
    /// Discard).
    QStringList saveQuestions;
    QList<SaveAnswer> saveAnswers;
};

/// Every item of a tree whose node ID (role 256) is `id`, in tree order.
QList<QTreeWidgetItem*> itemsOfNode(QTreeWidget* tree, uint32_t id);
/// The first such item, or null.
QTreeWidgetItem* itemOfNode(QTreeWidget* tree, uint32_t id);
/// The node IDs of an item's children, in order.
QList<uint32_t> childNodeIds(QTreeWidgetItem* item);
/// Keeps the window settings of tests away from the user's own.
void useTemporarySettings(const QString& folder);

#endif
