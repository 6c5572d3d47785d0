/*
 * Checks a text editor form that shows an object as PRC markup and compiles the edited text back
 * into it. The usual path is to open a QPrcEditor on the shared object, put new bytes into its
 * text, compile or close, then open a second form to see what the object now holds. That second
 * look matters because the first form's own text proves nothing about the object. Message boxes
 * are captured by a ScriptedPrompts on the stack, which has to exist before the step that may
 * raise one.
 */
#include "Objects/hsKeyedObject.h"
#include "PagewrightMain.h"
#include "PagewrightTestSupport.h"
#include "QPrcEditor.h"
#include "QCreatable.h"
#include "StringConvert.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QSettings>
#include <Qsci/qscilexerxml.h>
#include <Qsci/qsciscintilla.h>
#include <QtTest>

namespace {

/// Replaces the raw body of a generated object text with the given hex bytes.
QString withRawData(const QString& text, const QString& hex)
{
    QString edited = text;
    // The first alternative matches an empty self-closing element, the second one with content,
    // line breaks included. Size counts bytes, so hex needs an even number of digits: "0A0B0C" has
    // six and gives Size="3". Text without a RawData element comes back unchanged.
    edited.replace(
        QRegularExpression(QStringLiteral("<RawData[^>]*/>|<RawData[^>]*>[^<]*</RawData>")),
        QStringLiteral("<RawData Size=\"%1\">%2</RawData>").arg(hex.size() / 2).arg(hex));
    return edited;
}

} // namespace

// QtTest runs the private slots as tests, with init before and cleanup after each run, so no test
// sees another's object or settings. A slot ending in _data supplies the rows for the slot of the
// same name.
class PrcEditorTest : public QObject {
    Q_OBJECT

    IsolatedSettings* fSettings = nullptr;
    PagewrightMain* fWindow = nullptr;
    // Borrowed from the window's resource manager, so cleanup does not delete it. It must not be
    // used once fWindow is gone.
    hsKeyedObject* fObject = nullptr;

private slots:
    void init()
    {
        // The settings come first and go last, so the window's whole life, constructor and
        // destructor included, falls within the isolation.
        fSettings = new IsolatedSettings;
        fWindow = new PagewrightMain;
        // The page gets one object, of class index 8, so element 0 of the key list below is Rock.
        plPageInfo* page = makePage(fWindow->resManager(), "Age", "Page", 1, 0, { { 8, "Rock" } });
        // A class kept as raw data: its text carries the body as bytes.
        fObject = fWindow->resManager()->getKeys(page->getLocation(), 8)[0]->getObj();
    }

    void cleanup()
    {
        delete fWindow;
        delete fSettings;
        fWindow = nullptr;
        fSettings = nullptr;
    }

    void aNewFormIsCleanAndTracksItsSavePoint()
    {
        QPrcEditor form(fObject);
        // 0x2008 has the object's class index 8 in its low bits. Passing the same value to
        // openObjectForm opens a PRC form.
        QCOMPARE(form.formType(), short(0x2008));
        QCOMPARE(form.windowTitle(), QStringLiteral("Particle System: Rock"));
        QCOMPARE(form.sizeHint(), QSize(500, 400));
        QVERIFY(!form.isDirty());
        QVERIFY(!form.compileAction()->isEnabled());
        QCOMPARE(form.compileAction()->text(), QStringLiteral("Compile and &Save"));
        const QString original = form.editor()->text();
        QVERIFY(original.contains(QStringLiteral("Rock")));

        form.editor()->insertAt(QStringLiteral("x"), 0, 0);
        QVERIFY(form.isDirty());
        QVERIFY(form.compileAction()->isEnabled());
        // Undo steps back to the save point, so the form counts as clean again and the action is
        // switched off with it.
        form.performUndo();
        QVERIFY(!form.isDirty());
        QVERIFY(!form.compileAction()->isEnabled());

        // The same text typed anew is still a change from the save point.
        form.editor()->selectAll(true);
        form.editor()->replaceSelectedText(original);
        QCOMPARE(form.editor()->text(), original);
        QVERIFY(form.isDirty());
        // Compiling moves the save point to the current text. Since that text was the object's
        // own, the text shown afterwards is identical.
        form.compilePrc();
        QVERIFY(!form.isDirty());
        QCOMPARE(form.editor()->text(), original);
    }

    void compilingWritesTheTextIntoTheSameObject()
    {
        ScriptedPrompts prompts;
        QPrcEditor form(fObject);
        const plKey key = fObject->getKey();
        form.editor()->setText(withRawData(form.editor()->text(), QStringLiteral("0A0B0C")));
        QVERIFY(form.isDirty());
        form.compileAction()->trigger();
        // The description may be evaluated even when the check passes, so it must not index an
        // empty message list.
        QVERIFY2(prompts.messages.empty(),
            prompts.messages.empty() ? "" : qPrintable(prompts.messages[0].text));
        QVERIFY(!form.isDirty());
        QVERIFY(form.editor()->text().contains(QStringLiteral("0A0B0C")));
        // The compile has to fill the existing object, not replace it: other code may hold the key
        // or the object pointer, and both must still lead to each other.
        QCOMPARE(fObject->getKey(), key);
        QCOMPARE(key->getObj(), fObject);
        // A new form of the object shows what was compiled.
        QPrcEditor again(fObject);
        QCOMPARE(again.editor()->text(), form.editor()->text());
    }

    void aCompileTakesTheObjectsOtherFormsAwayUnwritten()
    {
        ScriptedPrompts prompts;
        int commits = 0;
        // CountingForm plays the object's ordinary form, under its plain class index. It reports
        // through commits whether its values were written.
        fWindow->mdiArea()->addSubWindow(new CountingForm(fObject, fObject->ClassIndex(), &commits))->show();
        fWindow->openObjectForm(fObject, short(0x2008));
        fWindow->mdiArea()->addSubWindow(new QPrcEditor(fObject))->show();
        QCOMPARE(int(fWindow->forms().size()), 3);
        // The forms are listed in the order they were opened: 0 is the counting form, 1 and 2 are
        // the PRC forms.
        QPrcEditor* compiled = qobject_cast<QPrcEditor*>(fWindow->forms()[1]);
        QPrcEditor* other = qobject_cast<QPrcEditor*>(fWindow->forms()[2]);
        // This makes the second PRC form dirty while its text still holds the old raw data, which
        // matters for the commit at the end.
        other->editor()->insertAt(QStringLiteral("<!-- mine -->"), 0, 0);
        compiled->editor()->setText(
            withRawData(compiled->editor()->text(), QStringLiteral("0A0B0C")));
        compiled->compilePrc();
        QVERIFY(prompts.messages.empty());
        // The form that would have written its old values over the compiled
        // ones is gone without writing; the other PRC form keeps its text.
        QCOMPARE(commits, 0);
        // Three forms less the counting one leaves two, and the compiled form moves up from index
        // 1 to 0.
        QCOMPARE(int(fWindow->forms().size()), 2);
        QCOMPARE(fWindow->forms()[0], static_cast<QCreatable*>(compiled));
        QVERIFY(other->isDirty());
        QVERIFY(other->editor()->text().startsWith(QStringLiteral("<!-- mine -->")));
        // Saving the page now writes what was compiled.
        for (QCreatable* form : fWindow->forms())
            form->commitEdits();
        // The loop also committed the other PRC form, which is dirty and holds the old bytes.
        // Finding 0A0B0C here shows that commitEdits on a PRC form does not compile its text.
        QPrcEditor check(fObject);
        QVERIFY(check.editor()->text().contains(QStringLiteral("0A0B0C")));
    }

    void aFailedCompileChangesNothingAndSaysWhy()
    {
        ScriptedPrompts prompts;
        QPrcEditor form(fObject);
        const QString original = form.editor()->text();
        // The raw data is changed validly and the error comes after it. A compile that wrote as it
        // parsed would leave 0102 in the object, and the comparison with a fresh form at the end
        // would catch that.
        const QString broken
            = withRawData(original, QStringLiteral("0102")) + QStringLiteral("<Unclosed");
        form.editor()->setText(broken);
        form.compilePrc();
        QCOMPARE(int(prompts.messages.size()), 1);
        QCOMPARE(prompts.messages[0].icon, QMessageBox::Critical);
        QCOMPARE(prompts.messages[0].title, QStringLiteral("Compile Error"));
        QVERIFY(prompts.messages[0].text.startsWith(QStringLiteral("Error: ")));
        // "Error: " is seven characters long, so anything longer carries an actual reason.
        QVERIFY(prompts.messages[0].text.size() > 7);
        // The failed text stays in the editor and still counts as unsaved, so the user can correct
        // it and compile again.
        QVERIFY(form.isDirty());
        QCOMPARE(form.editor()->text(), broken);
        QPrcEditor fresh(fObject);
        QCOMPARE(fresh.editor()->text(), original);
    }

    void closingAsksOnlyWhenTheTextChanged_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("compiles");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("objectChanged");
        QTest::addColumn<int>("messages");
        QTest::newRow("save") << int(QMessageBox::Save) << true << true << true << 1;
        // Two messages are expected here: the question on closing, then the compile error. The
        // failed save also keeps the form open.
        QTest::newRow("save, fails") << int(QMessageBox::Save) << false << false << false << 2;
        // The text would compile, but Discard closes the form without trying, so the object keeps
        // its old bytes.
        QTest::newRow("discard") << int(QMessageBox::Discard) << true << true << false << 1;
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << true << false << false << 1;
    }

    void closingAsksOnlyWhenTheTextChanged()
    {
        QFETCH(int, answer);
        QFETCH(bool, compiles);
        QFETCH(bool, closes);
        QFETCH(bool, objectChanged);
        QFETCH(int, messages);
        ScriptedPrompts prompts;
        // The answer must be queued before close() is called, because the question is asked inside
        // that call.
        prompts.answers.push_back(QMessageBox::StandardButton(answer));

        QPrcEditor* form = new QPrcEditor(fObject);
        // QPointer turns null when the form is destroyed, so the test can ask about the form
        // without touching a dangling pointer.
        QPointer<QPrcEditor> watch(form);
        form->show();
        const QString original = form->editor()->text();
        QString edited = withRawData(original, QStringLiteral("FFEE"));
        if (!compiles)
            edited += QStringLiteral("<Unclosed");
        form->editor()->setText(edited);

        QCOMPARE(form->close(), closes);
        QCOMPARE(int(prompts.messages.size()), messages);
        QCOMPARE(prompts.messages[0].icon, QMessageBox::Question);
        QCOMPARE(prompts.messages[0].title, QStringLiteral("Confirmation"));
        QCOMPARE(prompts.messages[0].text,
            QStringLiteral("Are you sure you want to close this PRC object without saving?"));
        QCOMPARE(prompts.messages[0].buttons,
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        // No event loop runs in the test, so the deferred deletion of a closed form has to be
        // delivered by hand before watch is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(watch.isNull(), closes);
        if (!closes) {
            QCOMPARE(form->editor()->text(), edited);
            QVERIFY(form->isDirty());
            // A form that refused to close has no other owner here, so the test deletes it.
            delete form;
        }
        QPrcEditor check(fObject);
        QCOMPARE(check.editor()->text().contains(QStringLiteral("FFEE")), objectChanged);
    }

    void closingACleanFormAsksNothing()
    {
        ScriptedPrompts prompts;
        QPrcEditor* form = new QPrcEditor(fObject);
        form->show();
        // An accepted close also schedules the form's deletion, so the test does not delete it.
        QVERIFY(form->close());
        QVERIFY(prompts.messages.empty());
    }

    void namesOutsideAsciiSurviveACompile()
    {
        ScriptedPrompts prompts;
        // The last character lies outside Latin-1 and takes three bytes in UTF-8, so a detour
        // through an 8-bit Latin conversion anywhere between key, text and title would show up as
        // a different name.
        const QString name = QStringLiteral("\u00c6r\u00f8sk\u00f8bing \u2603");
        hsKeyedObject* obj = addObject(
            fWindow->resManager(), fObject->getKey()->getLocation(), 8, name.toUtf8().constData());
        QPrcEditor form(obj);
        QVERIFY(form.editor()->text().contains(name));
        QCOMPARE(form.windowTitle(), QStringLiteral("Particle System: ") + name);
        form.editor()->setText(withRawData(form.editor()->text(), QStringLiteral("01")));
        form.compilePrc();
        QVERIFY(prompts.messages.empty());
        QCOMPARE(toQString(obj->getKey()->getName()), name);
        QVERIFY(form.editor()->text().contains(name));
    }

    void theEditorFollowsTheTextEditorSettings()
    {
        {
            // The inner scope destroys the store before the form is built, so the values are
            // written out by the time the form reads them.
            QSettings store(QStringLiteral("Filewright"), QStringLiteral("Filewright"));
            store.setValue("SciFont", "Monospace");
            store.setValue("SciFontSize", 13);
            store.setValue("SciTabWidth", 7);
            // The setting and the editor's property are opposites: not using spaces is checked
            // below as indentationsUseTabs being true.
            store.setValue("SciUseSpaces", false);
            store.setValue("SciLongLineMark", true);
            store.setValue("SciLongLineSize", 99);
            store.setValue("SciShowWhitespace", true);
        }
        QPrcEditor form(fObject);
        QsciScintilla* editor = form.editor();
        QsciLexerXML* lexer = qobject_cast<QsciLexerXML*>(editor->lexer());
        QVERIFY(lexer);
        // QsciLexerXML inherits an overload of defaultFont that takes a style and hides the one
        // without arguments; the cast to the base class makes that one reachable.
        QCOMPARE(
            static_cast<QsciLexer*>(lexer)->defaultFont().family(), QStringLiteral("Monospace"));
        QCOMPARE(static_cast<QsciLexer*>(lexer)->defaultFont().pointSize(), 13);
        QCOMPARE(editor->tabWidth(), 7);
        QVERIFY(editor->indentationsUseTabs());
        QCOMPARE(editor->edgeMode(), QsciScintilla::EdgeLine);
        QCOMPARE(editor->edgeColumn(), 99);
        QCOMPARE(editor->whitespaceVisibility(), QsciScintilla::WsVisible);
        QVERIFY(form.lineNumbersShown());
        QVERIFY(editor->marginLineNumbers(0));
        QVERIFY(editor->marginWidth(0) > 0);
    }

    void theDefaultsApplyWhenNothingIsStored()
    {
        // init made new isolated settings, so values stored by another test cannot reach this form
        // and the built-in defaults show.
        QPrcEditor form(fObject);
        QsciScintilla* editor = form.editor();
        QCOMPARE(editor->lexer()->defaultFont().pointSize(), 10);
        QCOMPARE(editor->tabWidth(), 4);
        QVERIFY(!editor->indentationsUseTabs());
        QVERIFY(editor->autoIndent());
        QCOMPARE(editor->edgeMode(), QsciScintilla::EdgeNone);
        QCOMPARE(editor->whitespaceVisibility(), QsciScintilla::WsInvisible);
        QCOMPARE(editor->folding(), QsciScintilla::BoxedTreeFoldStyle);
    }

    void withoutMarginsNoMarginIsShown()
    {
        {
            QSettings store(QStringLiteral("Filewright"), QStringLiteral("Filewright"));
            // The general switch outranks the two specific ones: both are stored as on, yet
            // neither margin may appear.
            store.setValue("SciMargin", false);
            store.setValue("SciLineNumberMargin", true);
            store.setValue("SciFoldMargin", true);
        }
        QPrcEditor form(fObject);
        QVERIFY(!form.lineNumbersShown());
        QCOMPARE(form.editor()->marginWidth(0), 0);
        QCOMPARE(form.editor()->marginWidth(1), 0);
        QCOMPARE(form.editor()->folding(), QsciScintilla::NoFoldStyle);
    }

    void theLineNumberMarginWidensWithTheLineCount()
    {
        QPrcEditor form(fObject);
        // Eight line breaks make nine lines, so one digit is enough; the 150 below make 151 lines
        // and need three. The margin has to follow a text change in an open form.
        form.editor()->setText(QString(8, QLatin1Char('\n')));
        const int narrow = form.editor()->marginWidth(0);
        form.editor()->setText(QString(150, QLatin1Char('\n')));
        const int wide = form.editor()->marginWidth(0);
        QVERIFY2(wide > narrow, qPrintable(QStringLiteral("%1 <= %2").arg(wide).arg(narrow)));
    }

    void editCommandsReachTheEditor()
    {
        QPrcEditor form(fObject);
        QVERIFY(form.canSelectAll());
        // Copying depends on a selection, and a new form has none.
        QVERIFY(!form.canCopy());
        form.performSelectAll();
        QVERIFY(form.canCut() && form.canCopy() && form.canDelete());
        form.performDelete();
        QCOMPARE(form.editor()->text(), QString());
        QVERIFY(form.canUndo());
        form.performUndo();
        QVERIFY(form.canRedo());
        // Undoing the single deletion lands on the save point again, so the form is clean although
        // a redo step is waiting.
        QVERIFY(!form.isDirty());
    }
};

QTEST_MAIN(PrcEditorTest)
#include "PrcEditorTest.moc"
