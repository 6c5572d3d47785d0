/*
 * Translates between vault type numbers, display names and combo box positions, and supplies the
 * titles and icons of tree items. Each name list runs parallel to a number table, so an entry must
 * be added to both at the same position. The lists and the icon cache are static locals filled on
 * first use and kept for the whole run. For titles, nodeTitle picks a source by node type and
 * passes folder-like nodes on to folderTitle.
 */
#include "NodeNames.h"

#include "QSDLEditor.h"
#include "StringConvert.h"

#include "Debug/hsExceptions.h"
#include "Debug/plDebug.h"
#include "Vault/plVaultAgeInfoNode.h"
#include "Vault/plVaultChronicleNode.h"
#include "Vault/plVaultFolderNode.h"
#include "Vault/plVaultGameServerNode.h"
#include "Vault/plVaultImageNode.h"
#include "Vault/plVaultMarkerListNode.h"
#include "Vault/plVaultMarkerNode.h"
#include "Vault/plVaultNode.h"
#include "Vault/plVaultPlayerInfoNode.h"
#include "Vault/plVaultPlayerNode.h"
#include "Vault/plVaultSDLNode.h"
#include "Vault/plVaultTextNoteNode.h"

#include <QCoreApplication>
#include <QHash>

// Q_INIT_RESOURCE cannot be used inside a namespace, so the macro gets its own function at global
// scope, outside the unnamed namespace below.
static void registerResources()
{
    Q_INIT_RESOURCE(nodewright);
}

void initNodewrightResources()
{
    // The flag lets the window's constructor, buildNameTables and nodeIcon call this in whatever
    // order they run; the first call does the work.
    static bool registered = false;
    if (!registered) {
        registered = true;
        registerResources();
    }
}

namespace {
// Free functions have no QObject::tr, so the strings are looked up under the fixed context
// "NodeNames". Translation files must use that same context.
QString tr(const char* text)
{
    return QCoreApplication::translate("NodeNames", text);
}

// The position is the combo box index and the value is the node type. Position 7 holds 22, which
// pairs with "Folder" in nodeTypeNames.
const unsigned kNodeTypes[]
    = { 0, 2, 3, 4, 5, 6, 7, 22, 23, 24, 25, 26, 27, 28, 29, 30, 32, 33, 34, 35 };
const int kNodeTypeCount = int(sizeof(kNodeTypes) / sizeof(kNodeTypes[0]));

// Sorted by the display names, not by number: position 5 holds 8 because "Age Type Journals" is
// the sixth name. Types 16, 17, 21, 26, 27 and 32 have a title in folderTitle but no position
// here.
const int kFolderTypes[] = { 0, 15, 14, 13, 19, 8, 24, 23, 20, 12, 25, 7, 2, 18, 29, 31, 6, 10, 30,
    11, 3, 1, 4, 28, 22, 9, 5 };
const int kFolderTypeCount = int(sizeof(kFolderTypes) / sizeof(kFolderTypes[0]));

const int kSdlTypes[] = { 0, 16, 17 };
}

const QStringList& nodeTypeNames()
{
    // Filled once, so a translator installed after the first call does not change these names.
    static const QStringList names = {
        tr("(Invalid)"),
        tr("Player"),
        tr("Age"),
        tr("Game Server"),
        tr("Admin"),
        tr("Vault"),
        tr("CCR"),
        tr("Folder"),
        tr("Player Info"),
        tr("System"),
        tr("Image"),
        tr("Text Note"),
        tr("SDL"),
        tr("Age Link"),
        tr("Chronicle"),
        tr("Player Info List"),
        tr("Marker"),
        tr("Age Info"),
        tr("Age Info List"),
        tr("Marker List"),
    };
    return names;
}

int nodeTypeIndex(unsigned type)
{
    for (int i = 0; i < kNodeTypeCount; ++i) {
        if (kNodeTypes[i] == type)
            return i;
    }
    return 0;
}

unsigned nodeTypeAt(int index)
{
    // A combo box without a selection reports -1, which gives 0 here, the "(Invalid)" entry.
    return index >= 0 && index < kNodeTypeCount ? kNodeTypes[index] : 0;
}

const QStringList& folderTypeNames()
{
    static const QStringList names = {
        tr("(Generic)"),
        tr("Age Devices"),
        tr("Age Journals"),
        tr("Age Members"),
        tr("Age Owners"),
        tr("Age Type Journals"),
        tr("Ages I Can Visit"),
        tr("Ages I Own"),
        tr("All Age Global SDL Folder"),
        tr("All Players"),
        tr("Avatar Closet"),
        tr("Avatar Outfit Folder"),
        tr("Buddy List"),
        tr("Can Visit List"),
        tr("CCR Players"),
        tr("Child Ages"),
        tr("Chronicle Folder"),
        tr("Device Inbox"),
        tr("Global Inbox"),
        tr("Hood Members"),
        tr("Ignore List"),
        tr("Inbox"),
        tr("People I Know About"),
        tr("Player Invites"),
        tr("Public Ages"),
        tr("Sub Ages"),
        tr("Vault Manager Global Data"),
    };
    return names;
}

int folderTypeIndex(int folderType)
{
    // The search can skip position 0 because that is also the fallback. Type 25 gives 10, while
    // type 16 is not in the table and gives 0, from which the number cannot be recovered.
    for (int i = 1; i < kFolderTypeCount; ++i) {
        if (kFolderTypes[i] == folderType)
            return i;
    }
    return 0;
}

int folderTypeAt(int index)
{
    return index >= 1 && index < kFolderTypeCount ? kFolderTypes[index] : 0;
}

const QStringList& sdlNodeTypeNames()
{
    static const QStringList names
        = { tr("(Generic)"), tr("Age Instance SDL"), tr("Age Global SDL") };
    return names;
}

// The results are positions in kSdlTypes and sdlNodeTypeNames, so a change to either table has to
// be repeated in these tests.
int sdlNodeTypeIndex(int sdlType)
{
    if (sdlType == 16)
        return 1;
    if (sdlType == 17)
        return 2;
    return 0;
}

int sdlNodeTypeAt(int index)
{
    // The literal 3 is the length of kSdlTypes and has to grow with it.
    return index >= 0 && index < 3 ? kSdlTypes[index] : 0;
}

void buildNameTables()
{
    initNodewrightResources();
    // The results are dropped on purpose: the calls are made to fill the static lists.
    nodeTypeNames();
    folderTypeNames();
    sdlNodeTypeNames();
}

QString folderTitle(const plVaultNode& node)
{
    const plVaultFolderNode* folder = node.upcastToFolderNode();
    if (!folder)
        return tr("Folder");
    // A name stored in the node wins over the title of its type.
    if (!folder->getFolderName().empty())
        return toQString(folder->getFolderName());
    // These titles are kept apart from folderTypeNames and differ in places: type 6 is
    // "Chronicles" here but "Chronicle Folder" in the combo box. Rewording one leaves the other as
    // it is.
    switch (folder->getFolderType()) {
    case 1:
        return tr("Inbox");
    case 2:
        return tr("Buddy List");
    case 3:
        return tr("Ignore List");
    case 4:
        return tr("People I Know About");
    case 5:
        return tr("Vault Manager Global Data");
    case 6:
        return tr("Chronicles");
    case 7:
        return tr("Avatar Outfit");
    case 8:
        return tr("Age Journals");
    case 9:
        return tr("Sub-Ages");
    case 10:
        return tr("Device Inbox");
    case 11:
        return tr("Hood Members");
    case 12:
        return tr("All Players");
    case 13:
        return tr("Age Members");
    case 14:
        return tr("Age Journals");
    case 15:
        return tr("Age Devices");
    case 16:
        return tr("Age SDL");
    case 17:
        return tr("Global SDL");
    case 18:
        return tr("Can Visit");
    case 19:
        return tr("Age Owners");
    case 20:
        return tr("All Age Global SDL");
    case 21:
        return tr("Player Info");
    case 22:
        return tr("Public Ages");
    case 23:
        return tr("Ages I Own");
    case 24:
        return tr("Ages I Can Visit");
    case 25:
        return tr("Avatar Closet");
    case 26:
        return tr("Age Info");
    case 27:
        return tr("System");
    case 28:
        return tr("Player Invites");
    case 29:
        return tr("CCR Players");
    case 30:
        return tr("Global Inbox");
    case 31:
        return tr("Child Ages");
    case 32:
        return tr("Game Scores");
    default:
        return tr("Folder");
    }
}

// Each upcast is dereferenced at once, so a case must use the upcast that belongs to its type
// constant. Folder-like types share folderTitle, which does its own null check.
QString nodeTitle(const plVaultNode& node)
{
    switch (node.getNodeType()) {
    case plVaultNode::kPlayer:
        return toQString(node.upcastToPlayerNode()->getPlayerName());
    case plVaultNode::kAge:
        return toQString(node.getCreateAgeName());
    case plVaultNode::kGameServer:
        return toQString(node.upcastToGameServerNode()->getAgeFilename());
    case plVaultNode::kAdmin:
        return tr("Admin");
    case plVaultNode::kVault:
        return tr("Vault");
    case plVaultNode::kFolder:
    case plVaultNode::kPlayerInfoList:
    case plVaultNode::kAgeInfoList:
        return folderTitle(node);
    case plVaultNode::kPlayerInfo:
        return toQString(node.upcastToPlayerInfoNode()->getPlayerName());
    case plVaultNode::kSystem:
        return tr("System");
    case plVaultNode::kImage:
        return toQString(node.upcastToImageNode()->getImageTitle());
    case plVaultNode::kTextNote:
        return toQString(node.upcastToTextNoteNode()->getNoteTitle());
    case plVaultNode::kSDL:
        // A blob whose header cannot be read must not stop the tree from
        // being built; the node is then named for that.
        try {
            return sdlDescriptorName(node.upcastToSDLNode()->getSDLData());
        } catch (const std::exception& err) {
            plDebug::Warning("Node %u: unreadable SDL header: %s", node.getNodeID(), err.what());
            return tr("(Unreadable SDL Data)");
        }
    case plVaultNode::kAgeLink:
        return tr("Link");
    case plVaultNode::kChronicle:
        return toQString(node.upcastToChronicleNode()->getEntryName());
    case plVaultNode::kMarker:
        // The age name goes in through %1 so that a translation can move it; an age called
        // "Garden" gives "Garden Marker".
        return tr("%1 Marker").arg(toQString(node.upcastToMarkerNode()->getAgeName()));
    case plVaultNode::kAgeInfo:
        return toQString(node.upcastToAgeInfoNode()->getAgeInstanceName());
    case plVaultNode::kMarkerList:
        return toQString(node.upcastToMarkerListNode()->getGameTitle());
    default:
        return tr("Unknown");
    }
}

QIcon nodeIcon(unsigned type)
{
    static QHash<unsigned, QIcon> icons;
    static QIcon unknown;
    // An empty hash marks the first call. The resources are registered before the icons are
    // created from their paths.
    if (icons.isEmpty()) {
        initNodewrightResources();
        const struct {
            unsigned type;
            const char* path;
        } table[] = {
            { 2, ":/img/plr.png" },
            { 3, ":/img/age.png" },
            { 4, ":/img/save.png" },
            { 5, ":/img/admin.png" },
            { 6, ":/img/rfldr.png" },
            { 22, ":/img/yfldr.png" },
            { 23, ":/img/plri.png" },
            { 24, ":/img/gfldr.png" },
            { 25, ":/img/img.png" },
            { 26, ":/img/text.png" },
            { 27, ":/img/data.png" },
            { 28, ":/img/link.png" },
            { 29, ":/img/gtext.png" },
            { 30, ":/img/bfldr.png" },
            { 32, ":/img/mrkr.png" },
            { 33, ":/img/agei.png" },
            { 35, ":/img/wfldr.png" },
        };
        for (const auto& entry : table)
            icons.insert(entry.type, QIcon(entry.path));
        // Age-info lists share the blue folder of player-info lists.
        icons.insert(34, icons.value(30));
        unknown = QIcon(":/img/unknown.png");
    }
    // Types without a table entry, such as 0 and 7, get the unknown icon.
    return icons.value(type, unknown);
}
