/*
 * Turns an object into editable PRC text and parses the edited text back into that object.
 * loadText() writes the object to a memory stream and shows the result; compilePrc() goes the
 * opposite way and then calls loadText(), so that the text shows what the object now holds.
 * Scintilla's save point drives the dirty flag: loadText() sets the point, onDirty() and onClean()
 * follow it, and closeEvent() reads the flag to decide whether to ask. updateSettings() can run
 * repeatedly and replaces the lexer each time.
 */
#include "QPrcEditor.h"

#include "ClassNames.h"
#include "Objects/plCreatable.h"
#include "PRC/pfPrcHelper.h"
#include "PRC/pfPrcParser.h"
#include "PagewrightMain.h"
#include "Prompts.h"
#include "Stream/hsRAMStream.h"

#include <QAction>
#include <QCloseEvent>
#include <QPalette>
#include <QSettings>
#include <QToolBar>
#include <QVBoxLayout>
#include <Qsci/qscilexerxml.h>
#include <Qsci/qsciscintilla.h>

// The object must not be null: its class index is read for the base class before anything else is
// set up.
QPrcEditor::QPrcEditor(plCreatable* object, QWidget* parent)
    : QCreatable(object, static_cast<short>(object->ClassIndex() | kFormPrc), parent)
{
    fLexerMadeHere = false;
    fEditor = new QsciScintilla(this);
    fEditor->setUtf8(true);
    // Zero lets the view scroll past the last line. The scroll width starts at 1000 pixels, and
    // tracking widens it when a longer line is displayed.
    fEditor->SendScintilla(QsciScintillaBase::SCI_SETENDATLASTLINE, 0UL);
    fEditor->SendScintilla(QsciScintillaBase::SCI_SETSCROLLWIDTHTRACKING, 1UL);
    fEditor->SendScintilla(QsciScintillaBase::SCI_SETSCROLLWIDTH, 1000UL);

    QToolBar* toolBar = new QToolBar(this);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    fCompileAction = toolBar->addAction(
        QIcon(QStringLiteral(":/res/win/document-save.png")), tr("Compile and &Save"));
    connect(fCompileAction, &QAction::triggered, this, &QPrcEditor::compilePrc);

    QVBoxLayout* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(fEditor);

    updateSettings();

    connect(fEditor, &QsciScintilla::linesChanged, this, &QPrcEditor::adjustLineNumbers);
    // The answers of the can...() methods depend on the selection as well as the text, so a change
    // to either emits statusChanged().
    connect(fEditor, &QsciScintilla::selectionChanged, this, &QPrcEditor::statusChanged);
    connect(fEditor, &QsciScintilla::textChanged, this, &QPrcEditor::statusChanged);
    connect(fEditor, &QsciScintillaBase::SCN_SAVEPOINTLEFT, this, &QPrcEditor::onDirty);
    connect(fEditor, &QsciScintillaBase::SCN_SAVEPOINTREACHED, this, &QPrcEditor::onClean);

    // Has to follow the save point connections: reaching the save point calls onClean(), which
    // disables the compile action for the freshly loaded text.
    loadText();
}

bool QPrcEditor::canCut() const
{
    return fEditor->hasSelectedText();
}

bool QPrcEditor::canCopy() const
{
    return fEditor->hasSelectedText();
}

bool QPrcEditor::canPaste() const
{
    // Scintilla itself is asked, since pasting does not need a selection.
    return fEditor->SendScintilla(QsciScintillaBase::SCI_CANPASTE) != 0;
}

bool QPrcEditor::canDelete() const
{
    return fEditor->hasSelectedText();
}

bool QPrcEditor::canUndo() const
{
    return fEditor->isUndoAvailable();
}

bool QPrcEditor::canRedo() const
{
    return fEditor->isRedoAvailable();
}

void QPrcEditor::performCut()
{
    fEditor->cut();
}

void QPrcEditor::performCopy()
{
    fEditor->copy();
}

void QPrcEditor::performPaste()
{
    fEditor->paste();
}

void QPrcEditor::performDelete()
{
    fEditor->removeSelectedText();
}

void QPrcEditor::performSelectAll()
{
    fEditor->selectAll(true);
}

void QPrcEditor::performUndo()
{
    fEditor->undo();
}

void QPrcEditor::performRedo()
{
    fEditor->redo();
}

void QPrcEditor::loadText()
{
    hsRAMStream stream(PlasmaVer::pvUnknown);
    {
        pfPrcHelper prc(&stream);
        fCreatable->prcWrite(&prc);
    }
    stream.seek(0);
    // The length is passed explicitly, so the bytes need no terminating zero.
    const QString text = QString::fromUtf8(
        reinterpret_cast<const char*>(stream.data()), static_cast<int>(stream.size()));
    fEditor->setText(text);
    // Makes the loaded text the unmodified state, which clears fDirty through onClean(). Undoing
    // later edits back to this point clears it again.
    fEditor->SendScintilla(QsciScintillaBase::SCI_SETSAVEPOINT);
}

// Reports no result to its caller: success shows in fDirty, which loadText() clears at the end.
// The same object is parsed into, so fCreatable stays valid.
void QPrcEditor::compilePrc()
{
    pfPrcParser parser;
    hsRAMStream stream(PlasmaVer::pvUnknown);
    const QByteArray bytes = fEditor->text().toUtf8();
    stream.write(static_cast<size_t>(bytes.size()), bytes.constData());
    // Writing left the position at the end, and the parser has to start at the first byte.
    stream.seek(0);
    try {
        parser.read(&stream);
        fCreatable->prcParse(parser.getRoot(), resourceManager());
    } catch (const std::exception& ex) {
        // Korvane's parse is all-or-nothing: the object is as it was.
        Prompts::critical(
            this, tr("Compile Error"), tr("Error: %1").arg(QString::fromUtf8(ex.what())));
        // The text and fDirty are untouched, so the user can correct the error and compile again.
        return;
    }
    // The object may have replaced its sub-objects: forms that showed the
    // old ones must not outlive them. The object's other forms show what it
    // held before and would write that back over the compiled values when
    // they close or the page is saved: they go too, unwritten.
    if (PagewrightMain* main = mainWindow()) {
        main->closeSubObjectWindows(fCreatable, this);
        main->closeFormsShowing(fCreatable, true);
    }
    try {
        loadText();
    } catch (const std::exception& ex) {
        // The object already holds the compiled values here. If prcWrite() throws, setText() was
        // not reached, so the typed text stays in the editor.
        Prompts::critical(this, tr("Error"), QString::fromUtf8(ex.what()));
    }
}

void QPrcEditor::closeEvent(QCloseEvent* event)
{
    if (fDirty) {
        const QMessageBox::StandardButton answer = Prompts::question(this, tr("Confirmation"),
            tr("Are you sure you want to close this PRC object without saving?"),
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        if (answer == QMessageBox::Save) {
            compilePrc();
            // Still dirty after compiling means that the parse or the regeneration of the text
            // failed, so the window stays open with the text in it.
            if (fDirty) {
                event->ignore();
                return;
            }
        } else if (answer != QMessageBox::Discard) {
            // An answer other than Save or Discard keeps the window open.
            event->ignore();
            return;
        }
    }
    // Writes nothing back, but tells the main window what the compiles did
    // to the object.
    QCreatable::closeEvent(event);
    event->accept();
}

void QPrcEditor::adjustLineNumbers()
{
    if (fLineNumbers) {
        // The margin is as wide as a blank plus the highest line number: 99 lines measure " 99"
        // and 100 lines measure " 100", one digit wider.
        fEditor->setMarginWidth(
            0, QStringLiteral(" %1").arg(fEditor->lines(), 0, 10, QLatin1Char(' ')));
    }
}

void QPrcEditor::onDirty()
{
    fDirty = true;
    fCompileAction->setEnabled(true);
}

void QPrcEditor::onClean()
{
    fDirty = false;
    fCompileAction->setEnabled(false);
}

void QPrcEditor::updateSettings()
{
    // The text-editor preferences are the game-file editor's; this form only reads them.
    QSettings settings(QStringLiteral("Filewright"), QStringLiteral("Filewright"));

    QFont font;
    font.setFamily(
        settings.value(QStringLiteral("SciFont"), QStringLiteral("Courier New")).toString());
    font.setPointSize(settings.value(QStringLiteral("SciFontSize"), 10).toInt());
    font.setWeight(settings.value(QStringLiteral("SciFontWeight"), 50).toInt());
    font.setItalic(settings.value(QStringLiteral("SciFontItalic"), false).toBool());

    // The editor lets go of the old lexer before it is deleted, so that it is not left with a
    // dangling pointer. On the first call the flag is false and there is nothing to delete.
    fEditor->setLexer(nullptr);
    if (fLexerMadeHere)
        delete fLexer;
    // The editor is the parent, so the last lexer is destroyed along with it.
    fLexer = new QsciLexerXML(fEditor);
    fLexerMadeHere = true;
    fLexer->setDefaultFont(font);

    QFont bold = font;
    // 75 is bold on the weight scale used here, where 50 is normal, so font.bold() is true in
    // setBraceFonts().
    bold.setWeight(75);
    setBraceFonts(bold);

    const QPalette palette;
    fEditor->setMarginsBackgroundColor(palette.color(QPalette::Active, QPalette::Window));
    fEditor->setMarginsForegroundColor(palette.color(QPalette::Active, QPalette::WindowText));
    fEditor->setMatchedBraceForegroundColor(QColor(0, 0, 255));
    fEditor->setUnmatchedBraceForegroundColor(QColor(255, 0, 0));
    fEditor->setBraceMatching(QsciScintilla::SloppyBraceMatch);

    fEditor->setTabWidth(settings.value(QStringLiteral("SciTabWidth"), 4).toInt());
    fEditor->setIndentationsUseTabs(!settings.value(QStringLiteral("SciUseSpaces"), true).toBool());
    fEditor->setAutoIndent(settings.value(QStringLiteral("SciAutoIndent"), true).toBool());
    fEditor->setIndentationGuides(
        settings.value(QStringLiteral("SciIndentGuides"), false).toBool());
    fEditor->setWhitespaceVisibility(
        settings.value(QStringLiteral("SciShowWhitespace"), false).toBool()
            ? QsciScintilla::WsVisible
            : QsciScintilla::WsInvisible);
    fEditor->setEdgeColor(QColor(224, 224, 224));
    fEditor->setEdgeMode(settings.value(QStringLiteral("SciLongLineMark"), false).toBool()
            ? QsciScintilla::EdgeLine
            : QsciScintilla::EdgeNone);
    fEditor->setEdgeColumn(settings.value(QStringLiteral("SciLongLineSize"), 80).toInt());

    // Both margins start from zero width, so one that was switched off since the last call
    // disappears. Those still wanted get their width back below.
    fEditor->setMarginWidth(0, 0);
    fEditor->setMarginWidth(1, 0);
    if (settings.value(QStringLiteral("SciMargin"), true).toBool()) {
        fLineNumbers = settings.value(QStringLiteral("SciLineNumberMargin"), true).toBool();
        if (settings.value(QStringLiteral("SciFoldMargin"), true).toBool())
            fEditor->setFolding(QsciScintilla::BoxedTreeFoldStyle, 1);
        fEditor->setMarginLineNumbers(0, fLineNumbers);
        adjustLineNumbers();
        // Without numbers, margin 0 remains as a blank strip of 16 pixels. adjustLineNumbers()
        // does not resize it, because fLineNumbers is false.
        if (!fLineNumbers)
            fEditor->setMarginWidth(0, 16);
    } else {
        fLineNumbers = false;
        fEditor->setMarginLineNumbers(0, false);
    }

    fEditor->setLexer(fLexer);
    // The lexer brings its own styles; the brace styles stay bold.
    setBraceFonts(bold);
    fEditor->setMarginsFont(font);
    // The margin font was set after the width was first measured, so the width is measured again.
    adjustLineNumbers();
}

void QPrcEditor::setBraceFonts(const QFont& font)
{
    // Kept in a local variable because constData() points into it during the loop.
    const QByteArray family = font.family().toUtf8();
    for (unsigned long style : { static_cast<unsigned long>(QsciScintillaBase::STYLE_BRACELIGHT),
             static_cast<unsigned long>(QsciScintillaBase::STYLE_BRACEBAD) }) {
        fEditor->SendScintilla(QsciScintillaBase::SCI_STYLESETFONT, style, family.constData());
        fEditor->SendScintilla(
            QsciScintillaBase::SCI_STYLESETSIZE, style, static_cast<long>(font.pointSize()));
        fEditor->SendScintilla(
            QsciScintillaBase::SCI_STYLESETBOLD, style, static_cast<long>(font.bold()));
        fEditor->SendScintilla(
            QsciScintillaBase::SCI_STYLESETITALIC, style, static_cast<long>(font.italic()));
    }
}
