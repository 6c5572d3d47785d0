#ifndef NODEWRIGHT_NODENAMES_H
#define NODEWRIGHT_NODENAMES_H

#include <QIcon>
#include <QString>
#include <QStringList>

class plVaultNode;

/// The names of the node types, in the order of the generic editor's type
/// combo box (20 entries, "(Invalid)" first).
const QStringList& nodeTypeNames();
/// The combo position of a node type; types not listed give 0.
int nodeTypeIndex(unsigned type);
/// The node type at a combo position; positions outside the table give 0.
unsigned nodeTypeAt(int index);

/// The folder type names of the folder editors, "(Generic)" first, then
/// alphabetical (27 entries).
const QStringList& folderTypeNames();
/// The combo position of a folder type (Int32_1); types not listed give 0.
int folderTypeIndex(int folderType);
/// The folder type at a combo position; positions outside 1 to 26 give 0.
int folderTypeAt(int index);

/// The state-description node types: "(Generic)" 0, "Age Instance SDL" 16,
/// "Age Global SDL" 17.
const QStringList& sdlNodeTypeNames();
int sdlNodeTypeIndex(int sdlType);
int sdlNodeTypeAt(int index);

/// Registers the program's icons (its Qt resources); safe to call often.
void initNodewrightResources();

/// Builds the name tables above; main calls it before the first window so
/// that they are built once, translated, for the whole run.
void buildNameTables();

/// The title of a node's tree item.
QString nodeTitle(const plVaultNode& node);
/// The title of a folder-like node (folder, player-info list, age-info
/// list): its own name, else the name of its folder type.
QString folderTitle(const plVaultNode& node);
/// The icon of a node type.
QIcon nodeIcon(unsigned type);

#endif
