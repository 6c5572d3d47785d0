/*
 * Holds the games twice, as records in fGames and as rows of the tree, and keeps both in the same
 * order, so that row n shows record n. The constructor fills both from the settings, and adding,
 * editing and removing change both together. Saving reads fGames alone, so a change made only to a
 * row would be lost.
 */
#include "GameListDialog.h"

#include "GameConfigDialog.h"
#include "UserDialogs.h"

#include <QGridLayout>
#include <QPushButton>
#include <QSettings>
#include <QTreeWidget>

GameListDialog::GameListDialog(QWidget* parent)
    : QDialog(parent)
{
    fTree = new QTreeWidget(this);
    fTree->setHeaderLabels(QStringList { tr("Game Name"), tr("Game Type"), tr("Location") });
    fTree->setRootIsDecorated(false);

    QSettings settings("Filewright", "Filewright");
    settings.beginGroup("Games");
    // Each key is a game's title, and its value is a list of the folder and the type number as
    // text, the same layout that onSave() writes.
    for (const QString& key : settings.childKeys()) {
        // A value of fewer than two strings gets an empty path or type 0.
        const QStringList value = settings.value(key).toStringList();
        GameRecord game;
        game.name = key;
        game.path = value.value(0);
        game.type = value.value(1).toInt();
        fGames.append(game);
        showRecord(new QTreeWidgetItem(fTree), game);
    }
    settings.endGroup();

    auto* add = new QPushButton(tr("&Add..."), this);
    auto* remove = new QPushButton(tr("&Remove"), this);
    auto* close = new QPushButton(tr("&Close"), this);
    close->setDefault(true);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setVerticalSpacing(8);
    layout->setHorizontalSpacing(4);
    layout->addWidget(fTree, 0, 0, 1, 3);
    layout->addWidget(add, 1, 0);
    layout->addWidget(remove, 1, 1);
    layout->addWidget(close, 1, 2);

    connect(add, &QPushButton::clicked, this, &GameListDialog::onAddGame);
    connect(remove, &QPushButton::clicked, this, &GameListDialog::onDelGame);
    connect(close, &QPushButton::clicked, this, &GameListDialog::onSave);
    connect(fTree, &QTreeWidget::itemActivated, this, &GameListDialog::onEditGame);

    fTree->resizeColumnToContents(2);
    fTree->resizeColumnToContents(1);
    fTree->resizeColumnToContents(0);
    setWindowTitle(tr("Edit Games"));
}

// Loading, adding and editing all draw their row here, which keeps the three columns alike. The
// type number itself is not stored in the row, only its name and icon.
void GameListDialog::showRecord(QTreeWidgetItem* row, const GameRecord& game)
{
    row->setText(0, game.name);
    row->setText(1, gameTypeName(game.type));
    row->setIcon(1, gameTypeIcon(game.type));
    row->setText(2, game.path);
}

void GameListDialog::onAddGame()
{
    // A default record opens the form with empty fields and type 0, shown as "Unknown".
    GameConfigDialog dialog(GameRecord(), this);
    if (UserDialogs::current().exec(&dialog) != QDialog::Accepted)
        return;
    GameRecord game;
    game.name = dialog.title();
    game.path = dialog.location();
    game.type = dialog.gameType();
    fGames.append(game);
    showRecord(new QTreeWidgetItem(fTree), game);
}

void GameListDialog::onEditGame(QTreeWidgetItem* item, int)
{
    if (fTree->selectedItems().isEmpty() || !item)
        return;
    // The row's position finds its record. This holds only while the tree keeps insertion order,
    // so sorting the rows would break it.
    const int index = fTree->indexOfTopLevelItem(item);
    if (index < 0 || index >= fGames.size())
        return;
    GameConfigDialog dialog(fGames.at(index), this);
    if (UserDialogs::current().exec(&dialog) != QDialog::Accepted)
        return;
    // The record is overwritten in its own slot and the same row is redrawn, so later positions
    // still match.
    GameRecord& game = fGames[index];
    game.name = dialog.title();
    game.path = dialog.location();
    game.type = dialog.gameType();
    showRecord(item, game);
}

void GameListDialog::onDelGame()
{
    const QList<QTreeWidgetItem*> selected = fTree->selectedItems();
    if (selected.isEmpty())
        return;
    QTreeWidgetItem* row = selected.first();
    const auto answer = UserDialogs::current().question(this, tr("Remove Game?"),
        tr("Are you sure you want to remove game %1 from the list?").arg(row->text(0)),
        QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    // The position must be read before the row is deleted. Deleting a QTreeWidgetItem also takes
    // it out of its tree, so the rows below move up just as the records do.
    const int index = fTree->indexOfTopLevelItem(row);
    if (index >= 0 && index < fGames.size())
        fGames.removeAt(index);
    delete row;
}

void GameListDialog::onSave()
{
    QSettings settings("Filewright", "Filewright");
    settings.beginGroup("Games");
    // The old keys go first; otherwise a removed game, or the former title of a renamed one, would
    // come back at the next load.
    for (const QString& key : settings.childKeys())
        settings.remove(key);
    for (const GameRecord& game : fGames)
        settings.setValue(game.name, QStringList { game.path, QString("%1").arg(game.type) });
    settings.endGroup();
    accept();
}
