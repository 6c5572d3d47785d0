/*
 * Checks the editors that the factory picks by node type, from player and folder to age info.
 * Helpers build a node, obtain its editor and find a widget by the label of its grid row, so the
 * tests depend on visible labels rather than on member names. Most tests then follow one path: the
 * node is shown, widgets are changed, collectNode is called and the stored fields are compared.
 * Two rules recur: fields without a widget are carried through, and values a widget cannot
 * represent stay as they were until the user edits them.
 */
#include "NodeEditorFactory.h"
#include "NodeNames.h"
#include "QLinkLabel.h"
#include "QVaultAgeInfoList.h"
#include "QVaultAgeInfoNode.h"
#include "QVaultAgeNode.h"
#include "QVaultChronicleNode.h"
#include "QVaultFolderNode.h"
#include "QVaultImageNode.h"
#include "QVaultLinkNode.h"
#include "QVaultPlayerInfoList.h"
#include "QVaultPlayerInfoNode.h"
#include "QVaultPlayerNode.h"
#include "QVaultSDLNode.h"
#include "QVaultTextNode.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

#include <memory>

namespace {
// The owner and the age name have no row in the typed editors, so they reveal whether a collected
// node was built from the shown one or from scratch. The default id is nonzero because the factory
// makes no editor for a node with id 0.
plVaultNode makeNode(unsigned type, uint32_t id = 501)
{
    plVaultNode node;
    node.setNodeID(id);
    node.setNodeType(type);
    node.setOwner(77);
    node.setCreateAgeName("Relto");
    return node;
}

// The length comes from the string object and not from a terminator, so zero bytes inside the data
// are kept.
plVaultBlob bytesBlob(const std::string& bytes)
{
    plVaultBlob blob;
    blob.setData(bytes.size(), reinterpret_cast<const uint8_t*>(bytes.data()));
    return blob;
}

// The editor gets no parent, which leaves the returned pointer as its sole owner. The result is
// null when the factory has no editor for the node, and a test can check for that directly.
std::unique_ptr<QVaultNodeEdit> editorFor(const plVaultNode& node)
{
    return std::unique_ptr<QVaultNodeEdit>(makeNodeEditor(nullptr, node, nullptr, nullptr));
}

// The widget in the grid row whose label in column 0 is `label`, at `column`.
template <class W> W* field(QWidget* editor, const QString& label, int column = 1)
{
    auto* grid = qobject_cast<QGridLayout*>(editor->layout());
    if (!grid)
        return nullptr;
    // Rows are searched from the top and the first exact match wins, colon included. An empty cell
    // or a widget of another class gives null, the same as an unknown label.
    for (int row = 0; row < grid->rowCount(); ++row) {
        QLayoutItem* item = grid->itemAtPosition(row, 0);
        auto* text = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
        if (text && text->text() == label) {
            QLayoutItem* at = grid->itemAtPosition(row, column);
            return at ? qobject_cast<W*>(at->widget()) : nullptr;
        }
    }
    return nullptr;
}

// Labels from top to bottom. Rows whose first column is empty or holds something other than a
// label are skipped, so the list can be compared with the expected one as a whole. The editor must
// already have a grid layout.
QStringList rowLabels(QWidget* editor)
{
    auto* grid = qobject_cast<QGridLayout*>(editor->layout());
    QStringList labels;
    for (int row = 0; row < grid->rowCount(); ++row) {
        QLayoutItem* item = grid->itemAtPosition(row, 0);
        if (auto* text = item ? qobject_cast<QLabel*>(item->widget()) : nullptr)
            labels << text->text();
    }
    return labels;
}

// QTest clicks the centre of a widget when no point is given. The point passed here lies near the
// top left corner instead, where left-aligned text begins, however wide the label is.
void clickLink(QLinkLabel* link)
{
    QTest::mouseClick(link, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
}
}

class QVaultTypedEditorTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this once before the other slots, so the name tables exist before the first
    // editor is created.
    void initTestCase() { buildNameTables(); }

    // QtTest pairs this slot with the one of the same name without _data and runs that one once
    // for each row. The column names must match the names used in QFETCH there, and the value
    // types must match too, which is why the type numbers carry a u suffix.
    void theFactoryMakesTheEditorOfEachTypeWithItsTitle_data()
    {
        QTest::addColumn<unsigned>("type");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QStringList>("rows");
        // Shared by types 22, 30 and 34, whose editors are different classes with the same two
        // rows.
        const QStringList folderRows { "Folder Type:", "Folder Name:" };
        QTest::newRow("player") << 2u << "Player"
                                << "QVaultPlayerNode"
                                << QStringList { "Player Name:", "Avatar Shape:", "Account UUID:" };
        QTest::newRow("age") << 3u << "Age Instance"
                             << "QVaultAgeNode" << QStringList { "Age Instance GUID:" };
        QTest::newRow("folder") << 22u << "Folder"
                                << "QVaultFolderNode" << folderRows;
        QTest::newRow("player info")
            << 23u << "Player Info"
            << "QVaultPlayerInfoNode" << QStringList { "Player Name:", "Player ID:" };
        QTest::newRow("image") << 25u << "Image"
                               << "QVaultImageNode" << QStringList { "Title:", "Type:" };
        QTest::newRow("text note")
            << 26u << "Text Note"
            << "QVaultTextNode" << QStringList { "Title:", "Type:", "Contents:" };
        QTest::newRow("sdl") << 27u << "SDL"
                             << "QVaultSDLNode" << QStringList { "Type:" };
        // The flags row has one label but two check boxes, in columns 1 and 2, so it appears once
        // in the expected list.
        QTest::newRow("age link") << 28u << "Age Link"
                                  << "QVaultLinkNode"
                                  << QStringList { "Link Flags:", "Spawn Points:" };
        QTest::newRow("chronicle")
            << 29u << "Chronicle"
            << "QVaultChronicleNode"
            << QStringList { "Chronicle Type:", "Chronicle Name:", "Chronicle Value:" };
        QTest::newRow("player info list") << 30u << "Player Info List"
                                          << "QVaultPlayerInfoList" << folderRows;
        QTest::newRow("age info") << 33u << "Age Info"
                                  << "QVaultAgeInfoNode"
                                  << QStringList { "Age ID:", "Age Czar ID:", "Age Filename:",
                                         "Age Instance Name:", "Age User Defined Name:",
                                         "Age Description:", "Age Instance GUID:" };
        QTest::newRow("age info list") << 34u << "Age Info List"
                                       << "QVaultAgeInfoList" << folderRows;
    }
    void theFactoryMakesTheEditorOfEachTypeWithItsTitle()
    {
        QFETCH(unsigned, type);
        QFETCH(QString, title);
        QFETCH(QString, className);
        QFETCH(QStringList, rows);
        // Declared before the editor so that it is destroyed after it. The editor then removes
        // itself from its parent; in the opposite order the parent would delete its child first
        // and the smart pointer would delete it again.
        QWidget parent;
        std::unique_ptr<QVaultNodeEdit> editor(
            makeNodeEditor(&parent, makeNode(type), nullptr, nullptr));
        QVERIFY(editor);
        QCOMPARE(editor->parentWidget(), &parent);
        QCOMPARE(editor->editorTitle(), title);
        // The meta object gives the real class behind the base pointer, so an editor of a related
        // class with equal rows would still fail here.
        QCOMPARE(QString(editor->metaObject()->className()), className);
        QCOMPARE(editor->node().getNodeID(), 501u);
        QCOMPARE(rowLabels(editor.get()), rows);
        auto* grid = qobject_cast<QGridLayout*>(editor->layout());
        QCOMPARE(grid->spacing(), 8);
        QCOMPARE(grid->contentsMargins(), QMargins(8, 8, 8, 8));
    }

    // Covers type numbers between and beyond the supported ones, and then a supported type with id
    // 0, which is refused because of the id alone.
    void otherTypesAndInvalidNodesGetNoTypedEditor()
    {
        for (unsigned type : { 0u, 4u, 5u, 6u, 7u, 24u, 32u, 35u, 36u })
            QVERIFY2(!editorFor(makeNode(type)), qPrintable(QString::number(type)));
        QVERIFY(!editorFor(makeNode(plVaultNode::kFolder, 0)));
    }

    // An editor can be handed a node of a type it was not made for. It must then collect a default
    // node, and neither return the foreign node nor write its own widgets into it. Type 27 is not
    // among those tried here.
    void theCollectedNodeIsADefaultNodeWhenTheTypeDoesNotFit()
    {
        for (unsigned type : { 2u, 3u, 22u, 23u, 25u, 26u, 28u, 29u, 30u, 33u, 34u }) {
            auto editor = editorFor(makeNode(type));
            editor->setNode(makeNode(plVaultNode::kMarker));
            QVERIFY2(editor->collectNode() == plVaultNode(), qPrintable(QString::number(type)));
        }
    }

    // Name, shape and account come from three different string fields, two of them
    // case-insensitive. Each gets a distinct text, so a swapped pair would show up in the
    // comparisons.
    void thePlayerEditorShowsAndStoresNameShapeAndAccount()
    {
        plVaultNode node = makeNode(plVaultNode::kPlayer);
        node.setIString64_1("Zeke");
        node.setString64_1("Male");
        node.setIString64_2("0123abcd-0000-1111-2222-333344445555");
        auto editor = editorFor(node);
        auto* name = field<QLineEdit>(editor.get(), "Player Name:");
        auto* shape = field<QLineEdit>(editor.get(), "Avatar Shape:");
        auto* uuid = field<QLineEdit>(editor.get(), "Account UUID:");
        QCOMPARE(name->text(), QString("Zeke"));
        QCOMPARE(shape->text(), QString("Male"));
        QCOMPARE(uuid->text(), QString("0123abcd-0000-1111-2222-333344445555"));

        int pos = 0;
        // Right in length and dashes, but the last character is not a hex digit. The validator has
        // to answer Invalid and not Intermediate, since a line edit refuses a keystroke only for
        // Invalid. Both arguments are variables because validate takes them by reference.
        QString bad = "0123abcd-0000-1111-2222-33334444555Z";
        QCOMPARE(uuid->validator()->validate(bad, pos), QValidator::Invalid);

        name->setText("Zeke Jr");
        shape->setText("Yeesha");
        plVaultNode stored = editor->collectNode();
        QCOMPARE(stored.getIString64_1(), plString("Zeke Jr"));
        QCOMPARE(stored.getString64_1(), plString("Yeesha"));
        QCOMPARE(stored.getIString64_2(), node.getIString64_2());
        // The owner has no row in this editor, so 77 can only come from the node that was shown.
        QCOMPARE(stored.getOwner(), 77u);
        // Collecting also updates the node the editor holds, so node() and the returned value
        // agree afterwards.
        QVERIFY(editor->node() == stored);
    }

    void theAvatarShapeCompleterOffersShapesIgnoringCase()
    {
        auto editor = editorFor(makeNode(plVaultNode::kPlayer));
        QCompleter* completer = field<QLineEdit>(editor.get(), "Avatar Shape:")->completer();
        QVERIFY(completer);
        QCOMPARE(completer->caseSensitivity(), Qt::CaseInsensitive);
        // The lower-case prefix must match names that start with a capital.
        completer->setCompletionPrefix("yee");
        QStringList offered;
        // setCurrentRow returns false once the row is past the last match, which ends the loop
        // without asking for a count.
        for (int i = 0; completer->setCurrentRow(i); ++i)
            offered << completer->currentCompletion();
        QCOMPARE(offered, (QStringList { "Yeesha", "YeeshaNoGlow" }));
    }

    // Follows GUID text through both editors that have such a row. Sixteen hex digits are stored
    // in upper case; other text leaves the GUID as it was.
    void guidEditsStoreKorvanesFormAndKeepTheOldGuidForBadText()
    {
        plVaultNode age = makeNode(plVaultNode::kAge);
        age.setString64_1("00000000000000AB");
        auto editor = editorFor(age);
        auto* guid = field<QLineEdit>(editor.get(), "Age Instance GUID:");
        QCOMPARE(guid->text(), QString("00000000000000AB"));
        int pos = 0;
        // Sixteen characters, of which only the final g is not a hex digit.
        QString text = "0123456789abcdeg";
        QCOMPARE(guid->validator()->validate(text, pos), QValidator::Invalid);

        guid->setText("0123456789abcdef");
        QCOMPARE(editor->collectNode().getString64_1(), plString("0123456789ABCDEF"));
        // setText does not stop at the validator, so unsuitable text can reach collectNode and has
        // to be handled there.
        guid->setText("");
        // The GUID kept is the one from the previous collection, not the 00000000000000AB the
        // editor was opened with. Each collection thus becomes the new fallback.
        QCOMPARE(editor->collectNode().getString64_1(), plString("0123456789ABCDEF"));

        plVaultNode info = makeNode(plVaultNode::kAgeInfo);
        // Age info nodes hold the GUID in the fourth string, while age nodes use the first. Here
        // the first string is the age filename, so writing to the wrong one would destroy another
        // field.
        info.setString64_4("FEDCBA9876543210");
        auto infoEditor = editorFor(info);
        auto* infoGuid = field<QLineEdit>(infoEditor.get(), "Age Instance GUID:", 1);
        QCOMPARE(infoGuid->text(), QString("FEDCBA9876543210"));
        // Three digits are rejected, but the filename set next must still be stored: one bad field
        // does not block the others.
        infoGuid->setText("abc");
        field<QLineEdit>(infoEditor.get(), "Age Filename:")->setText("Teledahn");
        plVaultNode stored = infoEditor->collectNode();
        QCOMPARE(stored.getString64_4(), plString("FEDCBA9876543210"));
        QCOMPARE(stored.getString64_1(), plString("Teledahn"));
        infoGuid->setText("00000000000000ff");
        QCOMPARE(infoEditor->collectNode().getString64_4(), plString("00000000000000FF"));

        // A fresh editor starts with the zero GUID.
        QVaultAgeNode fresh;
        QCOMPARE(fresh.guidEdit()->text(), QString("0000000000000000"));
    }

    // Runs the same checks on the three folder-like types. The number 23 must appear as "Ages I
    // Own", and choosing "Inbox" must store 1.
    void folderEditorsShowTypeNamesAndStoreTypeAndName()
    {
        for (unsigned type : { 22u, 30u, 34u }) {
            plVaultNode node = makeNode(type);
            node.setInt32_1(23);
            auto editor = editorFor(node);
            auto* combo = field<QComboBox>(editor.get(), "Folder Type:");
            auto* name = field<QLineEdit>(editor.get(), "Folder Name:");
            QCOMPARE(combo->count(), 27);
            QCOMPARE(combo->currentText(), QString("Ages I Own"));
            QVERIFY(combo->itemIcon(0).isNull());
            QCOMPARE(name->text(), QString());
            // The row is looked up by text, so the test does not assume that a row index equals
            // the stored type number.
            combo->setCurrentIndex(combo->findText("Inbox"));
            name->setText("Letters");
            plVaultNode stored = editor->collectNode();
            QCOMPARE(stored.getInt32_1(), 1);
            QCOMPARE(stored.getString64_1(), plString("Letters"));
            // The folder type chosen in the box is a separate field from the node type, which must
            // stay what the editor was made for.
            QCOMPARE(stored.getNodeType(), type);
        }
    }

    void thePlayerInfoEditorSubscribesToThePlayer()
    {
        plVaultNode node = makeNode(plVaultNode::kPlayerInfo);
        node.setIString64_1("Atrus");
        node.setUInt32_1(30001);
        auto editor = editorFor(node);
        auto* id = field<QSpinBox>(editor.get(), "Player ID:");
        QCOMPARE(field<QLineEdit>(editor.get(), "Player Name:")->text(), QString("Atrus"));
        QCOMPARE(id->value(), 30001);
        // A spin box holds a signed int, so its limit is the largest int although the stored field
        // is unsigned. Ids above that cannot be shown.
        QCOMPARE(id->maximum(), 2147483647);
        QSignalSpy spy(editor.get(), &QVaultNodeEdit::subscribe);
        auto* link = field<QLinkLabel>(editor.get(), "Player ID:", 2);
        QCOMPARE(link->text(), QString("Subscribe"));
        clickLink(link);
        // The second click follows a change that has not been collected. The signal must carry 42,
        // so the link reads the box at the moment of the click and not the id in the node.
        id->setValue(42);
        clickLink(link);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(0).at(0).toUInt(), 30001u);
        QCOMPARE(spy.at(1).at(0).toUInt(), 42u);
        QCOMPARE(editor->collectNode().getUInt32_1(), 42u);
    }

    // The contents live in a blob as UTF-8 bytes, while the type is shown by name, with 3
    // appearing as "Invite". Contents that were empty and not touched must come back as an empty
    // blob.
    void theTextNoteEditorKeepsLineBreaksAndEmptyContents()
    {
        plVaultNode node = makeNode(plVaultNode::kTextNote);
        node.setString64_1("Hello");
        node.setInt32_1(3);
        auto editor = editorFor(node);
        auto* type = field<QComboBox>(editor.get(), "Type:");
        auto* contents = field<QPlainTextEdit>(editor.get(), "Contents:");
        QCOMPARE(field<QLineEdit>(editor.get(), "Title:")->text(), QString("Hello"));
        QCOMPARE(type->currentText(), QString("Invite"));
        QCOMPARE(type->count(), 6);
        QCOMPARE(type->itemText(5), QString("Visit Revokation"));
        QCOMPARE(contents->toPlainText(), QString());
        QVERIFY(editor->collectNode().getBlob_1().empty());

        contents->setPlainText(QString::fromUtf8("Línea 1\nLine 2"));
        type->setCurrentIndex(1);
        plVaultNode stored = editor->collectNode();
        // The accented letter becomes the two bytes C3 AD. The escape ends properly because the n
        // after it is not a hex digit.
        QVERIFY(stored.getBlob_1() == bytesBlob("L\xC3\xADnea 1\nLine 2"));
        QCOMPARE(stored.getInt32_1(), 1);

        // Shown again after the blob was emptied elsewhere, the box is empty;
        // emptying the box writes an empty blob.
        plVaultNode emptied = stored;
        emptied.setBlob_1(plVaultBlob());
        // The editor is reused on purpose: text left in the box from the node before would
        // otherwise pass for the contents of this one.
        editor->setNode(emptied);
        QCOMPARE(contents->toPlainText(), QString());
        editor->setNode(stored);
        contents->setPlainText(QString());
        QVERIFY(editor->collectNode().getBlob_1().empty());
    }

    // Each check box has its own integer field, the first for unlocked and the second for
    // volatile, stored as 0 or 1. The spawn points are plain bytes in the blob. Both boxes are
    // flipped in opposite directions, so mixing up the two fields would be noticed.
    void theAgeLinkEditorShowsFlagsAndSpawnPoints()
    {
        plVaultNode node = makeNode(plVaultNode::kAgeLink);
        node.setInt32_1(1);
        node.setInt32_2(0);
        node.setBlob_1(bytesBlob("LinkInPointDefault:;"));
        auto editor = editorFor(node);
        auto* unlocked = field<QCheckBox>(editor.get(), "Link Flags:", 1);
        auto* isVolatile = field<QCheckBox>(editor.get(), "Link Flags:", 2);
        auto* spawn = field<QLineEdit>(editor.get(), "Spawn Points:");
        QCOMPARE(unlocked->text(), QString("Unlocked"));
        QCOMPARE(isVolatile->text(), QString("Volatile"));
        QVERIFY(unlocked->isChecked());
        QVERIFY(!isVolatile->isChecked());
        QCOMPARE(spawn->text(), QString("LinkInPointDefault:;"));
        unlocked->setChecked(false);
        isVolatile->setChecked(true);
        spawn->setText("Dock:;");
        plVaultNode stored = editor->collectNode();
        QCOMPARE(stored.getInt32_1(), 0);
        QCOMPARE(stored.getInt32_2(), 1);
        QVERIFY(stored.getBlob_1() == bytesBlob("Dock:;"));
    }

    // The type box must cover the full signed range, so the lowest int is loaded and the highest
    // is stored. The name is left alone and has to survive the other two edits.
    void theChronicleEditorStoresTypeNameAndValue()
    {
        plVaultNode node = makeNode(plVaultNode::kChronicle);
        node.setInt32_1(-2147483647 - 1);
        node.setString64_1("Visits");
        node.setText_1("12");
        auto editor = editorFor(node);
        auto* type = field<QSpinBox>(editor.get(), "Chronicle Type:");
        QCOMPARE(type->value(), -2147483647 - 1);
        QCOMPARE(field<QLineEdit>(editor.get(), "Chronicle Name:")->text(), QString("Visits"));
        auto* value = field<QLineEdit>(editor.get(), "Chronicle Value:");
        QCOMPARE(value->text(), QString("12"));
        type->setValue(2147483647);
        value->setText("13");
        plVaultNode stored = editor->collectNode();
        QCOMPARE(stored.getInt32_1(), 2147483647);
        QCOMPARE(stored.getText_1(), plString("13"));
        QCOMPARE(stored.getString64_1(), plString("Visits"));
    }

    void longTextsAreShownAndEditedWhole()
    {
        // Longer than the 32767 characters a plain line edit takes.
        const std::string text(40000, 'v');
        // Pairs a row label with a function that reads the field behind it. The lambdas below
        // capture nothing, which lets them convert to plain function pointers.
        struct Case {
            unsigned type;
            const char* label;
            plString (*stored)(const plVaultNode&);
        };
        const Case cases[] = {
            { plVaultNode::kChronicle, "Chronicle Value:",
                [](const plVaultNode& n) { return n.getText_1(); } },
            { plVaultNode::kAgeInfo, "Age Description:",
                [](const plVaultNode& n) { return n.getText_1(); } },
            { plVaultNode::kFolder, "Folder Name:",
                [](const plVaultNode& n) { return n.getString64_1(); } },
            { plVaultNode::kAgeLink, "Spawn Points:",
                [](const plVaultNode& n) {
                    plVaultBlob blob = n.getBlob_1();
                    // A blob carries its size and need not end in a zero byte, so the length is
                    // passed explicitly.
                    return plString(std::string(
                        reinterpret_cast<const char*>(blob.getData()), blob.getSize()));
                } },
        };
        for (const Case& c : cases) {
            plVaultNode node = makeNode(c.type);
            // The text goes into three fields at once, so the same setup serves each case wherever
            // its editor looks.
            node.setText_1(text.c_str());
            node.setString64_1(text.c_str());
            node.setBlob_1(bytesBlob(text));
            auto editor = editorFor(node);
            auto* edit = field<QLineEdit>(editor.get(), c.label);
            QVERIFY2(edit, c.label);
            QCOMPARE(edit->text().size(), 40000);
            // One character is added so that collecting must read the widget. With 40000
            // characters unchanged, a shortened text could be hidden by the editor keeping the old
            // value; now 40001 have to arrive.
            edit->setText(edit->text() + "w");
            QCOMPARE(c.stored(editor->collectNode()), plString((text + "w").c_str()));
        }
    }

    // Nearly each row here maps to a field of its own, so the loaded values differ from one
    // another and from the values typed later. A pair of crossed fields fails either when shown or
    // when stored.
    void theAgeInfoEditorStoresEveryFieldAndSubscribesToAgeAndCzar()
    {
        plVaultNode node = makeNode(plVaultNode::kAgeInfo);
        node.setUInt32_1(20017);
        node.setUInt32_2(30001);
        node.setString64_1("Neighborhood");
        node.setString64_2("Bevin");
        node.setString64_3("DRC Hood");
        node.setText_1("A quiet place");
        auto editor = editorFor(node);
        QWidget* e = editor.get();
        QCOMPARE(field<QSpinBox>(e, "Age ID:")->value(), 20017);
        QCOMPARE(field<QSpinBox>(e, "Age Czar ID:")->value(), 30001);
        QCOMPARE(field<QLineEdit>(e, "Age Filename:")->text(), QString("Neighborhood"));
        QCOMPARE(field<QLineEdit>(e, "Age Instance Name:")->text(), QString("Bevin"));
        QCOMPARE(field<QLineEdit>(e, "Age User Defined Name:")->text(), QString("DRC Hood"));
        QCOMPARE(field<QLineEdit>(e, "Age Description:")->text(), QString("A quiet place"));
        // The GUID field was not set on this node, and the editor displays that as sixteen zeros.
        QCOMPARE(field<QLineEdit>(e, "Age Instance GUID:")->text(), QString("0000000000000000"));

        QSignalSpy spy(editor.get(), &QVaultNodeEdit::subscribe);
        // Changed before the clicks, so the two signals prove different things: the age id is
        // still the loaded 20017, while the czar id is the new 12345. Both links share one signal,
        // and only the order of the clicks tells them apart.
        field<QSpinBox>(e, "Age Czar ID:")->setValue(12345);
        clickLink(field<QLinkLabel>(e, "Age ID:", 2));
        clickLink(field<QLinkLabel>(e, "Age Czar ID:", 2));
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(0).at(0).toUInt(), 20017u);
        QCOMPARE(spy.at(1).at(0).toUInt(), 12345u);

        field<QSpinBox>(e, "Age ID:")->setValue(7);
        field<QLineEdit>(e, "Age Filename:")->setText("Garden");
        field<QLineEdit>(e, "Age Instance Name:")->setText("Eder Kemo");
        field<QLineEdit>(e, "Age User Defined Name:")->setText("Mine");
        field<QLineEdit>(e, "Age Description:")->setText("Bugs");
        field<QLineEdit>(e, "Age Instance GUID:")->setText("00000000000000cd");
        plVaultNode stored = editor->collectNode();
        QCOMPARE(stored.getUInt32_1(), 7u);
        // This value comes from the change made before the clicks; subscribing does not reset it.
        QCOMPARE(stored.getUInt32_2(), 12345u);
        QCOMPARE(stored.getString64_1(), plString("Garden"));
        QCOMPARE(stored.getString64_2(), plString("Eder Kemo"));
        QCOMPARE(stored.getString64_3(), plString("Mine"));
        QCOMPARE(stored.getText_1(), plString("Bugs"));
        QCOMPARE(stored.getString64_4(), plString("00000000000000CD"));
    }

    // Values a widget cannot show, and texts a widget would rewrite, survive
    // an editor that was only looked at, also after it was shown again.
    void showingAndStoringLeavesEveryNodeAsItWas()
    {
        std::vector<plVaultNode> nodes;
        // Adds a node and returns a reference so that a caller can alter one field in the same
        // statement. The reference must not be kept, because the next push_back may move the
        // nodes.
        auto add = [&nodes](unsigned type) -> plVaultNode& {
            nodes.push_back(makeNode(type));
            plVaultNode& node = nodes.back();
            node.setInt32_1(99);
            // A check box knows just on and off, so -5 can survive only if the editor leaves an
            // untouched flag alone.
            node.setInt32_2(-5);
            // Both unsigned numbers exceed the spin box limit of 2147483647, the second by exactly
            // one.
            node.setUInt32_1(4000000000u);
            node.setUInt32_2(2147483648u);
            // Valid as a GUID but in lower case, which an edit would store in upper case.
            // Unedited, it must keep its case.
            node.setString64_1("abcdefabcdefabcd");
            node.setString64_4("0123456789abcdef");
            node.setIString64_2("not-a-uuid");
            node.setText_1("line\r\nbreak");
            // The length is given because a zero byte sits in the middle and would end the string
            // early. FF and FE never occur in UTF-8, so these six bytes cannot pass through a text
            // widget unchanged.
            node.setBlob_1(bytesBlob(std::string("\xFF\xFE\0\x01\r\n", 6)));
            node.setBlob_2(bytesBlob("kept"));
            return node;
        };
        for (unsigned type : { 2u, 3u, 22u, 23u, 25u, 26u, 28u, 29u, 30u, 33u, 34u })
            add(type);
        // Further nodes for cases the shared values leave out: a negative note type and GUID
        // fields that hold no GUID.
        add(plVaultNode::kTextNote).setInt32_1(-1);
        add(plVaultNode::kAge).setString64_1("not a guid");
        add(plVaultNode::kAgeInfo).setString64_4("");
        for (const plVaultNode& node : nodes) {
            auto editor = editorFor(node);
            QVERIFY(editor);
            const QString what = editor->editorTitle();
            QVERIFY2(editor->collectNode() == node, qPrintable(what));
            // Showing the node again after a collection catches an editor that remembers its
            // widgets as edited, or compares them with outdated text.
            editor->setNode(node);
            QVERIFY2(editor->collectNode() == node, qPrintable(what));
        }
    }
};

// Provides a main with an application object, which widgets need. The include after it is required
// because a class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(QVaultTypedEditorTest)
#include "QVaultTypedEditorTest.moc"
