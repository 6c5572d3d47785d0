#ifndef FILEWRIGHT_GAMESCANNER_H
#define FILEWRIGHT_GAMESCANNER_H

#include <QDir>
#include <QObject>
#include <QSet>
#include <QStringList>

class QTreeWidget;
class QTreeWidgetItem;

/// Fills the File Browser tree with the files of one game: its own folder,
/// its folder under the local application-data folder and its folder under
/// Documents. Every file is filed under a category node (Ages, Fonts,
/// Images, ...) by its folder and name; sub-folders become folder nodes;
/// empty categories are hidden.
///
/// Each item carries one string under Qt::UserRole: a marker beginning with
/// '<' for nodes, the absolute path for files, "VAULT:<game folder>" for the
/// single-player vault of an Uru game.
class GameScanner : public QObject {
    Q_OBJECT

public:
    explicit GameScanner(QTreeWidget* tree);

    /// Clears the tree and, for a known type, lists the game anew.
    void scanGame(int type, const QString& gameFolder, const QString& appDataRoot,
        const QString& documentsRoot);

private:
    void scanRoots();
    void scanAppDataFolder(QStringList path, QDir dir);
    void scanDocumentsFolder(QStringList path, QDir dir);
    void scanGameFolder(QStringList path, QDir dir);
    QTreeWidgetItem* findOrCreatePath(QTreeWidgetItem* parent, QStringList names, QString marker);

    /// The walk shared by the three scans: sub-folders first, depth first,
    /// then each file handed to `fileRule`.
    template <typename FileRule, typename Recurse>
    void walk(QStringList& path, QDir& dir, FileRule fileRule, Recurse recurse);
    void scanUserFolder(
        QStringList path, QDir dir, const QString& label, QTreeWidgetItem* otherNode);
    QTreeWidgetItem* addFile(
        QTreeWidgetItem* parent, const QDir& dir, const QString& name, const QString& text);
    QTreeWidgetItem* addNode(const QString& label, const QString& marker);

    QTreeWidget* fTree;
    QString fGameFolder;
    QString fAppDataRoot;
    QString fDocumentsRoot;
    int fGameType = 0;
    QTreeWidgetItem* fAgesNode = nullptr;
    QTreeWidgetItem* fFontsNode = nullptr;
    QTreeWidgetItem* fImagesNode = nullptr;
    QTreeWidgetItem* fLevelsNode = nullptr;
    QTreeWidgetItem* fLocalizationNode = nullptr;
    QTreeWidgetItem* fLogsNode = nullptr;
    QTreeWidgetItem* fPythonNode = nullptr;
    QTreeWidgetItem* fSdlNode = nullptr;
    QTreeWidgetItem* fSettingsNode = nullptr;
    QTreeWidgetItem* fShadersNode = nullptr;
    QTreeWidgetItem* fGameRootNode = nullptr;
    QTreeWidgetItem* fAppDataNode = nullptr;
    QTreeWidgetItem* fDocumentsNode = nullptr;
    /// Folders already listed in the current root's walk (canonical paths),
    /// so a link back up the tree is not followed for ever.
    QSet<QString> fVisited;
};

#endif
