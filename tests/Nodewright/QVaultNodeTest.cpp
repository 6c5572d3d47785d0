/*
 * Drives one node editor widget the way a user would and compares what it gives back. A test loads
 * a node with setNode, changes child widgets found by position, type or object name, then calls
 * collectNode and checks the result field by field. The recurring demand is that a value the user
 * did not edit comes back as it went in, even if its widget cannot show it exactly. Name tables
 * are built once before the tests, and each test makes its own editor, so no widget state carries
 * over.
 */
#include "QVaultNode.h"
#include "NodeNames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QtTest>

namespace {
// The edits in layout order: age name, GUID, creator, owner, group, four
// signed, four unsigned, six case-sensitive and two case-insensitive strings.
QLineEdit* edit(QVaultNode& editor, int index)
{
    // Children come back in object tree order, so the indices hold only while the editor creates
    // its line edits in the order given above.
    return editor.findChildren<QLineEdit*>().at(index);
}
// Positions for edit(). Fields of a group follow each other, so the fourth unsigned number is at 9
// + 3 = 12 and the second string at 13 + 1 = 14.
enum {
    AgeName = 0,
    AgeGuid = 1,
    Creator = 2,
    Int32_1 = 5,
    UInt32_1 = 9,
    UInt32_4 = 12,
    String64_1 = 13
};

QStringList timeLabels(QVaultNode& editor)
{
    QStringList texts;
    for (const char* name : { "autoTime", "modifyTime", "ageTime" })
        texts << editor.findChild<QLabel*>(name)->text();
    return texts;
}

// A node full of values that widgets tend to damage: numbers above the signed range, a string
// longer than a line edit takes by default, and mixed line breaks.
plVaultNode richNode()
{
    plVaultNode node;
    node.setNodeID(4000000001u);
    node.setNodeType(31);
    // Gives 0x4021. Bit 14 lies outside the six permission boxes and has to survive without one.
    node.setPermissions(0x21 | 0x4000);
    node.setOwner(4294967295u);
    node.setCreator(3000000000u);
    node.setCreateAgeName("Minkata");
    node.setCreateAgeGuid(plServerGuid::FromString("FEDCBA9876543210"));
    // Written as a subtraction because 2147483648 does not fit an int before the minus sign is
    // applied.
    node.setInt32_3(-2147483647 - 1);
    node.setUInt32_4(4294967295u);
    node.setString64_2(plString(std::string(50000, 'q')));
    node.setText_1("first\nsecond\r\nthird");
    uint8_t bytes[5] = { 1, 2, 3, 4, 5 };
    plVaultBlob blob;
    blob.setData(5, bytes);
    node.setBlob_2(blob);
    node.setModifyTime(plUnifiedTime(1300000000, 7));
    return node;
}
}

class QVaultNodeTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { buildNameTables(); }

    void showingAndCollectingAnUntouchedNodeChangesNothing()
    {
        QVaultNode editor;
        const plVaultNode node = richNode();
        editor.setNode(node);
        QVERIFY(editor.collectNode() == node);
        QCOMPARE(edit(editor, UInt32_4)->text(), QString("4294967295"));
        QCOMPARE(edit(editor, String64_1 + 1)->text().size(), 50000);
        // A second collection is as good as the first.
        QVERIFY(editor.collectNode() == node);
    }

    void timesShowNAWhenZero()
    {
        QVaultNode editor;
        editor.setNode(plVaultNode());
        QCOMPARE(timeLabels(editor), (QStringList { "N/A", "N/A", "N/A" }));
        plVaultNode node;
        node.setModifyTime(plUnifiedTime(1300000000, 0));
        editor.setNode(node);
        QDateTime when;
        // The expected text is formatted from local time, so the test does not depend on the time
        // zone of the machine.
        when.setTime_t(1300000000);
        QCOMPARE(timeLabels(editor),
            (QStringList { "N/A", when.toString("yyyy/MM/dd hh:mm:ss"), "N/A" }));
    }

    void typesOutsideTheTableShowAsInvalidButKeepTheirValue()
    {
        QVaultNode editor;
        QSignalSpy modified(&editor, SIGNAL(typeModified()));
        for (unsigned type : { 31u, 8u }) {
            plVaultNode node;
            node.setNodeType(type);
            editor.setNode(node);
            QComboBox* combo = editor.findChild<QComboBox*>();
            QCOMPARE(combo->currentText(), QString("(Invalid)"));
            QCOMPARE(editor.collectNode().getNodeType(), type);
        }
        // Loading a node from code must not count as an edit; only the index change below raises
        // the signal.
        QCOMPARE(modified.count(), 0);
        editor.findChild<QComboBox*>()->setCurrentIndex(12);
        QCOMPARE(modified.count(), 1);
        QCOMPARE(editor.collectNode().getNodeType(), 27u);
    }

    void permissionBoxesCoverBitsZeroToFiveAndKeepTheRest()
    {
        QVaultNode editor;
        plVaultNode node;
        node.setPermissions(0x21 | 0x300);
        editor.setNode(node);
        QList<QCheckBox*> boxes = editor.findChildren<QCheckBox*>();
        QCOMPARE(boxes.size(), 6);
        QList<bool> ticked;
        for (QCheckBox* box : boxes)
            ticked << box->isChecked();
        // Read/Owner (bit 0) and Write/Other (bit 5).
        QCOMPARE(ticked, (QList<bool> { true, false, false, false, false, true }));
        QCOMPARE(editor.collectNode().getPermissions(), 0x321u);
        // Bit 2 adds 4 and bit 0 takes away 1, so 0x321 becomes 0x324, with the 0x300 part
        // untouched.
        boxes[2]->setChecked(true);
        boxes[0]->setChecked(false);
        QCOMPARE(editor.collectNode().getPermissions(), 0x324u);
    }

    void typedNumbersAreStoredAndBadOnesBecomeZero()
    {
        QVaultNode editor;
        editor.setNode(richNode());
        // A minus sign is refused for an unsigned field and gives 0, while the signed field below
        // accepts it.
        edit(editor, UInt32_1)->setText("-1");
        edit(editor, Int32_1)->setText("-42");
        edit(editor, Creator)->setText("abc");
        plVaultNode collected = editor.collectNode();
        QCOMPARE(collected.getUInt32_1(), 0u);
        QCOMPARE(collected.getInt32_1(), -42);
        QCOMPARE(collected.getCreator(), 0u);
        QCOMPARE(collected.getUInt32_4(), 4294967295u);
        QCOMPARE(collected.getOwner(), 4294967295u);
    }

    void theAgeGuidIsKeptWhenTheTextIsNotAGuid()
    {
        QVaultNode editor;
        editor.setNode(richNode());
        QCOMPARE(edit(editor, AgeGuid)->text(), QString("FEDCBA9876543210"));
        // Four hex digits are too few for a GUID of sixteen, so the loaded one stays, yet the name
        // edited beside it is stored.
        edit(editor, AgeGuid)->setText("12ab");
        edit(editor, AgeName)->setText("Ahnonay");
        plVaultNode collected = editor.collectNode();
        QCOMPARE(collected.getCreateAgeGuid().toString(), plString("FEDCBA9876543210"));
        QCOMPARE(collected.getCreateAgeName(), plString("Ahnonay"));
        edit(editor, AgeGuid)->setText("0011aabbccddeeff");
        QCOMPARE(editor.collectNode().getCreateAgeGuid().toString(), plString("0011AABBCCDDEEFF"));
    }

    void textsAndStringsAreStoredAsTyped()
    {
        QVaultNode editor;
        editor.setNode(richNode());
        // Three characters in five UTF-8 bytes, which shows that text goes back to the node as
        // UTF-8.
        edit(editor, String64_1)->setText(QString::fromUtf8("\xc3\x89t\xc3\xa9"));
        editor.findChildren<QPlainTextEdit*>().at(1)->setPlainText("a\nb");
        plVaultNode collected = editor.collectNode();
        QCOMPARE(collected.getString64_1(), plString("\xc3\x89t\xc3\xa9"));
        QCOMPARE(collected.getText_2(), plString("a\nb"));
        // The text box turns line breaks into plain newlines, so the \r\n survives only if an
        // unedited text is not read back from the widget.
        QCOMPARE(collected.getText_1(), plString("first\nsecond\r\nthird"));
        QCOMPARE(collected.getNodeID(), 4000000001u);
    }

    void blobSizesAreShown()
    {
        QVaultNode editor;
        editor.setNode(richNode());
        QCOMPARE(editor.findChild<QLabel*>("blob1")->text(), QString("(empty)"));
        QCOMPARE(editor.findChild<QLabel*>("blob2")->text(), QString("5 bytes"));
    }
};

QTEST_MAIN(QVaultNodeTest)
#include "QVaultNodeTest.moc"
