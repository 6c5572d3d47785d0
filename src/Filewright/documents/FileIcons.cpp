/*
 * Picks an icon for a file or folder marker by its name alone, without opening the file. fileIcon
 * wraps the path that fileIconPath finds: markers are looked up in a table first, then the
 * lower-cased extension and, for a few files, the whole lower-cased name are compared in turn. The
 * first match wins, and a blank icon is the fallback.
 */
#include "FileIcons.h"

#include <QHash>

QString fileExtension(const QString& path)
{
    int dot = path.lastIndexOf('.');
    return dot < 0 ? QString() : path.mid(dot + 1).toLower();
}

QString fileNamePart(const QString& path)
{
    // Without a separator both searches give -1, so mid(0) below returns the whole text. Taking
    // the larger index handles paths that mix both kinds of slash.
    int slash = std::max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
    return path.mid(slash + 1);
}

QString fileIconPath(const QString& filename)
{
    if (filename.startsWith('<')) {
        static const QHash<QString, QString> markers = {
            { "<FOLDER>", ":/img/folder.png" },
            { "<AGEFOLD>", ":/img/rfldr.png" },
            { "<PYFOLD>", ":/img/gfldr.png" },
            { "<SDLFOLD>", ":/img/bfldr.png" },
            { "<FONTFOLD>", ":/img/ofldr.png" },
            { "<IMGFOLD>", ":/img/ofldr.png" },
            { "<DATAFOLD>", ":/img/wfldr.png" },
            { "<AGE>", ":/img/age.png" },
            { "<VAULT>", ":/img/db.png" },
        };
        auto marker = markers.find(filename);
        // An unknown marker is no error: it falls through to the extension tests like an ordinary
        // name.
        if (marker != markers.end())
            return marker.value();
    }

    const QString ext = fileExtension(filename);
    const QString name = fileNamePart(filename).toLower();
    auto extIs = [&ext](std::initializer_list<const char*> list) {
        for (const char* candidate : list)
            if (ext == QLatin1String(candidate))
                return true;
        return false;
    };

    if (extIs({ "age" }))
        return ":/img/age.png";
    if (extIs({ "prp" }))
        return ":/img/page.png";
    if (extIs({ "p2f" }))
        return ":/img/font.png";
    if (extIs({ "tga", "jpg" }))
        return ":/img/img.png";
    // dev_mode.dat is matched by name because other .dat files have different icons: cursors.dat
    // has its own below, and the rest end up blank.
    if (extIs({ "cfg", "csv", "fni", "fx", "ini", "mfs", "xml", "mfold", "mlist" })
        || name == QLatin1String("dev_mode.dat"))
        return ":/img/ini.png";
    if (extIs({ "loc", "log", "sub", "txt" }))
        return ":/img/text.png";
    if (extIs({ "py", "pyc" }))
        return ":/img/py.png";
    if (extIs({ "pak" }))
        return ":/img/pak.png";
    if (extIs({ "pfp" }))
        return ":/img/pfp.png";
    if (name == QLatin1String("cursors.dat"))
        return ":/img/cursor_dat.png";
    if (extIs({ "elf" }))
        return ":/img/elf.png";
    if (extIs({ "sdl" }))
        return ":/img/sdl.png";
    if (extIs({ "sum" }))
        return ":/img/sum.png";
    if (extIs({ "hex" }))
        return ":/img/hex.png";
    return ":/img/blank.png";
}

QIcon fileIcon(const QString& filename)
{
    return QIcon(fileIconPath(filename));
}
