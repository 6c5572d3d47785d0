#include "ClassNames.h"
#include "PagewrightMain.h"
#include "PagewrightTestSupport.h"
#include "QPrcEditor.h"
#include "ResManager/plFactory.h"
#include "ResManager/plPageInfo.h"
#include "ResManager/plResManager.h"
#include "SampleAge.h"

#include <QMdiArea>
#include <QtTest>

#include <memory>
#include <set>
#include <string>
#include <vector>

/// Opens the whole sample age, then the form and the PRC form of every
/// object on every page, one at a time, with the forms of its base parts
/// and sub-objects, and closes each unedited: nothing may be said, and
/// every page must save byte-identical to its file. The sample age must
/// hold an object of every class that has a form of its own, so that each
/// form is tried.
class EveryObjectFormTest : public QObject {
    Q_OBJECT

private:
    static QString fileOfPage(const std::vector<std::string>& paths, const plPageInfo* page)
    {
        const std::string suffix = std::string("_") + page->getPage().c_str() + ".prp";
        for (const std::string& path : paths)
            if (path.size() > suffix.size()
                && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
                return QString::fromStdString(path);
        return QString();
    }

    static void openAndCloseEveryForm(PlasmaVer ver)
    {
        IsolatedSettings settings;
        TempDir dir;
        const std::vector<std::string> paths = WriteSampleAge(dir.path().string(), ver);
        PagewrightMain window;
        ScriptedPrompts prompts;
        window.openPath(QString::fromStdString(paths[0]));
        QVERIFY(prompts.messages.empty());

        plResManager* mgr = window.resManager();
        const std::vector<short> formClasses = classesWithOwnForm(window);
        const std::vector<plLocation> locations = mgr->getLocations();
        std::set<short> formsShown;
        QCOMPARE(locations.size(), paths.size() - 1);
        int objects = 0;
        for (const plLocation& loc : locations) {
            for (short type : mgr->getTypes(loc)) {
                for (const plKey& key : mgr->getKeys(loc, type)) {
                    plCreatable* obj = key->getObj();
                    QVERIFY2(obj, key->toString().c_str());
                    for (short form : { short(-1), short(type | kFormPrc) }) {
                        const std::vector<QCreatable*> opened = openFormTree(window, obj, form);
                        QVERIFY2(!opened.empty(), key->toString().c_str());
                        for (QCreatable* shown : opened)
                            if (!qobject_cast<QPrcEditor*>(shown))
                                formsShown.insert(shown->object()->ClassIndex());
                        window.mdiArea()->closeAllSubWindows();
                        QVERIFY2(window.forms().empty(), key->toString().c_str());
                    }
                    QVERIFY2(prompts.messages.empty(), key->toString().c_str());
                    ++objects;
                }
            }
        }
        QVERIFY(objects > 100);
        for (const plLocation& loc : locations) {
            plPageInfo* page = mgr->FindPage(loc);
            const QString original = fileOfPage(paths, page);
            QVERIFY2(!original.isEmpty(), page->getPage().c_str());
            const QString saved = tempPath(dir, "saved.prp");
            QVERIFY(window.storePage(page, saved));
            QVERIFY2(fileBytes(saved) == fileBytes(original), page->getPage().c_str());
        }
        QVERIFY(prompts.messages.empty());

        QStringList unshown;
        for (short type : formClasses) {
            std::unique_ptr<plCreatable> probe(plFactory::Create(type));
            // A class the version cannot store has no sample object in it.
            if (probe->ClassIndex(ver) >= 0 && !formsShown.count(type))
                unshown << QStringLiteral("%1 (%2)").arg(classDisplayName(type)).arg(type);
        }
        QVERIFY2(unshown.isEmpty(),
            qPrintable(
                QStringLiteral("No sample object of: ") + unshown.join(QStringLiteral(", "))));
    }

private slots:
    void everyFormKeepsEveryPage_data()
    {
        QTest::addColumn<int>("ver");
        for (const SampleAgeInfo::Version& v : SampleAgeInfo::Versions())
            QTest::newRow(v.folder) << int(uint32_t(v.ver));
    }

    void everyFormKeepsEveryPage()
    {
        QFETCH(int, ver);
        openAndCloseEveryForm(PlasmaVer(uint32_t(ver)));
    }
};

QTEST_MAIN(EveryObjectFormTest)
#include "EveryObjectFormTest.moc"
