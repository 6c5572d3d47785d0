/*
 * Drives the SDL record editor, the SDL node editor and the saved-state viewer as a user would,
 * and checks tree texts, edit widgets and stored values. One sample record is serialized before
 * the tests run, and most tests load that blob into an editor of their own. Making a tree item
 * current fills the edit area with widgets for its variable. Changed values reach the record
 * through commitEdits(), or when the index or the shown object changes. Each test creates its
 * RecordingPrompts before any editor, so that messages are recorded instead of opening a dialog.
 */
#include "QSDLEditor.h"
#include "NodeNames.h"
#include "NodewrightTestSupport.h"
#include "QColorBox.h"
#include "QColorEdit.h"
#include "QGameServerState.h"
#include "QSDLTreeItem.h"
#include "QVaultSDLNode.h"
#include "SampleGame.h"
#include "TempDir.h"

#include "Debug/plDebug.h"
#include "SDL/plNetGameServerState.h"
#include "SDL/plSDLMgr.h"
#include "SDL/plSDStateVariable.h"
#include "SDL/plStateDataRecord.h"
#include "Stream/hsFileStream.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QLocale>
#include <QSpinBox>
#include <QTreeWidget>
#include <QtTest>

namespace {
// Looks only at the top level and compares the variable name in column 0. Fields of nested records
// are reached through child() instead. Returns null when no variable has the name.
QTreeWidgetItem* topItem(QSDLEditor& editor, const QString& name)
{
    for (int i = 0; i < editor.tree()->topLevelItemCount(); ++i) {
        if (editor.tree()->topLevelItem(i)->text(0) == name)
            return editor.tree()->topLevelItem(i);
    }
    return nullptr;
}

QStringList childTexts(QTreeWidgetItem* item)
{
    QStringList texts;
    for (int i = 0; i < item->childCount(); ++i)
        texts << item->child(i)->text(0);
    return texts;
}

// The text depends on the locale and time zone of the machine, so the expected value is computed
// at run time and not written out as a literal.
QString localTime(uint secs)
{
    return QLocale::system().toString(QDateTime::fromTime_t(secs), QLocale::ShortFormat);
}

// The click lands just inside the corner of the colour box. The colour then comes from the
// function given to QColorEdit::setColorPicker(), which a test must set first.
void clickSwatch(QColorEdit* edit)
{
    QColorBox* box = edit->findChild<QColorBox*>();
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
}
}

class QSDLEditorTest : public QObject {
    Q_OBJECT

    plSDLMgr fMgr;
    // The serialized sample record. It is written once in initTestCase() and serves as the
    // reference for byte comparisons, so a test that needs other bytes works on a copy.
    plVaultBlob fAllTypes;

    // The manager is set before the blob because loading looks up the record's descriptor in it. A
    // failing QVERIFY leaves only this helper, not the test that called it.
    void loadAllTypes(QSDLEditor& editor)
    {
        editor.setManagers(nullptr, &fMgr);
        editor.loadBlob(fAllTypes);
        QVERIFY(editor.record());
    }
    // Qt reports no change when the item is already the current one, so selecting the same name
    // twice in a row does not rebuild the edit area.
    void select(QSDLEditor& editor, const QString& name)
    {
        QTreeWidgetItem* item = topItem(editor, name);
        QVERIFY2(item, qPrintable(name));
        editor.tree()->setCurrentItem(item);
    }
    // The first spin box of the edit area chooses the array element, and the boxes for the value
    // itself follow from position 1. value(0) gives null when the variable has no spin box, where
    // at(0) would assert.
    QSpinBox* indexBox(QSDLEditor& editor)
    {
        return editor.editArea()->findChildren<QSpinBox*>().value(0);
    }

private slots:
    // Qt Test runs this once before the other slots. The tests share the descriptors loaded here,
    // and the record is only needed long enough to be turned into the blob.
    void initTestCase()
    {
        buildNameTables();
        SampleGame::LoadDescriptors(fMgr);
        plStateDataRecord record;
        record.setDescriptor(fMgr.GetDescriptor("AllTypes"));
        SampleGame::FillAllTypes(record);
        fAllTypes = SampleGame::MakeBlob(record);
    }

    void showsTheValueTextOfEveryType()
    {
        RecordingPrompts prompts;
        QSDLEditor editor;
        loadAllTypes(editor);
        QCOMPARE(editor.tree()->topLevelItemCount(), 21);
        QCOMPARE(editor.tree()->headerItem()->text(1), QString("Value"));
        // One row for each of the 21 variables counted above, so a variable added to the sample
        // changes both places. Arrays list their elements separated by commas, as "switches" does
        // with its four values, while a variable of nested records shows only the name of their
        // descriptor.
        const QList<QPair<QString, QString>> expected = {
            { "count", "42" },
            { "ratio", "0.1" },
            { "switches", "True, False, True, True" },
            { "title", "Ae'gura" },
            { "target", "[0001]Lamp01 (100;1)" },
            { "payload", "(incomplete)" },
            { "precise", "2.71828" },
            { "stamp", localTime(1234567890) },
            { "level", "255" },
            { "offset", "-32768" },
            { "dayTime", localTime(3600) },
            { "heading", "hsVector3(0.25,0.5,1)" },
            { "spot", "hsPoint3(10,20,30)" },
            { "tint", "hsColorRGBA(0.2,0.4,0.6)" },
            { "shade", "hsColorRGBA(0.1,0.2,0.3,0.75)" },
            { "turn", "hsQuat(0,0,0.707107,0.707107)" },
            { "lamp", "hsColor32(255,128,0)" },
            { "glass", "hsColor32(1,2,3,4)" },
            { "lamps", "(SDL Record: Lamp)" },
            { "porch", "(SDL Record: Lamp)" },
            { "row", "(SDL Record: Lamp)" },
        };
        for (const auto& pair : expected) {
            QTreeWidgetItem* item = topItem(editor, pair.first);
            QVERIFY2(item, qPrintable(pair.first));
            QCOMPARE(item->text(1), pair.second);
        }
        // The first variable is shown at once.
        QCOMPARE(editor.tree()->currentItem(), topItem(editor, "count"));
        // Position 0 is the index box, so the value 42 is in the second spin box.
        QCOMPARE(editor.editArea()->findChildren<QSpinBox*>().at(1)->value(), 42);
    }

    // Arrays of records get an "Item [n]" level between the variable and the fields, while the
    // fields of "porch" hang directly below it. The child positions used here follow the field
    // order: "bulb" is child 2 of a Lamp and "watts" is child 0 of a bulb.
    void nestedRecordsHangBelowTheirVariable()
    {
        RecordingPrompts prompts;
        QSDLEditor editor;
        loadAllTypes(editor);
        QTreeWidgetItem* lamps = topItem(editor, "lamps");
        QCOMPARE(childTexts(lamps), (QStringList { "Item [0]", "Item [1]" }));
        QCOMPARE(childTexts(lamps->child(1)), (QStringList { "lit", "glow", "bulb" }));
        QCOMPARE(lamps->child(1)->child(0)->text(1), QString("False"));
        QTreeWidgetItem* porch = topItem(editor, "porch");
        QCOMPARE(childTexts(porch), (QStringList { "lit", "glow", "bulb" }));
        QCOMPARE(childTexts(porch->child(2)), (QStringList { "watts", "burnt" }));
        QTreeWidgetItem* row = topItem(editor, "row");
        QCOMPARE(childTexts(row), (QStringList { "Item [0]", "Item [1]", "Item [2]" }));
        QCOMPARE(row->child(2)->child(2)->child(0)->text(1), QString("100"));

        editor.tree()->setCurrentItem(lamps);
        // A variable that holds records has nothing to edit itself: the area stays empty and,
        // unlike for a type without an editor, no message appears.
        QCOMPARE(editor.editArea()->findChildren<QWidget*>().size(), 0);
        QVERIFY(prompts.informations.isEmpty());
        // A nested variable edits like any other.
        editor.tree()->setCurrentItem(row->child(2)->child(2)->child(0));
        editor.editArea()->findChild<QLineEdit*>()->setText("75");
        editor.commitEdits();
        // findVar() returns the base type, and Record() needs the cast to plSDStateVariable.
        // Reading the value back from the editor's record shows that the edit reached the nested
        // record and not just the text in the tree.
        auto* rowVar = static_cast<plSDStateVariable*>(editor.record()->findVar("row"));
        auto* bulb = static_cast<plSDStateVariable*>(rowVar->Record(2)->findVar("bulb"));
        QCOMPARE(bulb->Record(0)->findVar("watts")->Float(0), 75.0f);
    }

    // Each selection reports the type number once, in the order of the loop. The message has an
    // empty title, which is why the recorded texts begin with the separator.
    void typesWithoutAnEditorSayWhichTheyAre()
    {
        RecordingPrompts prompts;
        QSDLEditor editor;
        loadAllTypes(editor);
        for (const char* name : { "precise", "tint", "shade", "payload" })
            select(editor, name);
        QCOMPARE(prompts.informations,
            (QStringList {
                "|Editor Type: 7", "|Editor Type: 52", "|Editor Type: 53", "|Editor Type: 6" }));
        QCOMPARE(editor.editArea()->findChildren<QWidget*>().size(), 0);
    }

    // Visits each top-level variable and moves its index to the last element. Moving the index
    // stores the element being left, so a widget that rounds or normalizes a value nobody edited
    // would show up here as a changed byte or a set modified flag.
    void anUntouchedRecordIsSavedByteForByte()
    {
        RecordingPrompts prompts;
        QSDLEditor editor;
        loadAllTypes(editor);
        for (int i = 0; i < editor.tree()->topLevelItemCount(); ++i) {
            editor.tree()->setCurrentItem(editor.tree()->topLevelItem(i));
            // Variables without spin boxes in their edit area have no index to move.
            if (QSpinBox* index = indexBox(editor))
                index->setValue(index->maximum());
        }
        QVERIFY(!editor.isModified());
        QVERIFY(editor.saveBlob() == fAllTypes);
    }

    // No commitEdits() is needed, because changing the index does the storing. The sample starts
    // as True, False, True, True: element 0 becomes False when the index moves to 1, and element 1
    // becomes True when it moves to 3. The combo box must show the new element only after the old
    // one is stored, or the edit would land in the wrong place.
    void movingTheIndexStoresTheShownElementFirst()
    {
        RecordingPrompts prompts;
        QSDLEditor editor;
        loadAllTypes(editor);
        select(editor, "switches");
        QComboBox* value = editor.editArea()->findChild<QComboBox*>();
        QCOMPARE(value->currentText(), QString("True"));
        value->setCurrentIndex(0);
        indexBox(editor)->setValue(1);
        QCOMPARE(topItem(editor, "switches")->text(1), QString("False, False, True, True"));
        QCOMPARE(value->currentText(), QString("False"));
        value->setCurrentIndex(1);
        indexBox(editor)->setValue(3);
        plStateVariable* var = editor.record()->findVar("switches");
        QCOMPARE(var->Bool(0), uint8_t(0));
        QCOMPARE(var->Bool(1), uint8_t(1));
        QVERIFY(editor.isModified());
    }

    void timesKeepWhatWasNotEditedAndStoreLowSeconds()
    {
        RecordingPrompts prompts;
        QSDLEditor editor;
        loadAllTypes(editor);
        plStateVariable* stamp = editor.record()->findVar("stamp");
        // These seconds need more than 32 bits. Changing only the microseconds must leave them
        // alone; writing them back from a 32-bit date would cut 4294968296 down to 1000.
        stamp->Time(0) = plUnifiedTime(0x100000000ull + 1000, 5);
        select(editor, "title");
        select(editor, "stamp");
        QSpinBox* micros = editor.editArea()->findChildren<QSpinBox*>().at(1);
        QCOMPARE(micros->value(), 5);
        micros->setValue(6);
        editor.commitEdits();
        QCOMPARE(stamp->Time(0), plUnifiedTime(0x100000000ull + 1000, 6));
        QDateTimeEdit* when = editor.editArea()->findChild<QDateTimeEdit*>();
        when->setDateTime(QDateTime::fromTime_t(2000000000));
        editor.commitEdits();
        // Editing the date replaces the seconds as a whole, while the 6 microseconds stored before
        // stay.
        QCOMPARE(stamp->Time(0), plUnifiedTime(2000000000, 6));

        stamp->Time(0) = plUnifiedTime();
        // A default-constructed time has no date to show and reads as N/A.
        QCOMPARE(sdlValueText(stamp), QString("N/A"));

        // The age time of day is one value for the whole variable.
        select(editor, "dayTime");
        // Only the microseconds change, so the 3600 seconds of the sample must still be there
        // afterwards.
        editor.editArea()->findChildren<QSpinBox*>().at(1)->setValue(12);
        editor.commitEdits();
        QCOMPARE(editor.record()->findVar("dayTime")->AgeTime(), plUnifiedTime(3600, 12));
    }

    // Sends each value from 0 to 255 through the colour editor to catch rounding in the
    // conversion. The picked QColor is opaque, yet the stored alpha must stay 77, so alpha has to
    // come from the record and not from the picker.
    void everyColourByteSurvivesTheColourEditor()
    {
        RecordingPrompts prompts;
        QSDLEditor editor;
        loadAllTypes(editor);
        plStateVariable* lamp = editor.record()->findVar("lamp");
        QColor answer;
        QColorEdit::setColorPicker([&](const QColor&, QWidget*) { return answer; });
        for (int v = 0; v < 256; ++v) {
            // The start colour differs from the picked one in every pass, since v and 255 - v are
            // never equal. A store that did nothing would therefore fail the comparison.
            lamp->Color32(0) = hsColor32(uint8_t(v), uint8_t(255 - v), uint8_t(v / 3), 77);
            // From the second pass on "lamp" is already current. Going through "title" makes the
            // editor read the colour that was just put into the record.
            select(editor, "title");
            select(editor, "lamp");
            answer = QColor(255 - v, v, v / 2);
            clickSwatch(editor.editArea()->findChild<QColorEdit*>());
            editor.commitEdits();
            QCOMPARE(lamp->Color32(0), hsColor32(uint8_t(255 - v), uint8_t(v), uint8_t(v / 2), 77));
        }
        // The last pass has v = 255, which picks red 0, green 255 and blue 127.
        QCOMPARE(topItem(editor, "lamp")->text(1), QString("hsColor32(0,255,127)"));
        select(editor, "glass");
        editor.editArea()->findChild<QDoubleSpinBox*>()->setValue(0.5);
        editor.commitEdits();
        // Half opacity is 127.5 of 255 and is stored as 127, so the fraction is cut off. The three
        // colour bytes stay as they were.
        QCOMPARE(editor.record()->findVar("glass")->Color32(0), hsColor32(1, 2, 3, 127));
        // The picker refers to the local variable "answer", so it is removed before that variable
        // goes out of scope.
        QColorEdit::setColorPicker({});
    }

    void keysAndFloatsKeepWhatWasNotEdited()
    {
        RecordingPrompts prompts;
        QSDLEditor editor;
        loadAllTypes(editor);
        plStateVariable* target = editor.record()->findVar("target");
        // Type 400 is beyond the 310 entries of the combo box, which therefore shows no selection.
        // Committing another field must keep 400 and not store the combo's -1.
        target->Uoid(0).setType(400);
        select(editor, "target");
        QCOMPARE(editor.editArea()->findChild<QComboBox*>()->currentIndex(), -1);
        QCOMPARE(editor.editArea()->findChild<QComboBox*>()->count(), 310);
        QList<QLineEdit*> lines = editor.editArea()->findChildren<QLineEdit*>();
        // A spin box contains a line edit of its own, which findChildren() returns as well. The
        // name field is the last in the list.
        lines.last()->setText("Lamp02");
        editor.commitEdits();
        QCOMPARE(target->Uoid(0).getName(), plString("Lamp02"));
        QCOMPARE(target->Uoid(0).getType(), short(400));
        QCOMPARE(target->Uoid(0).getLocation().getSeqPrefix(), 100);
        editor.editArea()->findChild<QComboBox*>()->setCurrentIndex(2);
        // After the index box come the sequence prefix and then the page number, which may be
        // negative.
        editor.editArea()->findChildren<QSpinBox*>().at(2)->setValue(-2);
        editor.commitEdits();
        QCOMPARE(target->Uoid(0).getType(), short(2));
        QCOMPARE(target->Uoid(0).getLocation().getPageNum(), -2);

        // Showing "ratio" and leaving it again must not disturb the float, although its text is
        // only "0.1".
        select(editor, "ratio");
        select(editor, "heading");
        // Searching direct children only skips the line edit inside the index spin box, so
        // position 1 is the Y field.
        editor.editArea()
            ->findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly)
            .at(1)
            ->setText("-4.5");
        editor.commitEdits();
        QCOMPARE(editor.record()->findVar("ratio")->Float(0), 0.1f);
        QCOMPARE(editor.record()->findVar("heading")->Vector(0), hsVector3(0.25f, -4.5f, 1.0f));
    }

    // Covers two ways to end up without a record. An empty blob is accepted silently, while a blob
    // whose descriptor the manager does not know is reported; the single recorded message proves
    // both. In either case the tree is empty and saving gives an empty blob.
    void blobsWithoutRecordsSaveNothing()
    {
        RecordingPrompts prompts;
        QSDLEditor editor;
        editor.setManagers(nullptr, &fMgr);
        editor.loadBlob(plVaultBlob());
        QCOMPARE(editor.tree()->topLevelItemCount(), 0);
        QVERIFY(editor.saveBlob().empty());

        plSDLMgr other;
        editor.setManagers(nullptr, &other);
        editor.loadBlob(fAllTypes);
        QCOMPARE(
            prompts.criticals, QStringList { "Error|No SDL Descriptor for AllTypes (version 3)" });
        QCOMPARE(editor.tree()->topLevelItemCount(), 0);
        QVERIFY(editor.saveBlob().empty());
        // The descriptor name is read from the blob alone, without a manager.
        QCOMPARE(sdlDescriptorName(fAllTypes), QString("AllTypes"));
        QCOMPARE(sdlDescriptorName(plVaultBlob()), QString("(No SDL Descriptor)"));
    }

    // Two extra bytes do not stop the record from loading; the log reports the difference of 2.
    void bytesLeftAfterTheRecordAreLogged()
    {
        RecordingPrompts prompts;
        std::vector<uint8_t> bytes = fAllTypes.bytes();
        bytes.push_back(0);
        bytes.push_back(0);
        plVaultBlob longer;
        longer.setData(bytes.size(), bytes.data());
        QStringList lines;
        plDebug::SetCaptureSink(
            [&](int, const std::string& line) { lines << QString::fromStdString(line); });
        QSDLEditor editor;
        editor.setManagers(nullptr, &fMgr);
        editor.loadBlob(longer);
        // The sink writes to the local list, so it is removed as soon as loading is done.
        plDebug::SetCaptureSink({});
        QVERIFY(editor.record());
        QVERIFY2(lines.join("\n").contains("[AllTypes] SDL size-read difference: 2"),
            qPrintable(lines.join("\n")));
    }

    // Collecting an unedited node returns its blob as it came, including the extra byte. Once
    // "count" is edited the blob is written anew from the record, so the extra byte is gone and
    // the size is that of the sample again.
    void theSDLNodeEditorWritesTheBlobOnlyWhenTheRecordChanged()
    {
        RecordingPrompts prompts;
        plVaultNode node;
        node.setNodeID(5);
        node.setNodeType(plVaultNode::kSDL);
        node.setInt32_1(17);
        // Bytes after the record: kept as long as nothing is edited.
        std::vector<uint8_t> bytes = fAllTypes.bytes();
        bytes.push_back(9);
        plVaultBlob blob;
        blob.setData(bytes.size(), bytes.data());
        node.setBlob_1(blob);
        QVaultSDLNode sdl;
        sdl.attachManagers(nullptr, &fMgr);
        sdl.setNode(node);
        QCOMPARE(sdl.editorTitle(), QString("SDL"));
        // Entry 2 stands for the stored value 17, and entry 1, chosen below, for 16.
        QCOMPARE(sdl.typeCombo()->currentIndex(), 2);
        QVERIFY(sdl.collectNode() == node);
        sdl.editor()->tree()->setCurrentItem(topItem(*sdl.editor(), "count"));
        sdl.editor()->editArea()->findChildren<QSpinBox*>().at(1)->setValue(1);
        sdl.typeCombo()->setCurrentIndex(1);
        plVaultNode collected = sdl.collectNode();
        QCOMPARE(collected.getInt32_1(), 16);
        QCOMPARE(collected.getBlob_1().getSize(), fAllTypes.getSize());

        plVaultNode empty = node;
        empty.setBlob_1(plVaultBlob());
        sdl.setNode(empty);
        QVERIFY(sdl.collectNode().getBlob_1().empty());
        QVERIFY(prompts.criticals.isEmpty());

        plVaultNode folder = node;
        folder.setNodeType(plVaultNode::kFolder);
        sdl.setNode(folder);
        // The SDL editor does not take a folder node, so it has nothing valid to collect.
        QVERIFY(!sdl.collectNode().isValid());
    }

    void savedStatesStartAtTheirAgeSDLHook()
    {
        RecordingPrompts prompts;
        TempDir dir;
        SampleGame::Write(dir.path().string());
        struct Case {
            const char* file;
            int objects;
            // Index of the object shown first, or -1 for a state without objects.
            int start;
        };
        const Case cases[] = { { "Harbor_1.sav", 3, 1 }, { "Harbor_2.sav", 2, 1 },
            { "Garden.sav", 1, 0 }, { "My_Age_7.sav", 0, -1 } };
        for (const Case& c : cases) {
            plNetGameServerState state;
            hsFileStream file(PlasmaVer::PotS);
            QVERIFY(file.open(dir.file(std::string("sav/4D7946/current/") + c.file), fmRead));
            state.read(&file);
            QGameServerState viewer;
            viewer.setState(&state);
            QCOMPARE(viewer.objectCombo()->count(), c.objects);
            QCOMPARE(viewer.objectCombo()->currentIndex(), c.start);
            QCOMPARE(viewer.objectCombo()->isEnabled(), c.objects > 0);
            QCOMPARE(viewer.editor()->isEnabled(), c.objects > 0);
            if (c.objects > 0) {
                // The pointers are equal, so the viewer edits the state's own records and not
                // copies. The state is declared before the viewer and thus outlives it.
                QCOMPARE(viewer.editor()->record(), state.getRecord(size_t(c.start)));
                viewer.objectCombo()->setCurrentIndex(c.objects - 1);
                QCOMPARE(viewer.editor()->record(), state.getRecord(size_t(c.objects - 1)));
            }
        }
        // Switching objects stores the value being edited first.
        plNetGameServerState state;
        hsFileStream file(PlasmaVer::PotS);
        QVERIFY(file.open(dir.file("sav/4D7946/current/Harbor_1.sav"), fmRead));
        state.read(&file);
        QGameServerState viewer;
        viewer.setState(&state);
        viewer.editor()->tree()->setCurrentItem(topItem(*viewer.editor(), "tide"));
        viewer.editor()->editArea()->findChildren<QSpinBox*>().at(1)->setValue(5);
        viewer.objectCombo()->setCurrentIndex(2);
        // Harbor_1.sav opens at object 1, so the edited "tide" belongs to record 1 even though
        // object 2 is shown by now.
        QCOMPARE(state.getRecord(1)->findVar("tide")->Int(0), 5);
    }
};

QTEST_MAIN(QSDLEditorTest)
#include "QSDLEditorTest.moc"
