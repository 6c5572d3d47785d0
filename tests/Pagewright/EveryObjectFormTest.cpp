#include "ClassNames.h"
#include "PagewrightMain.h"
#include "PagewrightTestSupport.h"
#include "ResManager/plPageInfo.h"
#include "ResManager/plResManager.h"
#include "SampleAge.h"

#include <QMdiArea>
#include <QtTest>

#include <string>
#include <vector>

/// Opens the whole sample age, then the form and the PRC form of every
/// object on every page, one at a time, and closes each unedited: nothing
/// may be said, and every page must save byte-identical to its file.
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
        const std::vector<plLocation> locations = mgr->getLocations();
        QCOMPARE(locations.size(), paths.size() - 1);
        int objects = 0;
        for (const plLocation& loc : locations) {
            for (short type : mgr->getTypes(loc)) {
                for (const plKey& key : mgr->getKeys(loc, type)) {
                    plCreatable* obj = key->getObj();
                    QVERIFY2(obj, key->toString().c_str());
                    for (short form : { short(-1), short(type | kFormPrc) }) {
                        window.openObjectForm(obj, form);
                        QVERIFY2(!window.forms().empty(), key->toString().c_str());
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
