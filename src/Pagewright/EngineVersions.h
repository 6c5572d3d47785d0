#ifndef PAGEWRIGHT_ENGINEVERSIONS_H
#define PAGEWRIGHT_ENGINEVERSIONS_H

#include "Util/PlasmaVer.h"

#include <QString>

#include <vector>

/// One engine version a page can be made or saved in: its entry in the New
/// Page list and its Save As filter (empty when it cannot be chosen there).
struct EngineVersion {
    PlasmaVer version;
    QString newPageName;
    QString saveFilter;
};

/// The versions in the order the dialogs offer them.
const std::vector<EngineVersion>& engineVersions();

#endif
