/*
 * Checks the table that maps class indices to display names and icons, and that the pictures it
 * relies on can be loaded. Names are compared slot by slot with a second reading of the data file,
 * while a fixed set of cases covers the type numbers whose upper bits select a form or mean that
 * there is no class. The switch for type IDs is shared state, so it is reset after each test.
 */
#include "ClassNames.h"

#include <QGuiApplication>
#include <QtTest>

#include <map>

namespace {

/// Every named slot as the data file lists it, read here on its own so the
/// table that the program builds is checked slot by slot.
std::map<int, QString> namedSlots()
{
    // The data file is a list of CLASS_NAME lines; here each expands to one insertion. An index
    // listed twice is inserted once, so a duplicate would lower the count checked below.
    std::map<int, QString> named;
#define CLASS_NAME(index, text) named.emplace(index, QStringLiteral(text));
#include "ClassNames.def"
#undef CLASS_NAME
    return named;
}

/// The unnamed stretches of the index space.
bool isUnnamedSlot(int index)
{
    // These stretches hold 1 + 3 + 143 + 57 + 26 = 230 slots, the total that the slot test
    // expects.
    return index == 155 || (index >= 314 && index <= 316) || (index >= 369 && index <= 511)
        || (index >= 1000 && index <= 1056) || (index >= 1254 && index <= 1279);
}

QImage iconImage(const QIcon& icon)
{
    // Icons have no comparison of their own, so they are compared by their pixels at one fixed
    // size.
    return icon.pixmap(16, 16).toImage();
}

} // namespace

class ClassNamesTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { setShowTypeIDs(false); }

    void everySlotHoldsItsNameOrTheFallback()
    {
        const auto named = namedSlots();
        QCOMPARE(int(named.size()), 1050);
        QCOMPARE(named.rbegin()->first, 1253);
        int unnamed = 0;
        for (int i = 0; i < kClassSlotCount; ++i) {
            auto it = named.find(i);
            // Works both ways: a name inside an unnamed stretch fails, and so does a gap outside
            // them.
            QCOMPARE(isUnnamedSlot(i), it == named.end());
            if (it == named.end()) {
                ++unnamed;
                QCOMPARE(classDisplayName(short(i)), QStringLiteral("(INVALID)"));
            } else {
                QCOMPARE(classDisplayName(short(i)), it->second);
            }
        }
        // 1050 named and 230 unnamed slots make 1280, or 0x500, the first index past the table.
        QCOMPARE(unnamed, 230);
    }

    void namesOfKnownSlots_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::newRow("scene node") << 0 << "Scene Node";
        QTest::newRow("drawable spans") << 0x4C << "Drawable Spans";
        QTest::newRow("material") << 7 << "Material";
        QTest::newRow("material again") << 364 << "Material";
        QTest::newRow("colour 551") << 551 << "Dynamic ColorRGBA";
        QTest::newRow("colour 967") << 967 << "Dynamic ColorRGBA";
        QTest::newRow("matrix33 552") << 552 << "Dynamic Matrix33";
        QTest::newRow("matrix33 968") << 968 << "Dynamic Matrix33";
        QTest::newRow("matrix44 553") << 553 << "Dynamic Matrix44";
        QTest::newRow("matrix44 969") << 969 << "Dynamic Matrix44";
        QTest::newRow("apostrophe") << 808 << "D'ni Coordinate Info";
        QTest::newRow("last named") << 1253 << "Av Brain Ride Animated Physical";
        // In this and the next two rows the upper bits choose a kind of form; the low twelve bits,
        // here 1, still name the class.
        QTest::newRow("preview bits") << 0x1001 << "Scene Object";
        QTest::newRow("prc bits") << 0x2001 << "Scene Object";
        QTest::newRow("target list bits") << 0x4001 << "Scene Object";
        // The top bit with the low twelve bits at zero means no class, whatever form bits are set
        // with it.
        QTest::newRow("no class") << 0x8000 << "(NULL)";
        QTest::newRow("no class, preview") << 0x9000 << "(NULL)";
        QTest::newRow("no class, target list") << 0xC000 << "(NULL)";
        QTest::newRow("no class, all bits") << 0xF000 << "(NULL)";
        // The top bit together with a nonzero low part is an invalid type, not a missing class.
        QTest::newRow("negative") << 0x8001 << "(INVALID)";
        QTest::newRow("minus one") << 0xFFFF << "(INVALID)";
        QTest::newRow("past the table") << 0x500 << "(INVALID)";
        QTest::newRow("top of the low bits") << 0x0FFF << "(INVALID)";
        QTest::newRow("unnamed slot") << 155 << "(INVALID)";
    }

    void namesOfKnownSlots()
    {
        QFETCH(int, type);
        QFETCH(QString, name);
        // Types are given as int because values from 0x8000 up do not fit a short; the cast turns
        // them into the negative numbers that the program handles.
        QCOMPARE(classDisplayName(short(type)), name);
    }

    void typeIDsPrefixTheSlotIndex_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::newRow("drawable spans") << 0x4C << "[004C] Drawable Spans";
        QTest::newRow("upper-case digits") << 0x3AB << "[03AB] Scalar SDL Channel";
        QTest::newRow("form bits cleared") << 0x1001 << "[0001] Scene Object";
        QTest::newRow("prc form") << 0x2001 << "[0001] Scene Object";
        QTest::newRow("target list") << 0x4001 << "[0001] Scene Object";
        // 155 is 0x9B. A slot inside the table gets its prefix even when it has no name, whereas
        // an index past the end gets none.
        QTest::newRow("unnamed slot") << 155 << "[009B] (INVALID)";
        QTest::newRow("past the table, no prefix") << 0x500 << "(INVALID)";
        QTest::newRow("top of the low bits, no prefix") << 0x0FFF << "(INVALID)";
        QTest::newRow("no class, no prefix") << 0x8000 << "(NULL)";
    }

    void typeIDsPrefixTheSlotIndex()
    {
        QFETCH(int, type);
        QFETCH(QString, name);
        setShowTypeIDs(true);
        QVERIFY(typeIDsShown());
        QCOMPARE(classDisplayName(short(type)), name);
    }

    void iconsFollowTheirClasses()
    {
        const QIcon sceneObject = classIcon(1);
        QVERIFY(!sceneObject.isNull());
        const QImage expected = iconImage(sceneObject);
        QCOMPARE(iconImage(classIcon(short(0x1001))), expected);
        QCOMPARE(iconImage(classIcon(short(0x2001))), expected);
        // Preview and PRC types keep the icon of their class; target list types have none.
        QVERIFY(classIcon(short(0x4001)).isNull());
        QVERIFY(classIcon(short(0x8000)).isNull());
        QVERIFY(classIcon(2).isNull());
        QVERIFY(classIcon(short(0xFFFF)).isNull());

        // Classes that share a picture show the same one; others differ.
        QCOMPARE(iconImage(classIcon(150)), iconImage(classIcon(17)));
        QCOMPARE(iconImage(classIcon(253)), iconImage(classIcon(41)));
        QCOMPARE(iconImage(classIcon(240)), iconImage(classIcon(6)));
        QCOMPARE(iconImage(classIcon(173)), iconImage(classIcon(171)));
        QCOMPARE(iconImage(classIcon(168)), iconImage(classIcon(40)));
        QVERIFY(iconImage(classIcon(0)) != expected);
    }

    void everyPicturedClassHasAnIcon()
    {
        // The complete list: a picture added for or taken from a class must be matched here, since
        // slots outside it are required to have no icon.
        const int pictured[]
            = { 0, 1, 4, 5, 6, 7, 17, 21, 22, 28, 40, 41, 67, 68, 72, 73, 76, 98, 132, 141, 150,
                  152, 161, 162, 168, 170, 171, 172, 173, 175, 177, 186, 187, 238, 240, 253, 268 };
        int count = 0;
        for (int i = 0; i < kClassSlotCount; ++i) {
            const bool expected
                = std::find(std::begin(pictured), std::end(pictured), i) != std::end(pictured);
            QCOMPARE(!classIcon(short(i)).isNull(), expected);
            if (expected) {
                // An icon made from a file name is not null even if the file cannot be loaded, so
                // the rendered image is checked too.
                QVERIFY2(!iconImage(classIcon(short(i))).isNull(), qPrintable(QString::number(i)));
                ++count;
            }
        }
        // Fails if the list names an index twice or one beyond the table.
        QCOMPARE(count, int(std::size(pictured)));
    }

    void treeAndToolBarImagesExist()
    {
        // Must come before the lookups, which read paths in the compiled-in resources.
        initPagewrightResources();
        for (const char* path : { ":/img/folder.png", ":/img/age.png", ":/img/page.png",
                 ":/res/win/document-new.png", ":/res/win/document-open.png",
                 ":/res/win/document-save.png", ":/res/Pagewright.svg" }) {
            QVERIFY2(QFile::exists(QString::fromLatin1(path)), path);
            // Existence alone does not prove that an image can be decoded, so each is rendered as
            // well; for the SVG this needs Qt's SVG support at run time.
            QVERIFY2(!QIcon(QString::fromLatin1(path)).pixmap(16, 16).isNull(), path);
        }
    }
};

// Pixmaps need a GUI application object, which this macro provides.
QTEST_MAIN(ClassNamesTest)
#include "ClassNamesTest.moc"
