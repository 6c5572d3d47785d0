#ifndef PAGEWRIGHT_TESTS_SAMPLEPAGEFIXTURE_H
#define PAGEWRIGHT_TESTS_SAMPLEPAGEFIXTURE_H

#include "PagewrightMain.h"
#include "PagewrightTestSupport.h"
#include "ResManager/plKey.h"

#include <QDialog>
#include <QMdiArea>
#include <QString>

#include <functional>
#include <string>
#include <vector>

class plCreatable;
class plPageInfo;

/// The sample age written (in MOUL) into a temporary folder and opened in a
/// main window of its own, with isolated settings, for the tests of the
/// forms of its main page's objects. A test class calls openSamplePage from
/// its init and closeSamplePage from its cleanup.
class SamplePageFixture {
public:
    SamplePageFixture() = default;
    SamplePageFixture(const SamplePageFixture&) = delete;
    SamplePageFixture& operator=(const SamplePageFixture&) = delete;
    ~SamplePageFixture() { closeSamplePage(); }

    /// Writes and opens the age; the test fails when opening said anything
    /// or the main page is missing.
    void openSamplePage();
    void closeSamplePage();

    /// The main page's object of the class with the name (empty or null when
    /// there is none).
    plKey key(short type, const char* name) const;
    plCreatable* object(short type, const char* name) const;

    /// Opens the object's form (type -1: its own) and gives the newest form
    /// as Form, or null.
    template <class Form> Form* openForm(plCreatable* obj, short type = -1)
    {
        fWindow->openObjectForm(obj, type);
        return fWindow->forms().empty() ? nullptr : qobject_cast<Form*>(fWindow->forms().back());
    }
    void closeForms() { fWindow->mdiArea()->closeAllSubWindows(); }
    /// Saves the main page with the forms open, closes them all and saves
    /// it again; the test fails unless both files equal the sample's file.
    void expectPageKeptByForms();

    IsolatedSettings* fSettings = nullptr;
    PagewrightMain* fWindow = nullptr;
    TempDir* fDir = nullptr;
    /// The main page's file and every file written, age file first.
    QString fMainPath;
    std::vector<std::string> fPaths;
    plPageInfo* fPage = nullptr;
};

/// Answers the next "Find Object" dialog with the object named `name` of
/// class `type` (an empty name: no object current).
std::function<int(QDialog*)> choose(short type, const QString& name);

#endif
