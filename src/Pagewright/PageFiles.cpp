/*
 * Turns the names implied by an age or a page header into files that exist in a folder, and reads
 * headers to learn which location a file holds. agePages and companion build names and resolve
 * them through findNoCase; ageFiles and locationsOf start from files and leave out what cannot be
 * read. Nothing is cached, so an answer reflects the folder at the time of the call.
 */
#include "PageFiles.h"

#include "ResManager/plAgeInfo.h"
#include "ResManager/plPageInfo.h"
#include "Stream/hsFileStream.h"
#include "StringConvert.h"

#include <QDir>
#include <QFileInfo>

QString PageFiles::findNoCase(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    if (QFileInfo::exists(dir.filePath(name)))
        return QDir::toNativeSeparators(QFileInfo(dir.filePath(name)).absoluteFilePath());
    // Sorting by name makes the choice repeatable when several entries differ only in case.
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return QDir::toNativeSeparators(QFileInfo(dir.filePath(entry)).absoluteFilePath());
    }
    return QString();
}

QStringList PageFiles::agePages(const plAgeInfo& age, const QString& folder)
{
    // Path of the Shell names carry "_District", Myst V names do not.
    const PlasmaVer namings[] = { PlasmaVer::PotS, PlasmaVer::EoA };
    QStringList files;
    // Two namings can lead to one file, so a file already listed is skipped and the list keeps the
    // order of first finding.
    auto add = [&](const plString& name) {
        const QString file = findNoCase(folder, toQString(name));
        if (!file.isEmpty() && !files.contains(file))
            files << file;
    };
    for (PlasmaVer naming : namings) {
        for (size_t i = 0; i < age.getNumPages(); ++i)
            add(age.getPageFilename(i, naming));
        for (size_t i = 0; i < age.getNumCommonPages(naming); ++i)
            add(age.getCommonPageFilename(i, naming));
    }
    return files;
}

bool PageFiles::readHeader(const QString& file, plPageInfo& page)
{
    try {
        hsFileStream stream;
        if (!stream.open(toPlString(file), fmRead))
            return false;
        // A header that fails to parse throws; the catch turns that into the same answer as a file
        // that does not open.
        page.read(&stream);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

QStringList PageFiles::ageFiles(const QString& path)
{
    try {
        plAgeInfo age;
        age.readFromFile(toPlString(path));
        return agePages(age, QFileInfo(path).absolutePath());
    } catch (const std::exception&) {
        return QStringList();
    }
}

QString PageFiles::companion(const QString& pagePath, const plPageInfo& page, const char* suffix)
{
    QString name = toQString(page.getAge());
    if (PlasmaVer::IsDistrictFamily(page.getVer()))
        name += QStringLiteral("_District");
    return findNoCase(QFileInfo(pagePath).absolutePath(), name + QLatin1String(suffix));
}

std::vector<plLocation> PageFiles::locationsOf(const QStringList& files)
{
    std::vector<plLocation> locations;
    for (const QString& file : files) {
        plPageInfo page;
        if (readHeader(file, page))
            locations.push_back(page.getLocation());
    }
    return locations;
}
