/*
 * Maps a game type number to the name and icon that the dialogs show, with a fallback for numbers
 * outside the known types.
 */
#include "GameRecord.h"

#include <QCoreApplication>

// These are free functions without a tr() of their own, so the translation context is named in
// each call. kGameUnknown has no case and takes the default.
QString gameTypeName(int type)
{
    switch (type) {
    case kGameUru:
        return QCoreApplication::translate("QApplication", "UU, Alcugs, Uru CC");
    case kGameMOUL:
        return QCoreApplication::translate("QApplication", "Uru Live");
    case kGameMyst5:
        return QCoreApplication::translate("QApplication", "Myst 5");
    case kGameCrowthistle:
        return QCoreApplication::translate("QApplication", "Crowthistle");
    case kGameHexIsle:
        return QCoreApplication::translate("QApplication", "Hex Isle");
    case kGameMQO:
        return QCoreApplication::translate("QApplication", "Magiquest Online");
    default:
        return QCoreApplication::translate("QApplication", "Unknown");
    }
}

QIcon gameTypeIcon(int type)
{
    switch (type) {
    // Both Uru types share one icon, so only their names tell them apart.
    case kGameUru:
    case kGameMOUL:
        return QIcon(":/img/gm_URU.png");
    case kGameMyst5:
        return QIcon(":/img/gm_EOA.png");
    case kGameCrowthistle:
        return QIcon(":/img/gm_CT.png");
    case kGameHexIsle:
        return QIcon(":/img/gm_HI.png");
    case kGameMQO:
        return QIcon(":/img/gm_MQO.png");
    default:
        return QIcon();
    }
}
