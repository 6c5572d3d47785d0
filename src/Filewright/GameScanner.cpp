/*
 * Sorts a game's files into a tree of categories, such as ages, fonts and logs, instead of
 * mirroring the disk. scanGame() resets the tree and creates the category nodes, then scanRoots()
 * visits the per-user folders and the game folder. Each of these goes through walk(), which
 * recurses through the folders and hands every file to a rule that picks its category.
 * findOrCreatePath() then builds the folder nodes a file needs, so folders without files leave no
 * node. Categories that stay empty are hidden at the end.
 */
#include "GameScanner.h"

#include "GameRecord.h"
#include "documents/FileIcons.h"

#include <QTreeWidget>

namespace {
// The comparison is case-sensitive; callers pass a lowercased name and lowercase suffixes.
bool endsWithAny(const QString& name, std::initializer_list<const char*> suffixes)
{
    for (const char* suffix : suffixes)
        if (name.endsWith(QLatin1String(suffix)))
            return true;
    return false;
}

// The new item has no parent yet, so the caller must attach it to the tree or to another item,
// which then owns it. The user-role data is a full path for a file and a marker such as "<FOLDER>"
// for a node that only groups others.
QTreeWidgetItem* makeItem(const QString& iconOf, const QString& text, const QString& data)
{
    auto* item = new QTreeWidgetItem();
    item->setIcon(0, fileIcon(iconOf));
    item->setText(0, text);
    item->setData(0, Qt::UserRole, data);
    return item;
}
} // namespace

GameScanner::GameScanner(QTreeWidget* tree)
    : QObject(nullptr)
    , fTree(tree)
{
}

QTreeWidgetItem* GameScanner::addNode(const QString& label, const QString& marker)
{
    QTreeWidgetItem* item = makeItem(marker, label, marker);
    fTree->addTopLevelItem(item);
    return item;
}

void GameScanner::scanGame(
    int type, const QString& gameFolder, const QString& appDataRoot, const QString& documentsRoot)
{
    fGameType = type;
    fGameFolder = gameFolder;
    fAppDataRoot = appDataRoot;
    fDocumentsRoot = documentsRoot;
    // Clearing deletes the items that the node fields pointed to, so those fields must be set
    // again before anything is scanned.
    fTree->clear();
    // Type 0 means no known game, and the tree stays empty.
    if (type == 0)
        return;

    fGameRootNode = addNode(tr("(Game Root)"), "<FOLDER>");
    fAppDataNode = addNode(tr("(Game Data - AppData)"), "<FOLDER>");
    fDocumentsNode = addNode(tr("(Game Data - Documents)"), "<FOLDER>");
    fAgesNode = addNode(tr("Ages"), "<AGEFOLD>");
    fFontsNode = addNode(tr("Fonts"), "<FONTFOLD>");
    fImagesNode = addNode(tr("Images"), "<IMGFOLD>");
    fLevelsNode = addNode(tr("Levels"), "<AGEFOLD>");
    fLocalizationNode = addNode(tr("Localization"), "<DATAFOLD>");
    fLogsNode = addNode(tr("Logs"), "<DATAFOLD>");
    fPythonNode = addNode(tr("Python"), "<PYFOLD>");
    fSdlNode = addNode(tr("SDL"), "<SDLFOLD>");
    fSettingsNode = addNode(tr("Settings"), "<DATAFOLD>");
    fShadersNode = addNode(tr("Shaders"), "<DATAFOLD>");
    // These start hidden, and scanRoots() shows the ones that received children. The game root
    // node is in neither list and stays visible even when empty.
    for (QTreeWidgetItem* node : { fAgesNode, fFontsNode, fImagesNode, fLevelsNode,
             fLocalizationNode, fLogsNode, fPythonNode, fSdlNode, fSettingsNode, fShadersNode })
        node->setHidden(true);

    scanRoots();
}

void GameScanner::scanRoots()
{
    // Per-user data of the game, where its type keeps any.
    struct UserFolder {
        int type;
        const char* name;
    };
    static const UserFolder appDataFolders[] = {
        { kGameCrowthistle, "Crowthistle" },
        { kGameHexIsle, "HexIsle" },
        { kGameMOUL, "Uru Live" },
        { kGameMQO, "MagiQuest Online" },
        { kGameMyst5, "Myst V End of Ages" },
        { kGameMyst5, "Myst V Demo" },
    };
    static const UserFolder documentsFolders[] = {
        { kGameMOUL, "Uru Live" },
        { kGameMQO, "MagiQuest Online" },
    };

    if (!fAppDataRoot.isEmpty()) {
        QDir appData(fAppDataRoot);
        // The sort order is set once here, since copies of a QDir and moves with cd() keep it.
        appData.setSorting(QDir::Name | QDir::IgnoreCase);
        for (const UserFolder& folder : appDataFolders) {
            // A failed cd() leaves the QDir where it was, so the next row is tried from the same
            // root. The first folder found ends the search: for Myst 5, "Myst V Demo" is scanned
            // only when "Myst V End of Ages" is missing.
            if (folder.type == fGameType && appData.cd(QString::fromLatin1(folder.name))) {
                // Each root starts with an empty visited set, so a folder reachable from two roots
                // is listed for both.
                fVisited.clear();
                scanAppDataFolder(QStringList(), appData);
                break;
            }
        }
    }
    if (!fDocumentsRoot.isEmpty()) {
        QDir documents(fDocumentsRoot);
        documents.setSorting(QDir::Name | QDir::IgnoreCase);
        for (const UserFolder& folder : documentsFolders) {
            if (folder.type == fGameType && documents.cd(QString::fromLatin1(folder.name))) {
                fVisited.clear();
                scanDocumentsFolder(QStringList(), documents);
                break;
            }
        }
    }
    if (!fGameFolder.isEmpty() && QDir(fGameFolder).exists()) {
        QDir game(fGameFolder);
        game.setSorting(QDir::Name | QDir::IgnoreCase);
        fVisited.clear();
        scanGameFolder(QStringList(), game);
    }
    fVisited.clear();

    // This has to wait until all three roots are scanned, because they share the category nodes.
    for (QTreeWidgetItem* node :
        { fAgesNode, fFontsNode, fImagesNode, fLevelsNode, fLocalizationNode, fLogsNode,
            fPythonNode, fSdlNode, fSettingsNode, fShadersNode, fAppDataNode, fDocumentsNode })
        node->setHidden(node->childCount() == 0);

    // The vault entry carries the game folder behind a "VAULT:" prefix in its data, not the path
    // of vault.dat, so it can be told from a plain file.
    if (fGameType == kGameUru && !fGameFolder.isEmpty()
        && QDir(fGameFolder).exists("sav/vault.dat")) {
        fTree->addTopLevelItem(makeItem("<VAULT>", tr("Single-Player Vault"),
            QString("VAULT:%1").arg(QDir(fGameFolder).absolutePath())));
    }
}

// Handles one folder: fileRule receives each file's name and its lowercase form, and recurse is
// expected to call the scan method again for a subfolder. The path list holds the folder names
// from the root down to here and is empty at the root itself.
template <typename FileRule, typename Recurse>
void GameScanner::walk(QStringList& path, QDir& dir, FileRule fileRule, Recurse recurse)
{
    // The canonical path resolves links, so a link back to a parent folder ends here instead of
    // recursing forever. It is empty when the folder does not exist.
    const QString here = dir.canonicalPath();
    if (here.isEmpty() || fVisited.contains(here))
        return;
    fVisited.insert(here);

    const QStringList folders = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& folder : folders) {
        if (!dir.cd(folder))
            continue;
        path.append(folder);
        // The scan methods take path and dir by value, so deeper levels cannot disturb them. The
        // two lines after this undo the step down, and the file listing below depends on dir being
        // back at this folder.
        recurse(path, dir);
        path.removeLast();
        dir.cdUp();
    }
    const QStringList files = dir.entryList(QDir::Files);
    for (const QString& file : files)
        fileRule(file, file.toLower());
}

QTreeWidgetItem* GameScanner::addFile(
    QTreeWidgetItem* parent, const QDir& dir, const QString& name, const QString& text)
{
    QTreeWidgetItem* item = makeItem(name, text, dir.absoluteFilePath(name));
    parent->addChild(item);
    return item;
}

// Files with a known ending go under a shared category, below a label node that tells them from
// the game's own files. For example, Log/a.log in the AppData folder appears under Logs, "(App
// Data)", Log. Everything else keeps its folders under otherNode.
void GameScanner::scanUserFolder(
    QStringList path, QDir dir, const QString& label, QTreeWidgetItem* otherNode)
{
    walk(
        path, dir,
        [&](const QString& name, const QString& lower) {
            QTreeWidgetItem* category = nullptr;
            QString marker;
            if (endsWithAny(lower, { ".fni", ".ini", ".cfg", ".hex" }) || lower == "dev_mode.dat") {
                category = fSettingsNode;
                marker = "<DATAFOLD>";
            } else if (lower.endsWith(".jpg")) {
                category = fImagesNode;
                marker = "<IMGFOLD>";
            } else if (endsWithAny(lower, { ".txt", ".log", ".elf" })) {
                category = fLogsNode;
                marker = "<DATAFOLD>";
            }
            QTreeWidgetItem* parent;
            if (category) {
                QTreeWidgetItem* labelNode
                    = findOrCreatePath(category, QStringList { label }, "<FOLDER>");
                parent = findOrCreatePath(labelNode, path, marker);
            } else {
                parent = findOrCreatePath(otherNode, path, "<FOLDER>");
            }
            addFile(parent, dir, name, name);
        },
        [&](QStringList& sub, QDir& at) { scanUserFolder(sub, at, label, otherNode); });
}

void GameScanner::scanAppDataFolder(QStringList path, QDir dir)
{
    scanUserFolder(path, dir, "(App Data)", fAppDataNode);
}

void GameScanner::scanDocumentsFolder(QStringList path, QDir dir)
{
    scanUserFolder(path, dir, "(Documents)", fDocumentsNode);
}

// The rules are tried from top to bottom and the first match wins, so the narrow ones for the dat
// folder must stay above the general ones. A .fni file directly in dat belongs to an age, while
// one anywhere else reaches the settings rule.
void GameScanner::scanGameFolder(QStringList path, QDir dir)
{
    walk(
        path, dir,
        [&](const QString& name, const QString& lower) {
            const QString first = path.isEmpty() ? QString() : path.first().toLower();
            const bool atDat = path.size() == 1 && first == "dat";
            // For dat/extra/a.tga, trimmed is just "extra", while for img/a.tga it stays "img".
            // inner drops the first folder whatever its name, and is used where the rule has
            // already checked that name.
            const QStringList trimmed = first == "dat" ? path.mid(1) : path;
            const QStringList inner = path.mid(1);

            if (atDat && lower.endsWith(".prp")) {
                // Age_District_Page.prp shows as Page.prp under its age.
                const QStringList parts = name.split('_');
                QTreeWidgetItem* age
                    = findOrCreatePath(fAgesNode, QStringList { parts.first() }, "<AGEFOLD>");
                // For Garden_District_Temple.prp, mid(7) leaves District_Temple.prp, and dropping
                // the nine characters of "District_" leaves Temple.prp.
                QString text = name.mid(parts.first().size() + 1);
                if (text.startsWith("District_", Qt::CaseInsensitive))
                    text = text.mid(9);
                addFile(age, dir, name, text);
            } else if (atDat && endsWithAny(lower, { ".age", ".csv", ".fni", ".sum" })) {
                // All four endings are four characters long, so Garden.age gives "Garden" and
                // joins the node of that age's pages. A longer or shorter ending would need its
                // own cut.
                addFile(findOrCreatePath(
                            fAgesNode, QStringList { name.left(name.size() - 4) }, "<AGEFOLD>"),
                    dir, name, name);
            } else if (atDat && lower.endsWith(".hex")) {
                addFile(findOrCreatePath(fLevelsNode, trimmed, "<AGEFOLD>"), dir, name, name);
            } else if (endsWithAny(lower, { ".pfp", ".p2f" })) {
                addFile(findOrCreatePath(fFontsNode, trimmed, "<FONTFOLD>"), dir, name, name);
            } else if (lower == "cursors.dat" || lower.endsWith(".tga")
                || lower == "resource.dat") {
                addFile(findOrCreatePath(fImagesNode, trimmed, "<IMGFOLD>"), dir, name, name);
            } else if (lower.endsWith(".jpg")) {
                addFile(findOrCreatePath(fImagesNode, path, "<IMGFOLD>"), dir, name, name);
            } else if (endsWithAny(lower, { ".loc", ".sub" })) {
                addFile(
                    findOrCreatePath(fLocalizationNode, trimmed, "<DATAFOLD>"), dir, name, name);
            } else if (first == "log" && endsWithAny(lower, { ".txt", ".log", ".elf" })) {
                addFile(findOrCreatePath(fLogsNode, inner, "<DATAFOLD>"), dir, name, name);
            } else if (first == "python" && endsWithAny(lower, { ".py", ".pak" })) {
                addFile(findOrCreatePath(fPythonNode, inner, "<PYFOLD>"), dir, name, name);
            } else if (first == "sdl" && lower.endsWith(".sdl")) {
                addFile(findOrCreatePath(fSdlNode, inner, "<SDLFOLD>"), dir, name, name);
            } else if (first == "fx" && lower.endsWith(".fx")) {
                addFile(findOrCreatePath(fShadersNode, inner, "<DATAFOLD>"), dir, name, name);
            } else if (endsWithAny(lower, { ".fni", ".ini", ".cfg" }) || lower == "dev_mode.dat") {
                addFile(findOrCreatePath(fSettingsNode, path, "<DATAFOLD>"), dir, name, name);
            } else {
                // Files that only fit a category in a certain folder also end up here, such as a
                // .py file outside python.
                addFile(findOrCreatePath(fGameRootNode, path, "<FOLDER>"), dir, name, name);
            }
        },
        [&](QStringList& sub, QDir& at) { scanGameFolder(sub, at); });
}

// Takes one name per call and descends until the list is empty, then returns the node reached. An
// empty list returns parent itself, which puts a file directly under its category. Names are
// matched by exact text, including case, and the marker sets the icon of newly created nodes only.
QTreeWidgetItem* GameScanner::findOrCreatePath(
    QTreeWidgetItem* parent, QStringList names, QString marker)
{
    if (names.isEmpty())
        return parent;
    const QString first = names.takeFirst();
    QTreeWidgetItem* child = nullptr;
    for (int i = 0; i < parent->childCount() && !child; ++i)
        if (parent->child(i)->text(0) == first)
            child = parent->child(i);
    if (!child) {
        child = makeItem(marker, first, marker);
        parent->addChild(child);
    }
    return findOrCreatePath(child, names, marker);
}
