/*
 * Colours and folds text made of [section] lines and key=value lines. styleText colours each line
 * through a StyleRun, applies the result and then calls fold, which finds the section lines by
 * their style rather than by looking for brackets, so colouring has to come first. The
 * fold.compact setting is kept in fFoldCompact, stored through the two property methods and
 * announced with a signal.
 */
#include "QsciLexerHexIsle.h"

#include "StyleRun.h"

#include <QSettings>

#include <cstring>

QsciLexerHexIsle::QsciLexerHexIsle(QObject* parent)
    : QsciLexerCustom(parent)
{
}

QString QsciLexerHexIsle::description(int style) const
{
    switch (style) {
    case Default:
        return tr("Default");
    case Comment:
        return tr("Comment");
    case Section:
        return tr("Section");
    case Assignment:
        return tr("Assignment");
    case DefaultValue:
        return tr("Default value");
    case Key:
        return tr("Key");
    case Number:
        return tr("Number");
    case String:
        return tr("String");
    case Keyword:
        return tr("Keyword");
    default:
        return QString();
    }
}

QColor QsciLexerHexIsle::defaultColor(int style) const
{
    switch (style) {
    case Comment:
        return QColor(0, 127, 0);
    case Section:
    case DefaultValue:
        return QColor(127, 127, 0);
    case Key:
        return QColor(0, 0, 255);
    case Number:
        return QColor(0, 0, 127);
    case String:
        return QColor(127, 0, 0);
    case Keyword:
        return QColor(0, 127, 127);
    default:
        return QsciLexer::defaultColor(style);
    }
}

bool QsciLexerHexIsle::defaultEolFill(int style) const
{
    return style == Section;
}

QFont QsciLexerHexIsle::defaultFont(int style) const
{
    QFont font = QsciLexer::defaultFont(style);
    if (style == Keyword)
        font.setWeight(75);
    return font;
}

void QsciLexerHexIsle::refreshProperties()
{
    emit propertyChanged("fold.compact", fFoldCompact ? "1" : "0");
}

void QsciLexerHexIsle::setFoldCompact(bool fold)
{
    fFoldCompact = fold;
    refreshProperties();
}

// Sets the field without emitting a signal; a missing entry counts as true. A new value is
// announced by refreshProperties.
bool QsciLexerHexIsle::readProperties(QSettings& qs, const QString& prefix)
{
    fFoldCompact = qs.value(prefix + "foldcompact", true).toBool();
    return true;
}

bool QsciLexerHexIsle::writeProperties(QSettings& qs, const QString& prefix) const
{
    qs.setValue(prefix + "foldcompact", fFoldCompact);
    return true;
}

const char* QsciLexerHexIsle::wordCharacters() const
{
    return "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ-";
}

void QsciLexerHexIsle::styleText(int start, int end)
{
    if (!editor())
        return;
    StyleRun run(editor(), start, end);
    auto styleLine = [&run](const char* line, int count, int first, int last, int i) {
        if (line[i] == '[') {
            run.colourTo(last, Section);
            return;
        }
        // Without an '=' the scan for values starts at i, so the line has no key. With one,
        // everything before the first '=' is the key, and later ones do not split the line again.
        int k = i;
        for (int j = i; j < count; ++j) {
            if (line[j] == '=') {
                run.colourTo(first + j - 1, Key);
                run.colourTo(first + j, Assignment);
                k = j + 1;
                break;
            }
        }
        auto startsWith = [&](int at, const char* word) {
            const int n = static_cast<int>(std::strlen(word));
            return at + n <= count && std::strncmp(line + at, word, n) == 0;
        };
        // For speed=12 target "a", the loop yields 12 as number, target as keyword and "a" with
        // its quotes as string, with the blanks between in the default style. Each branch has to
        // move k forward or return, or the loop would not end.
        while (k < count) {
            const char ch = line[k];
            if (ch == '#') {
                run.colourTo(last, Comment);
                return;
            }
            if (ch >= '0' && ch <= '9') {
                while (k < count && line[k] >= '0' && line[k] <= '9')
                    ++k;
                run.colourTo(first + k - 1, Number);
            } else if (ch == '"') {
                ++k;
                while (k < count && line[k] != '"' && line[k] != '\n' && line[k] != '\r')
                    ++k;
                if (k < count && line[k] == '"')
                    ++k;
                run.colourTo(first + k - 1, String);
            } else if (startsWith(k, "target")) {
                k += 6;
                run.colourTo(first + k - 1, Keyword);
            } else if (startsWith(k, "ease")) {
                k += 4;
                run.colourTo(first + k - 1, Keyword);
            } else if (startsWith(k, "Sec") || startsWith(k, "sec")) {
                k += 3;
                run.colourTo(first + k - 1, Keyword);
            } else {
                run.colourTo(first + k, Default);
                ++k;
            }
        }
        run.colourTo(last, Default);
    };
    colouriseCommentedLines(run, Default, Comment, styleLine);
    run.apply(this);
    fold(run);
}

void QsciLexerHexIsle::fold(StyleRun& run)
{
    int line = run.lineOf(run.start());
    // A section start is a header at the base level, an end line is at the base, and any other
    // line takes its level from the line above: one deeper after a header, else the same. So [A],
    // x=1, y=2, [End] get base, base + 1, base + 1, base. Lines must therefore be handled in
    // ascending order.
    auto levelOf = [&](int at, int kind) {
        if (kind == 1)
            return kFoldBase | kFoldHeader;
        if (kind == 2)
            return kFoldBase | kFoldWhite;
        if (at == 0)
            return int(kFoldBase);
        const int previous = run.foldLevel(at - 1);
        return (previous & kFoldHeader) ? kFoldBase + 1 : (previous & kFoldNumberMask);
    };
    int kind = 0; // 1 section start, 2 section end
    bool decided = false;
    for (int pos = run.start(); pos < run.end(); ++pos) {
        const char ch = run.at(pos);
        if (!decided && run.styleAt(pos) == Section) {
            decided = true;
            // Expects the '[' at pos and compares the three characters after it, so any name
            // beginning with End closes the section, as [Ending] would.
            const bool isEnd
                = run.at(pos + 1) == 'E' && run.at(pos + 2) == 'n' && run.at(pos + 3) == 'd';
            kind = isEnd ? 2 : 1;
        }
        // Counts a line once: in \r\n the \r is passed over and the \n ends it, while a lone \r
        // ends a line too.
        if (ch == '\n' || (ch == '\r' && run.at(pos + 1) != '\n')) {
            run.setFoldLevel(line, levelOf(line, kind));
            ++line;
            kind = 0;
            decided = false;
        }
    }
    // The line after the last line end keeps its own flags.
    const int own = run.foldLevel(line) & ~kFoldNumberMask;
    // Takes the number from the line above and adds back the flags saved in own.
    run.setFoldLevel(line, (levelOf(line, 0) & kFoldNumberMask) | own);
}
