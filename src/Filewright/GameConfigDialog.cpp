/*
 * Builds a small form from a GameRecord and gives the edited values back through getters that read
 * the widgets directly, so the record passed in is never changed. Ok goes through the accept()
 * override, which can refuse to close; Cancel goes straight to QDialog::reject. The browse button
 * only fills the location field, which can also be typed with folder completion.
 */
#include "GameConfigDialog.h"

#include "UserDialogs.h"

#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

GameConfigDialog::GameConfigDialog(const GameRecord& game, QWidget* parent)
    : QDialog(parent)
{
    // Completion of the location lists folders only.
    auto* folders = new QFileSystemModel(this);
    folders->setNameFilters(QStringList("*"));
    folders->setFilter(QDir::Dirs | QDir::Drives | QDir::NoDotAndDotDot);
    folders->setRootPath(QString());

    fTitle = new QLineEdit(game.name, this);
    fType = new QComboBox(this);
    // Rows are added in GameType order from 0, so a row's index is its type number; gameType()
    // relies on this.
    for (int i = 0; i <= kGameMQO; ++i)
        fType->addItem(gameTypeIcon(i), gameTypeName(i));
    // A type outside 0 to kGameMQO, such as 9, selects no row, and gameType() then returns -1.
    fType->setCurrentIndex(game.type >= 0 && game.type <= kGameMQO ? game.type : -1);
    fLocation = new QLineEdit(game.path, this);
    fLocation->setCompleter(new QCompleter(folders, this));
    auto* browse = new QToolButton(this);
    browse->setText("...");

    auto* buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttons->setCenterButtons(true);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(new QLabel(tr("Game Title: "), this), 0, 0);
    layout->addWidget(fTitle, 0, 1, 1, 2);
    layout->addWidget(new QLabel(tr("Game Type: "), this), 1, 0);
    layout->addWidget(fType, 1, 1, 1, 2);
    layout->addWidget(new QLabel(tr("Location: "), this), 2, 0);
    layout->addWidget(fLocation, 2, 1);
    layout->addWidget(browse, 2, 2);
    layout->addWidget(buttons, 3, 0, 1, 3);

    connect(buttons, &QDialogButtonBox::accepted, this, &GameConfigDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(browse, &QToolButton::clicked, this, &GameConfigDialog::onBrowseLocation);
    setWindowTitle(tr("Game Properties"));
}

void GameConfigDialog::accept()
{
    const QString text = title();
    if (text.isEmpty() || text.contains('/') || text.contains('\\')) {
        UserDialogs::current().message(QMessageBox::Warning, this, tr("Invalid Title"),
            tr("Please give the game a title without '/' or '\\'."));
        // Returning without calling QDialog::accept() keeps the dialog open with everything typed
        // so far.
        return;
    }
    QDialog::accept();
}

QString GameConfigDialog::title() const
{
    return fTitle->text();
}

QString GameConfigDialog::location() const
{
    return fLocation->text();
}

int GameConfigDialog::gameType() const
{
    return fType->currentIndex();
}

void GameConfigDialog::onBrowseLocation()
{
    const QString folder = UserDialogs::current().getExistingDirectory(
        this, tr("Find Game Path"), fLocation->text());
    // An empty result leaves the location as it was.
    if (!folder.isEmpty())
        fLocation->setText(folder);
}
