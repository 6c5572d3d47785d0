/*
 * Sets up and takes down a written sample age for form tests, finds objects on its main page, and
 * compares saved pages with the original file byte by byte. The remaining functions rely on
 * openSamplePage having set fWindow, fDir and fPage.
 */
#include "SamplePageFixture.h"

#include "ClassNames.h"
#include "QFindKeyDialog.h"
#include "ResManager/plPageInfo.h"
#include "SampleAge.h"

#include <QComboBox>
#include <QtTest>

void SamplePageFixture::openSamplePage()
{
    fSettings = new IsolatedSettings;
    fWindow = new PagewrightMain;
    fDir = new TempDir;
    fPaths = WriteSampleAge(fDir->path().string(), PlasmaVer::MOUL);
    // The age file is at index 0, so index 1 is the main page.
    fMainPath = QString::fromStdString(fPaths[1]);
    ScriptedPrompts prompts;
    fWindow->openPath(fMainPath);
    QVERIFY(prompts.messages.empty());
    fPage = nullptr;
    for (const plLocation& loc : fWindow->resManager()->getLocations()) {
        plPageInfo* candidate = fWindow->resManager()->FindPage(loc);
        if (candidate->getPage() == SampleAgeInfo::MainPage())
            fPage = candidate;
    }
    // A failed QVERIFY returns from this function alone; the calling init carries on.
    QVERIFY(fPage);
}

void SamplePageFixture::closeSamplePage()
{
    // The pointers are nulled below, so the destructor can call this again after cleanup without
    // deleting twice.
    delete fWindow;
    delete fDir;
    delete fSettings;
    fWindow = nullptr;
    fDir = nullptr;
    fSettings = nullptr;
    fPage = nullptr;
}

plKey SamplePageFixture::key(short type, const char* name) const
{
    for (const plKey& k : fWindow->resManager()->getKeys(fPage->getLocation(), type))
        if (k->getName() == name)
            return k;
    return plKey();
}

plCreatable* SamplePageFixture::object(short type, const char* name) const
{
    plKey k = key(type, name);
    return k.exists() ? k->getObj() : nullptr;
}

void SamplePageFixture::expectPageKeptByForms()
{
    // The first save runs while forms are open, the second after closing, so a form that alters
    // untouched values is caught in either case.
    const QString open = tempPath(*fDir, "open.prp");
    QVERIFY(fWindow->storePage(fPage, open));
    QCOMPARE(fileBytes(open), fileBytes(fMainPath));
    closeForms();
    QVERIFY(fWindow->forms().empty());
    const QString closed = tempPath(*fDir, "closed.prp");
    QVERIFY(fWindow->storePage(fPage, closed));
    QCOMPARE(fileBytes(closed), fileBytes(fMainPath));
}

std::function<int(QDialog*)> choose(short type, const QString& name)
{
    // Captures by value, because the function runs after choose has returned.
    return [=](QDialog* dialog) {
        auto* dlg = qobject_cast<QFindKeyDialog*>(dialog);
        // An unexpected dialog is rejected.
        if (!dlg)
            return int(QDialog::Rejected);
        if (name.isEmpty()) {
            dlg->keyBox()->setCurrentIndex(-1);
        } else {
            dlg->typeBox()->setCurrentIndex(dlg->typeBox()->findText(classDisplayName(type)));
            dlg->keyBox()->setCurrentIndex(dlg->keyBox()->findText(name));
        }
        return int(QDialog::Accepted);
    };
}
