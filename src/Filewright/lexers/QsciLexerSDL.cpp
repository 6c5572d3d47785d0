/*
 * Colours state-description text with a byte-by-byte state machine and then derives fold levels
 * from the result. styleText wraps the range in a StyleRun, resumes from the style of the byte
 * before it, fills the run, applies it to the editor and passes the same run to fold, which needs
 * the range fully coloured. The word lists serve both this styling and keywords(). The two fold
 * switches are read directly by fold and are also announced to the editor as properties.
 */
#include "QsciLexerSDL.h"

#include "StyleRun.h"

#include <QSettings>

#include <cstring>
#include <string>

namespace {
const char kKeywords[] = "DEFAULT DEFAULTOPTION DISPLAYOPTION STATEDESC VAR VERSION default "
                         "struct version";
const char kVarTypes[]
    = "AGETIMEOFDAY BOOL BYTE CREATABLE FLOAT INT PLKEY POINT3 QUATERNION RGB8 SHORT "
      "STRING32 TIME VECTOR3 AgeTimeElapsed AgeTimeOfDay bool buffer byte double float "
      "GameTimeElapsed int matrix44 point3 quaternion string uint uoid vector3";
const char kSpecialTypes[] = "false true nil VAULT red hidden";

// Compares whole entries, length first: "INT" does not match inside "POINT3", as 3 is not 6. Case
// counts, so DEFAULT and default are separate entries, and the order of a list does not matter.
bool inWordList(const char* list, const std::string& word)
{
    const size_t n = word.size();
    for (const char* p = list; *p;) {
        const char* space = std::strchr(p, ' ');
        const size_t len = space ? static_cast<size_t>(space - p) : std::strlen(p);
        if (len == n && std::strncmp(p, word.data(), n) == 0)
            return true;
        if (!space)
            break;
        p = space + 1;
    }
    return false;
}

bool isAsciiAlpha(char ch)
{
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}

bool isAsciiDigit(char ch)
{
    return ch >= '0' && ch <= '9';
}

bool isSdlOperator(char ch)
{
    // strchr also finds the terminating zero, so without the first test a zero byte, which
    // StyleRun::at returns outside the document, would count as an operator.
    return ch != 0 && std::strchr("%^&*()-+=|{}[]:;<>,/?!.~", ch) != nullptr;
}
} // namespace

QsciLexerSDL::QsciLexerSDL(QObject* parent)
    : QsciLexerCustom(parent)
{
}

QStringList QsciLexerSDL::autoCompletionWordSeparators() const
{
    return QStringList(".");
}

const char* QsciLexerSDL::blockEnd(int* style) const
{
    if (style)
        *style = Operator;
    return "}";
}

const char* QsciLexerSDL::blockStart(int* style) const
{
    if (style)
        *style = Operator;
    return "{";
}

const char* QsciLexerSDL::blockStartKeyword(int* style) const
{
    if (style)
        *style = Keyword;
    // Two separate words, either of which starts a block for auto-indentation when it has the
    // Keyword style.
    return "struct STATEDESC";
}

// Sets 1, 2 and 3 match the styles Keyword, TypeKeyword and SpecialKeyword. styleText reads the
// lists directly and does not go through this method.
const char* QsciLexerSDL::keywords(int set) const
{
    switch (set) {
    case 1:
        return kKeywords;
    case 2:
        return kVarTypes;
    case 3:
        return kSpecialTypes;
    default:
        return nullptr;
    }
}

QString QsciLexerSDL::description(int style) const
{
    switch (style) {
    case Default:
        return tr("Default");
    case CommentLine:
        return tr("Comment line");
    case DoubleQuotedString:
        return tr("Double-quoted string");
    case SingleQuotedString:
        return tr("Single-quoted string");
    case Number:
        return tr("Number");
    case Keyword:
        return tr("Keyword");
    case CommentBlock:
        return tr("Comment block");
    case Operator:
        return tr("Operator");
    case Identifier:
        return tr("Identifier");
    case UnclosedString:
        return tr("Unclosed string");
    case TypeKeyword:
        return tr("Type keywords");
    case Comment:
        return tr("Comment");
    case SpecialKeyword:
        return tr("Special built-in keywords");
    default:
        return QString();
    }
}

QColor QsciLexerSDL::defaultColor(int style) const
{
    switch (style) {
    case Default:
        return QColor(128, 128, 128);
    case CommentLine:
    case CommentBlock:
    case Comment:
        return QColor(0, 127, 0);
    case DoubleQuotedString:
    case SingleQuotedString:
    case UnclosedString:
        return QColor(127, 0, 0);
    case Number:
        return QColor(0, 0, 127);
    case Keyword:
    case Operator:
        return QColor(0, 0, 0);
    case TypeKeyword:
        return QColor(0, 0, 255);
    case SpecialKeyword:
        return QColor(127, 127, 0);
    default:
        return QsciLexer::defaultColor(style);
    }
}

// An unclosed run includes its line end, so the tinted paper can carry on to the edge of the
// window.
bool QsciLexerSDL::defaultEolFill(int style) const
{
    return style == UnclosedString;
}

QFont QsciLexerSDL::defaultFont(int style) const
{
    QFont font = QsciLexer::defaultFont(style);
    if (style == Keyword)
        font.setWeight(75);
    return font;
}

QColor QsciLexerSDL::defaultPaper(int style) const
{
    if (style == UnclosedString)
        return QColor(224, 192, 224);
    return QsciLexer::defaultPaper(style);
}

void QsciLexerSDL::refreshProperties()
{
    emit propertyChanged("fold.comment", fFoldComments ? "1" : "0");
    emit propertyChanged("fold.compact", fFoldCompact ? "1" : "0");
}

void QsciLexerSDL::setFoldComments(bool fold)
{
    fFoldComments = fold;
    emit propertyChanged("fold.comment", fFoldComments ? "1" : "0");
}

void QsciLexerSDL::setFoldCompact(bool fold)
{
    fFoldCompact = fold;
    emit propertyChanged("fold.compact", fFoldCompact ? "1" : "0");
}

// Fills the fields without emitting propertyChanged; refreshProperties does that. The prefix is
// joined to the names as it is, with no separator added.
bool QsciLexerSDL::readProperties(QSettings& qs, const QString& prefix)
{
    fFoldComments = qs.value(prefix + "foldcomments", false).toBool();
    fFoldCompact = qs.value(prefix + "foldcompact", true).toBool();
    return true;
}

bool QsciLexerSDL::writeProperties(QSettings& qs, const QString& prefix) const
{
    qs.setValue(prefix + "foldcomments", fFoldComments);
    qs.setValue(prefix + "foldcompact", fFoldCompact);
    return true;
}

const char* QsciLexerSDL::wordCharacters() const
{
    return "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_#";
}

// A byte is handled in two steps: the switch decides whether it ends the current state, and if
// that leaves Default, the chain after it decides what the byte starts. In "VAR x" the blank ends
// the word, VAR is looked up and coloured Keyword, and the blank itself stays Default.
void QsciLexerSDL::styleText(int start, int end)
{
    if (!editor())
        return;
    StyleRun run(editor(), start, end);
    // This style comes from earlier styling and lets a block comment or a continued string run on
    // into the new range.
    int state = start > 0 ? run.styleAt(start - 1) : Default;
    if (state > SpecialKeyword)
        state = Default;
    // Identifier styles are only given to finished words: a run resumed
    // inside one starts over as an identifier.
    if (state == Keyword || state == TypeKeyword || state == SpecialKeyword)
        state = Identifier;
    int runStart = start;

    // Colours the pending bytes before `pos` in the old state and opens a new run there. Changing
    // `state` just before the call therefore restyles the whole pending run, which is how finished
    // words and unclosed strings get their style.
    auto setState = [&](int pos, int newState) {
        run.colourTo(pos - 1, state);
        state = newState;
        runStart = pos;
    };
    auto isLineStart = [&](int pos) {
        if (pos == 0)
            return true;
        const char prev = run.at(pos - 1);
        return prev == '\n' || (prev == '\r' && run.at(pos) != '\n');
    };

    int pos = start;
    while (pos < run.end()) {
        const char ch = run.at(pos);
        const char next = run.at(pos + 1);
        const bool lineStart = isLineStart(pos);
        const bool lineEnd = ch == '\n' || (ch == '\r' && next != '\n');

        // Settles the earlier line of a continued string now, so that a later change to
        // UnclosedString affects this line alone.
        if (lineStart && state == DoubleQuotedString)
            setState(pos, DoubleQuotedString);

        // A backslash before the line end continues the line.
        if (ch == '\\' && (next == '\n' || next == '\r')) {
            // Stepping over the line end keeps the string case from seeing it and marking the
            // string unclosed.
            pos += 2;
            if (next == '\r' && run.at(pos) == '\n')
                ++pos;
            continue;
        }

        switch (state) {
        case CommentLine:
        case CommentBlock:
        case UnclosedString:
            // The line end keeps the old style; the change comes at the next line's first byte,
            // which the chain below then classifies.
            if (lineStart)
                setState(pos, Default);
            break;
        case DoubleQuotedString:
        case SingleQuotedString: {
            const char quote = state == DoubleQuotedString ? '"' : '\'';
            if (ch == '\\' && (next == '"' || next == '\'' || next == '\\')) {
                pos += 2;
                continue;
            }
            if (ch == quote) {
                setState(pos + 1, Default);
                ++pos;
                continue;
            }
            if (lineEnd)
                state = UnclosedString;
            break;
        }
        case Number:
            // Letters, dots and underscores belong to a number, so 0x1F stays in one piece.
            if (!(isAsciiAlpha(ch) || isAsciiDigit(ch) || ch == '.' || ch == '_'))
                setState(pos, Default);
            break;
        case Operator:
            setState(pos, Default);
            break;
        case Identifier:
            if (!(isAsciiAlpha(ch) || isAsciiDigit(ch) || ch == '_')) {
                std::string word;
                // Longer words are cut at 999 bytes, well above the length of the listed words, so
                // a cut word cannot match.
                for (int i = runStart; i < pos && word.size() < 999; ++i)
                    word.push_back(run.at(i));
                if (inWordList(kKeywords, word))
                    state = Keyword;
                else if (inWordList(kVarTypes, word))
                    state = TypeKeyword;
                else if (inWordList(kSpecialTypes, word))
                    state = SpecialKeyword;
                setState(pos, Default);
            }
            break;
        case Comment:
            if (ch == '*' && next == '/') {
                setState(pos + 2, Default);
                pos += 2;
                continue;
            }
            break;
        default:
            break;
        }

        if (state == Default) {
            // The order matters: isSdlOperator also accepts '.' and '/', so numbers such as ".5"
            // and the comment openings must be tested before it.
            if (isAsciiDigit(ch) || (ch == '.' && isAsciiDigit(next))) {
                setState(pos, Number);
            } else if (isAsciiAlpha(ch) || ch == '_') {
                setState(pos, Identifier);
            } else if (ch == '#') {
                setState(pos, next == '#' ? CommentBlock : CommentLine);
            } else if (ch == '/' && next == '*') {
                setState(pos, Comment);
                ++pos; // the '*' of the opening, so "/*/" does not close
            } else if (ch == '/' && next == '/') {
                setState(pos, CommentLine);
            } else if (ch == '"') {
                setState(pos, DoubleQuotedString);
            } else if (ch == '\'') {
                setState(pos, SingleQuotedString);
            } else if (isSdlOperator(ch)) {
                setState(pos, Operator);
            }
        }
        ++pos;
    }
    // Colours the run still open at the end; apply sends nothing beyond the coloured part.
    run.colourTo(run.end() - 1, state);
    run.apply(this);
    fold(run);
}

// A line's word holds its own level in the low half and the next line's level in the high half.
// "struct A {" at level 0x400 ends at 0x401 and, with the header flag, is stored as 0x04012400;
// the next line reads 0x401 back. Counting begins at the range's first byte, so the range should
// start with a line.
void QsciLexerSDL::fold(StyleRun& run)
{
    int line = run.lineOf(run.start());
    int levelPrev = line > 0 ? (run.foldLevel(line - 1) >> 16) & 0xFFFF : int(kFoldBase);
    // A line whose high half was never filled gives 0, which stands for the base level.
    if (levelPrev == 0)
        levelPrev = kFoldBase;
    int level = levelPrev;
    int visible = 0;
    for (int pos = run.start(); pos < run.end(); ++pos) {
        const char ch = run.at(pos);
        const char next = run.at(pos + 1);
        const int style = run.styleAt(pos);
        const int stylePrev = pos > 0 ? run.styleAt(pos - 1) : -1;
        const int styleNext = pos + 1 < run.end() ? run.styleAt(pos + 1) : -1;
        const bool lineEnd = ch == '\n' || (ch == '\r' && next != '\n');
        // A comment adds a level at its first byte and drops it at its last. At the end of the
        // range styleNext is -1 even if the comment goes on, so a line end there must not count as
        // its last byte.
        if (fFoldComments && style == Comment) {
            if (stylePrev != Comment)
                ++level;
            else if (styleNext != Comment && !lineEnd)
                --level;
        } else if (style == Operator) {
            if (ch == '{')
                ++level;
            else if (ch == '}')
                --level;
        }
        if (lineEnd) {
            int word = levelPrev | (level << 16);
            if (visible == 0 && fFoldCompact)
                word |= kFoldWhite;
            // A block opened and closed on one line leaves both levels equal and gets no header.
            if (level > levelPrev)
                word |= kFoldHeader;
            run.setFoldLevel(line, word);
            ++line;
            levelPrev = level;
            visible = 0;
        }
        if (!isLexBlank(ch))
            ++visible;
    }
}
