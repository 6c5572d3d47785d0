#ifndef FILEWRIGHT_GAMECONFIGDIALOG_H
#define FILEWRIGHT_GAMECONFIGDIALOG_H

#include "GameRecord.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

/// "Game Properties": the title, type and folder of one configured game.
/// The caller reads the edited values back after the dialog was accepted;
/// the type is the combo's current index (a GameType, -1 when none).
class GameConfigDialog : public QDialog {
    Q_OBJECT

public:
    GameConfigDialog(const GameRecord& game, QWidget* parent);

    QString title() const;
    QString location() const;
    int gameType() const;

    QLineEdit* titleEdit() const { return fTitle; }
    QLineEdit* locationEdit() const { return fLocation; }
    QComboBox* typeCombo() const { return fType; }

public slots:
    /// Closes the dialog only with a title that the settings can keep as
    /// the game's key: not empty, and without '/' or '\\' (which the
    /// settings would take as groups, so the game would be lost).
    void accept() override;

private slots:
    void onBrowseLocation();

private:
    QLineEdit* fTitle;
    QLineEdit* fLocation;
    QComboBox* fType;
};

#endif
