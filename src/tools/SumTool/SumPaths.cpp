/*
 * Works out the paths of sum entries and of the files they stand for. Paths are brought to '\'
 * separators first, so the later steps need to look for only one kind. Folder results end with '\'
 * or are empty, which lets locateSumEntryFile join them to an entry path by plain concatenation.
 */
#include "SumPaths.h"

#include "Stream/hsFileStream.h"

plString normalizeSeparators(const plString& path)
{
    std::string text = path.str();
    for (char& c : text)
        if (c == '/')
            c = '\\';
    return plString(std::move(text));
}

bool sameSumPath(const plString& a, const plString& b)
{
    // Normalizing swaps single characters and keeps the length, so paths of different length
    // cannot match.
    return a.len() == b.len() && normalizeSeparators(a) == normalizeSeparators(b);
}

plString sumEntryPath(const plString& path, bool oldFormat)
{
    plString normalized = normalizeSeparators(path);
    plString fileName = normalized.find('\\') >= 0 ? normalized.afterLast('\\') : normalized;
    plString suffix = fileName.find('.') >= 0 ? fileName.afterLast('.') : plString();
    const char* sep = oldFormat ? "/" : "\\";

    if (oldFormat && suffix == "prp")
        return fileName;
    if (suffix == "ogg" || suffix == "wav")
        return plString("sfx") + sep + fileName;
    if (suffix == "exe" || suffix == "dll" || suffix == "map" || suffix == "pdb")
        return fileName;
    if (suffix == "sdl")
        return plString("SDL") + sep + fileName;
    if (suffix == "pak")
        return plString("Python") + sep + fileName;
    if (suffix == "fx")
        return plString("fx") + sep + fileName;
    return plString("dat") + sep + fileName;
}

plString parentFolder(const plString& path)
{
    plString p = normalizeSeparators(path);
    if (p.len() == 3 && p.mid(1, 2) == ":\\")
        return p; // a drive root
    if (p.empty())
        return "..\\";
    if (p.endsWith("\\"))
        p = p.left(p.len() - 1);

    // A folder named by "." or ".." has no name to drop: its parent is found
    // by going up once more.
    plString last = p.find('\\') >= 0 ? p.afterLast('\\') : p;
    if (last == ".")
        return p.left(p.len() - 1) + "..\\";
    if (last == "..")
        return p + "\\..\\";

    // "games\a.sum" gives "games\", while "\a.sum" has an empty parent but keeps its root "\"
    // through the leading separator.
    plString parent = p.find('\\') >= 0 ? p.beforeLast('\\') : plString();
    if (!parent.empty() || path.startsWith("\\") || path.startsWith("/"))
        return parent + "\\";
    return plString();
}

plString locateSumEntryFile(const plString& entryPath, const plString& prefix)
{
    plString path = normalizeSeparators(entryPath);
    plString first = prefix + path;
    if (hsFileStream::FileExists(first))
        return first;
    // Covers sum files lying inside a folder their entries name: with prefix "game\dat\" and entry
    // "dat\x.prp", the second try is "game\dat\x.prp".
    plString second = parentFolder(prefix) + path;
    if (hsFileStream::FileExists(second))
        return second;
    return plString();
}
