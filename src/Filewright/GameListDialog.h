#ifndef FILEWRIGHT_GAMELISTDIALOG_H
#define FILEWRIGHT_GAMELISTDIALOG_H

#include "GameRecord.h"

#include <QDialog>
#include <QList>

class QTreeWidget;
class QTreeWidgetItem;

/// "Edit Games": adds, edits and removes the configured games. Edits stay
/// in the dialog until "&Close" writes the whole settings group "Games"
/// anew; closing the window in any other way writes nothing.
class GameListDialog : public QDialog {
    Q_OBJECT

public:
    explicit GameListDialog(QWidget* parent);

    QTreeWidget* tree() const { return fTree; }
    const QList<GameRecord>& games() const { return fGames; }

private slots:
    void onSave();
    void onAddGame();
    void onDelGame();
    void onEditGame(QTreeWidgetItem* item, int column);

private:
    void showRecord(QTreeWidgetItem* row, const GameRecord& game);

    QList<GameRecord> fGames;
    QTreeWidget* fTree;
};

#endif
