#ifndef PAGEWRIGHT_PAGEFILES_H
#define PAGEWRIGHT_PAGEFILES_H

#include "ResManager/plLocation.h"

#include <QString>
#include <QStringList>

#include <vector>

class plAgeInfo;
class plPageInfo;

/// Where the page files that a load reads lie, and which pages they hold:
/// the load finds its files here, and so does the question asked before it
/// about loaded pages it would replace.
class PageFiles {
public:
    /// The file called name in folder: the exact name when it exists, else
    /// the first entry whose name matches it without regard to case (the
    /// game's files come from a case-insensitive file system). Empty when
    /// none exists.
    static QString findNoCase(const QString& folder, const QString& name);

    /// The page files of an age found in folder: each page's and common
    /// page's file under every name it may carry (with and without
    /// "_District"), as a load of the age looks for them.
    static QStringList agePages(const plAgeInfo& age, const QString& folder);

    /// The page files of the age file at path (none when it is unreadable).
    static QStringList ageFiles(const QString& path);
    /// The age's companion page (suffix "_Textures.prp" or "_BuiltIn.prp")
    /// beside the page file at pagePath whose header is page; empty when
    /// there is none.
    static QString companion(const QString& pagePath, const plPageInfo& page, const char* suffix);

    /// Reads a page file's header; false when it cannot be read.
    static bool readHeader(const QString& file, plPageInfo& page);
    /// The locations in the headers of files (unreadable ones left out).
    static std::vector<plLocation> locationsOf(const QStringList& files);
};

#endif
