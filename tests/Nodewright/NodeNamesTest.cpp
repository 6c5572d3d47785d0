/*
 * Checks the tables that translate node, folder and SDL type numbers to list positions and back,
 * and the titles and icons derived from a node. Position 0 stands for a type that is not listed,
 * and positions outside a table give type 0. Titles are tried on nodes with few fields set, so
 * that the fallback texts come into play. The tables have to be built before the first lookup.
 */
#include "NodeNames.h"

#include "Vault/plVaultNode.h"

#include <QtTest>

namespace {
// The ID is the same for all these nodes; the tests depend on the type alone.
plVaultNode nodeOfType(unsigned type)
{
    plVaultNode node;
    node.setNodeID(1);
    node.setNodeType(type);
    return node;
}

// QIcon has no comparison, so icons are compared as pixels of one size and one format.
QImage iconImage(const QIcon& icon)
{
    return icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
}
}

class NodeNamesTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this slot once before the others, which all rely on the tables.
    void initTestCase() { buildNameTables(); }

    void nodeTypeTableMapsBothWays()
    {
        QCOMPARE(nodeTypeNames().size(), 20);
        QCOMPARE(nodeTypeNames().at(12), QString("SDL"));
        QCOMPARE(nodeTypeIndex(27), 12);
        QCOMPARE(nodeTypeIndex(35), 19);
        for (unsigned unlisted : { 1u, 8u, 21u, 31u, 36u, 1000u })
            QCOMPARE(nodeTypeIndex(unlisted), 0);
        QCOMPARE(nodeTypeAt(7), 22u);
        QCOMPARE(nodeTypeAt(20), 0u);
        QCOMPARE(nodeTypeAt(-1), 0u);
    }

    void folderAndSdlTypeTablesMapBothWays()
    {
        QCOMPARE(folderTypeNames().size(), 27);
        QCOMPARE(folderTypeNames().at(folderTypeIndex(23)), QString("Ages I Own"));
        QCOMPARE(folderTypeNames().at(folderTypeIndex(8)), QString("Age Type Journals"));
        for (int unlisted : { 16, 17, 21, 26, 27, 32, 99 })
            QCOMPARE(folderTypeIndex(unlisted), 0);
        QCOMPARE(folderTypeAt(21), 1);
        QCOMPARE(folderTypeAt(0), 0);
        QCOMPARE(folderTypeAt(27), 0);
        QCOMPARE(sdlNodeTypeIndex(17), 2);
        QCOMPARE(sdlNodeTypeIndex(5), 0);
        QCOMPARE(sdlNodeTypeAt(1), 16);
        QCOMPARE(sdlNodeTypeAt(3), 0);
    }

    void titlesFollowTheNodeType()
    {
        plVaultNode player = nodeOfType(2);
        player.setIString64_1("Yeesha");
        QCOMPARE(nodeTitle(player), QString("Yeesha"));
        plVaultNode marker = nodeOfType(32);
        marker.setString64_1("Harbor");
        QCOMPARE(nodeTitle(marker), QString("Harbor Marker"));
        QCOMPARE(nodeTitle(nodeOfType(28)), QString("Link"));
        QCOMPARE(nodeTitle(nodeOfType(36)), QString("Unknown"));
        QCOMPARE(nodeTitle(nodeOfType(27)), QString("(No SDL Descriptor)"));
        plVaultNode badSdl = nodeOfType(27);
        // Three bytes are too few for a record, while a node with no blob at all gets the other
        // text.
        uint8_t junk[3] = { 1, 2, 3 };
        plVaultBlob blob;
        blob.setData(3, junk);
        badSdl.setBlob_1(blob);
        QCOMPARE(nodeTitle(badSdl), QString("(Unreadable SDL Data)"));
    }

    void foldersAreTitledByNameElseByType()
    {
        plVaultNode folder = nodeOfType(22);
        folder.setInt32_1(14);
        folder.setString64_1("My Stuff");
        QCOMPARE(nodeTitle(folder), QString("My Stuff"));
        folder.setString64_1("");
        QCOMPARE(nodeTitle(folder), QString("Age Journals"));
        folder.setInt32_1(0);
        QCOMPARE(nodeTitle(folder), QString("Folder"));
        folder.setInt32_1(99);
        QCOMPARE(nodeTitle(folder), QString("Folder"));
        // Type 30 is titled like a folder. Folder type 32 has no position in the list checked
        // above, yet it has a title of its own.
        plVaultNode list = nodeOfType(30);
        list.setInt32_1(32);
        QCOMPARE(nodeTitle(list), QString("Game Scores"));
    }

    void iconsComeFromTheResources()
    {
        // Two missing images would compare equal, so this one is first shown to exist.
        QVERIFY(!iconImage(nodeIcon(36)).isNull());
        QCOMPARE(iconImage(nodeIcon(36)), iconImage(QIcon(":/img/unknown.png")));
        QCOMPARE(iconImage(nodeIcon(27)), iconImage(QIcon(":/img/data.png")));
        QCOMPARE(iconImage(nodeIcon(34)), iconImage(QIcon(":/img/bfldr.png")));
        QVERIFY(iconImage(nodeIcon(2)) != iconImage(nodeIcon(3)));
    }
};

QTEST_MAIN(NodeNamesTest)
#include "NodeNamesTest.moc"
