/*
 * Supplies the one shared table of engine versions, pairing each version with its New Page name
 * and its Save As filter. The vector's order is the order callers see, and the entry with an empty
 * filter is Universal.
 */
#include "EngineVersions.h"

#include <QCoreApplication>

const std::vector<EngineVersion>& engineVersions()
{
    // Built on the first call and then kept, so the texts are translated just once: a translator
    // has to be installed before that call to affect them.
    static const std::vector<EngineVersion> versions = {
        { PlasmaVer::Prime, QCoreApplication::translate("PagewrightMain", "UU / Prime"),
            QCoreApplication::translate("PagewrightMain", "Uru Prime/UU Pages (*.prp)") },
        { PlasmaVer::PotS, QCoreApplication::translate("PagewrightMain", "Uru CC / PotS / Alcugs"),
            QCoreApplication::translate("PagewrightMain", "Path of the Shell Pages (*.prp)") },
        { PlasmaVer::MOUL, QCoreApplication::translate("PagewrightMain", "Uru Live / MQO"),
            QCoreApplication::translate("PagewrightMain", "MOUL Pages (*.prp)") },
        { PlasmaVer::EoA, QCoreApplication::translate("PagewrightMain", "Myst 5 / Crowthistle"),
            QCoreApplication::translate("PagewrightMain", "Myst 5 Pages (*.prp)") },
        { PlasmaVer::HexIsle, QCoreApplication::translate("PagewrightMain", "Hex Isle"),
            QCoreApplication::translate("PagewrightMain", "Hex Isle Pages (*.prp)") },
        { PlasmaVer::Universal,
            QCoreApplication::translate("PagewrightMain", "Universal (unsupported)"), QString() },
    };
    return versions;
}
