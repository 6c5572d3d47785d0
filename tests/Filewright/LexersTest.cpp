// The game languages' lexers: the styles they give console scripts, Hex
// Isle levels, state descriptions and Python, and the folds they make.

#include "lexers/QsciLexerFX.h"
#include "lexers/QsciLexerFni.h"
#include "lexers/QsciLexerHexIsle.h"
#include "lexers/QsciLexerPlasmaPython.h"
#include "lexers/QsciLexerSDL.h"
#include "lexers/SyntaxLexers.h"

#include <Qsci/qsciscintilla.h>
#include <QtTest>

#include <functional>

namespace {
// The styles of a text, one letter per byte: '0'..'9', then 'a' = 10 ...
QString stylesOf(QsciScintilla& editor, const QByteArray& text)
{
    // Clearing first lets one editor take several texts in turn, as the fold tests do.
    editor.SendScintilla(QsciScintillaBase::SCI_CLEARALL);
    editor.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(text.size()),
        text.constData());
    // Scintilla normally colours only what it is about to paint. Asking for the range from 0 to
    // -1, the end of the document, colours the whole text at once, so the styles can be read
    // without showing the editor.
    editor.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        const int style
            = static_cast<int>(editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, i)) & 0xFF;
        // Style 8 gives '8', 10 gives 'a', 12 gives 'c' and 16 gives 'g'. Style 35 is the last
        // with a letter of its own; from 36 on they share '*', so such styles cannot be told apart
        // here.
        out += style < 10 ? QChar('0' + style)
                          : (style < 36 ? QChar('a' + style - 10) : QChar('*'));
    }
    return out;
}

// Returns Scintilla's raw value. The level itself starts at 1024 (0x400), 0x1000 marks a blank
// line and 0x2000 a fold header; a lexer may also keep the next line's level in the upper 16 bits.
int foldLevel(QsciScintilla& editor, int line)
{
    return static_cast<int>(editor.SendScintilla(QsciScintillaBase::SCI_GETFOLDLEVEL, line));
}

// The position is a byte offset, so an index into the styled QByteArray can be passed as it is.
int styleAt(QsciScintilla& editor, int pos)
{
    return static_cast<int>(editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, pos)) & 0xFF;
}

// The properties a lexer reports, as "name=value".
QStringList reported(QsciLexer& lexer, std::function<void()> action)
{
    QStringList out;
    // With no context object the lambda runs directly inside the emitting call, so the list is
    // complete when action returns.
    auto connection = QObject::connect(
        &lexer, &QsciLexer::propertyChanged, [&out](const char* name, const char* value) {
            out.append(QString("%1=%2").arg(name, value));
        });
    action();
    // The lambda refers to the local list and must be cut off before this function returns,
    // because the lexer lives on and may emit again.
    QObject::disconnect(connection);
    return out;
}
} // namespace

// Each slot ending in _data fills the table for the slot of the same name, which then runs once
// per row with a new editor and lexer. Expected styles are aligned with the text byte by byte,
// line ends included; many are split into pieces that match the tokens.
class LexersTest : public QObject {
    Q_OBJECT

private slots:
    void syntaxModesGetTheirLexers();
    void consoleScripts_data();
    void consoleScripts();
    void hexIsleLevels_data();
    void hexIsleLevels();
    void hexIsleFolds();
    void stateDescriptions_data();
    void stateDescriptions();
    void stateDescriptionFolds();
    void stateDescriptionInterface();
    void pythonMarksTheEngineApi();
    void shaderLexer();
};

void LexersTest::syntaxModesGetTheirLexers()
{
    QObject owner;
    // The lexers are told apart by language(), so the test needs no casts to the concrete classes.
    const struct {
        int mode;
        const char* language;
    } rows[] = {
        { StxPython, "Python" },
        { StxSDL, "SDL" },
        { StxIni, "Properties" },
        { StxConsole, "Fni" },
        { StxXML, "XML" },
        { StxHex, "HexIsle" },
        { StxFX, "FX" },
    };
    for (const auto& row : rows) {
        QsciLexer* lexer = createSyntaxLexer(row.mode, &owner);
        QVERIFY(lexer);
        QCOMPARE(QString(lexer->language()), QString(row.language));
        // The owner passed in becomes the parent and deletes the lexers when it goes out of scope.
        QCOMPARE(lexer->parent(), &owner);
    }
    // A mode without a lexer gives null instead of a default one. 8 is one past the mode that
    // shader files get.
    QVERIFY(!createSyntaxLexer(StxNone, &owner));
    QVERIFY(!createSyntaxLexer(8, &owner));
}

void LexersTest::consoleScripts_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("styles");
    // A part followed by a dot is a group (2), the dot itself is 4, and the part before the space
    // is the command (3). What follows the command stays 0.
    QTest::newRow("groups and command") << QByteArray("a.b.c x\n") << "24243000";
    // The final b gets 0, not the command style 3, because the text ends before anything closes
    // the word.
    QTest::newRow("last line without end") << QByteArray("a.b") << "240";
    // The comment style takes in the leading blanks and both bytes of the line end: 3 + 6 + 2 =
    // 11.
    QTest::newRow("comment") << QByteArray("   # text\r\n") << "11111111111";
    QTest::newRow("blank line") << QByteArray("  \nx y") << "000300";
    QTest::newRow("command alone")
        << QByteArray("Graphics.Renderer.SetYon 1000\n") << "222222224222222224333333000000";
}

void LexersTest::consoleScripts()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, styles);
    QsciScintilla editor;
    QsciLexerFni lexer;
    // The lexer has to be in place before stylesOf runs, since colouring uses the lexer set at
    // that moment.
    editor.setLexer(&lexer);
    QCOMPARE(stylesOf(editor, text), styles);
    QCOMPARE(lexer.description(2), QString("Command group"));
    QCOMPARE(lexer.defaultColor(3), QColor(0, 0, 255));
}

void LexersTest::hexIsleLevels_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("styles");
    // The key's style 5 runs up to the '=', so "key " with its blank gives four 5s. The quotes
    // belong to the string: "two" with them is five 7s.
    QTest::newRow("key, number, string") << QByteArray("key = 12 \"two\" 5")
                                         << "5555"
                                            "3"
                                            "0"
                                            "66"
                                            "0"
                                            "77777"
                                            "0"
                                            "6";
    // The dot is not part of a number: 1.5 gives 6, 0, 6.
    QTest::newRow("decimal") << QByteArray("width = 1.5") << "55555530606";
    // A keyword is matched at the start of a word without looking at what follows, so "target" is
    // coloured and the final s falls back to 0.
    QTest::newRow("keyword without boundary") << QByteArray("speed = targets")
                                              << "555555"
                                                 "3"
                                                 "0"
                                                 "888888"
                                                 "0";
    QTest::newRow("sec") << QByteArray("x = seconds")
                         << "55"
                            "3"
                            "0"
                            "888"
                            "0000";
    QTest::newRow("comment after assignment") << QByteArray("x = # note") << "5530111111";
    // The section style includes the line end, which makes eight 2s for seven visible characters.
    QTest::newRow("section") << QByteArray("[Level]\n") << "22222222";
    // An unclosed string stops before the line end, so the next line is not drawn into it.
    QTest::newRow("unclosed string") << QByteArray("a=\"b\nc")
                                     << "5377"
                                        "00";
}

void LexersTest::hexIsleLevels()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, styles);
    QsciScintilla editor;
    QsciLexerHexIsle lexer;
    editor.setLexer(&lexer);
    QCOMPARE(stylesOf(editor, text), styles);
}

void LexersTest::hexIsleFolds()
{
    QsciScintilla editor;
    QsciLexerHexIsle lexer;
    editor.setLexer(&lexer);
    // Called only for its effect: colouring the text also sets the fold levels read below.
    stylesOf(editor, "[Level]\na=1\nb=2\n[End]\nc=3\n  [End]\nd\n");
    // 0x2400 is the header flag 0x2000 plus the base level 0x400, which is 1024. The lines inside
    // the section are one deeper, at 1025.
    QCOMPARE(foldLevel(editor, 0), 0x2400);
    QCOMPARE(foldLevel(editor, 1), 1025);
    QCOMPARE(foldLevel(editor, 2), 1025);
    // An end mark in the first column is already back at the base level and carries the blank-line
    // flag: 0x1000 + 0x400.
    QCOMPARE(foldLevel(editor, 3), 0x1400);
    QCOMPARE(foldLevel(editor, 4), 1024);
    QCOMPARE(foldLevel(editor, 5), 0x2400); // an indented end starts a section
    QCOMPARE(foldLevel(editor, 6), 1025);

    QVERIFY(lexer.foldCompact());
    QCOMPARE(
        reported(lexer, [&] { lexer.setFoldCompact(false); }), QStringList { "fold.compact=0" });
    QCOMPARE(lexer.description(8), QString("Keyword"));
    // 75 is the value of QFont::Bold in Qt 5.
    QCOMPARE(lexer.defaultFont(8).weight(), 75);
    QVERIFY(lexer.defaultEolFill(2));
}

void LexersTest::stateDescriptions_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("styles");
    // Word lists are matched with case: VAULT is a special word (12, shown as c), while Vault is a
    // plain identifier (8).
    QTest::newRow("word kinds") << QByteArray("VAR vector3 VAULT Vault\n")
                                << "555"
                                   "0"
                                   "aaaaaaa"
                                   "0"
                                   "ccccc"
                                   "0"
                                   "88888"
                                   "0";
    QTest::newRow("dot between identifiers") << QByteArray("a.b\n") << "8780";
    // A word gets its keyword style only once something ends it, so VAR at the very end of the
    // text stays 8.
    QTest::newRow("last word keeps identifier") << QByteArray("x VAR") << "80888";
    // Letters and further dots stay inside a number that has begun, and a dot followed by a digit
    // can begin one.
    QTest::newRow("numbers") << QByteArray("0x1F 1.5.2 .5\n")
                             << "4444"
                                "0"
                                "44444"
                                "0"
                                "44"
                                "0";
    QTest::newRow("line comment") << QByteArray("# c\nx\n")
                                  << "1111"
                                     "80";
    QTest::newRow("double hash") << QByteArray("## c\n") << "66666";
    QTest::newRow("slash comment") << QByteArray("a // b\n")
                                   << "80"
                                      "11111";
    QTest::newRow("block comment") << QByteArray("/*/ x */y\n")
                                   << "bbbbbbbb"
                                      "80";
    // The escaped quote does not end the string, so the first six bytes are one token.
    QTest::newRow("strings") << QByteArray("\"a\\\"b\" 'c'\n")
                             << "2222220"
                                "3330";
    // An unclosed string has its own style, 9, which includes the line end; the following line
    // starts afresh.
    QTest::newRow("unclosed string") << QByteArray("x \"ab\ny\n")
                                     << "80"
                                        "9999"
                                        "80";
    // A backslash before the line end carries the string on to the next line, so it is not treated
    // as unclosed.
    QTest::newRow("continued string") << QByteArray("\"a\\\nb\"\n")
                                      << "222222"
                                         "0";
    QTest::newRow("braces") << QByteArray("STATEDESC s {}\n")
                            << "555555555"
                               "0"
                               "8"
                               "0"
                               "77"
                               "0";
}

void LexersTest::stateDescriptions()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, styles);
    QsciScintilla editor;
    QsciLexerSDL lexer;
    editor.setLexer(&lexer);
    QCOMPARE(stylesOf(editor, text), styles);
}

void LexersTest::stateDescriptionFolds()
{
    QsciScintilla editor;
    QsciLexerSDL lexer;
    editor.setLexer(&lexer);
    stylesOf(editor, "STATEDESC x {\n\n VAR \"{\" a;\n}\n");
    // The low half is this line's level and the high half the next line's: the brace takes it from
    // 1024 to 1025 and makes the line a header.
    QCOMPARE(foldLevel(editor, 0), 1024 | (1025 << 16) | 0x2000);
    QCOMPARE(foldLevel(editor, 1), 1025 | (1025 << 16) | 0x1000);
    QCOMPARE(foldLevel(editor, 2), 1025 | (1025 << 16)); // a brace in a string never counts
    QCOMPARE(foldLevel(editor, 3), 1025 | (1024 << 16));

    // Block comments fold only when asked.
    stylesOf(editor, "/* a { b\n c */\n");
    // The brace inside the comment is not counted either, so both halves stay at 1024.
    QCOMPARE(foldLevel(editor, 0), 1024 | (1024 << 16));
    lexer.setFoldComments(true);
    // The text is set and coloured again because the levels read before came from the old setting.
    stylesOf(editor, "/* a { b\n c */\n");
    QCOMPARE(foldLevel(editor, 0), 1024 | (1025 << 16) | 0x2000);
    QCOMPARE(foldLevel(editor, 1), 1025 | (1024 << 16));
}

void LexersTest::stateDescriptionInterface()
{
    QsciLexerSDL lexer;
    QCOMPARE(QString(lexer.keywords(1)),
        QString("DEFAULT DEFAULTOPTION DISPLAYOPTION STATEDESC VAR VERSION default struct "
                "version"));
    QCOMPARE(QString(lexer.keywords(3)), QString("false true nil VAULT red hidden"));
    QCOMPARE(QString(lexer.keywords(2)).split(' ').size(), 30);
    QVERIFY(!lexer.keywords(4));
    // Starting from -1 shows that the style is really written through the pointer.
    int style = -1;
    QCOMPARE(QString(lexer.blockStartKeyword(&style)), QString("struct STATEDESC"));
    QCOMPARE(style, 5);
    QCOMPARE(QString(lexer.blockStart(&style)), QString("{"));
    QCOMPARE(style, 7);
    QCOMPARE(lexer.braceStyle(), 7);
    QCOMPARE(lexer.defaultPaper(9), QColor(224, 192, 224));
    QCOMPARE(lexer.description(12), QString("Special built-in keywords"));
    // QScintilla takes an empty description to mean that there is no such style, so 12 is the last
    // one.
    QVERIFY(lexer.description(13).isEmpty());

    QCOMPARE(reported(lexer, [&] { lexer.refreshProperties(); }),
        QStringList({ "fold.comment=0", "fold.compact=1" }));
    QCOMPARE(
        reported(lexer, [&] { lexer.setFoldComments(true); }), QStringList { "fold.comment=1" });
}

void LexersTest::pythonMarksTheEngineApi()
{
    QsciScintilla editor;
    QsciLexerPlasmaPython lexer;
    editor.setLexer(&lexer);
    // The API style's number is not fixed; it is chosen for the editor, and apiStyle() must later
    // find the same one.
    const int api = lexer.applyApiStyle(&editor);
    QVERIFY(api > 0);
    QCOMPARE(QsciLexerPlasmaPython::apiStyle(&editor), api);
    // The two figures guard the list together: a doubled space would add an empty part to the
    // count, and a changed spelling usually shifts the length.
    QCOMPARE(QString(QsciLexerPlasmaPython::apiWords()).split(' ').size(), 411);
    QCOMPARE(int(strlen(QsciLexerPlasmaPython::apiWords())), 7500);

    const QByteArray text = "PtConsole(\"x\")\nptconsole\nobj.PtConsole()\ndef PtConsole():\n"
                            "class ptVector3:\nNone self print\nimport PtConsole\n";
    stylesOf(editor, text);
    // Occurrences count from 0 and the search heeds case, so "ptconsole" is not counted among the
    // PtConsole hits. Only the word's first byte is looked at.
    auto styleOfWord = [&](const char* word, int occurrence) {
        int from = -1;
        for (int i = 0; i <= occurrence; ++i)
            from = text.indexOf(word, from + 1);
        return styleAt(editor, from);
    };
    QCOMPARE(styleOfWord("PtConsole", 0), api);
    QCOMPARE(styleOfWord("ptconsole", 0), 11);
    QCOMPARE(styleOfWord("obj", 0), 11);
    // An API word is marked after a dot too, whatever object it is called on.
    QCOMPARE(styleOfWord("PtConsole", 1), api);
    QCOMPARE(styleOfWord("PtConsole", 2), 9); // a function's name comes first
    QCOMPARE(styleOfWord("ptVector3", 0), 8);
    QCOMPARE(styleOfWord("None", 0), 14);
    QCOMPARE(styleOfWord("self", 0), 14);
    QCOMPARE(styleOfWord("print", 0), 5);
    QCOMPARE(styleOfWord("PtConsole", 3), api);

    const QColor purple(127, 0, 127);
    // Scintilla keeps colours with red in the lowest byte: 127 + (0 << 8) + (127 << 16) = 8323199.
    QCOMPARE(static_cast<long>(editor.SendScintilla(
                 QsciScintillaBase::SCI_STYLEGETFORE, static_cast<unsigned long>(api))),
        static_cast<long>(purple.red() | (purple.green() << 8) | (purple.blue() << 16)));
    QCOMPARE(lexer.description(14), QString("Built-In Constants"));
    QCOMPARE(lexer.defaultColor(14), QColor(0, 127, 127));
    QCOMPARE(lexer.defaultFont(14).weight(), 75);
    QVERIFY(lexer.defaultFont(15).italic());
    QCOMPARE(QString(lexer.keywords(2)), QString("Ellipsis False None self True"));
}

void LexersTest::shaderLexer()
{
    QsciLexerFX lexer;
    // The lists end in a space, so empty parts are skipped to keep it from counting as one more
    // word.
    QCOMPARE(QString(lexer.keywords(1)).split(' ', Qt::SkipEmptyParts).size(), 62);
    QCOMPARE(QString(lexer.keywords(2)).split(' ', Qt::SkipEmptyParts).size(), 114);
    QCOMPARE(QString(lexer.keywords(4)).split(' ', Qt::SkipEmptyParts).size(), 47);
    QVERIFY(QString(lexer.keywords(2)).startsWith("bool bool2 bool3 bool4 bool1x2 "));
    QVERIFY(QString(lexer.keywords(1)).endsWith("xor_eq "));
    QVERIFY(!lexer.keywords(3));
    QCOMPARE(lexer.defaultColor(16), QColor(0, 0, 255));
    QCOMPARE(lexer.defaultFont(19).weight(), 75);

    // The shader language is coloured by the C++ module.
    QsciScintilla editor;
    editor.setLexer(&lexer);
    const QByteArray text = "float4 x; // c\n";
    const QString styles = stylesOf(editor, text);
    QCOMPARE(styles.at(0), QChar('g')); // a type keyword (second set)
    // "float4 x; " takes ten bytes, so position 11 is the second slash.
    QCOMPARE(styles.at(11), QChar('2')); // a line comment
}

QTEST_MAIN(LexersTest)
#include "LexersTest.moc"
