#ifndef FILEWRIGHT_GAMERECORD_H
#define FILEWRIGHT_GAMERECORD_H

#include <QIcon>
#include <QString>

/// The games Filewright knows (GameType), stored with each configured game.
enum GameType {
    kGameUnknown = 0,
    kGameUru = 1, ///< UU, Alcugs, Uru CC
    kGameMOUL = 2, ///< Uru Live
    kGameMyst5 = 3,
    kGameCrowthistle = 4,
    kGameHexIsle = 5,
    kGameMQO = 6, ///< Magiquest Online
};

/// One configured game: its type, its title (the key in the settings group
/// "Games") and its root folder.
struct GameRecord {
    int type = kGameUnknown;
    QString name;
    QString path;
};

/// The display name of a game type ("Unknown" for any other number).
QString gameTypeName(int type);
/// The icon of a game type (a null icon for any other number).
QIcon gameTypeIcon(int type);

#endif
