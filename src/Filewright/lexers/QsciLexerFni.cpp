/*
 * Colours console scripts line by line. styleText hands a per-line function to
 * colouriseCommentedLines; that function marks stretches of the line in a StyleRun, which is
 * applied with this lexer at the end. The other methods name the styles and give their colours.
 */
#include "QsciLexerFni.h"

#include "StyleRun.h"

QsciLexerFni::QsciLexerFni(QObject* parent)
    : QsciLexerCustom(parent)
{
}

QString QsciLexerFni::description(int style) const
{
    switch (style) {
    case Default:
        return tr("Default");
    case Comment:
        return tr("Comment");
    case CommandGroup:
        return tr("Command group");
    case ConsoleCommand:
        return tr("Console command");
    case Operator:
        return tr("Operator");
    default:
        return QString();
    }
}

QColor QsciLexerFni::defaultColor(int style) const
{
    switch (style) {
    case Default:
    case Operator:
        return QColor(0, 0, 0);
    case Comment:
        return QColor(0, 127, 0);
    case CommandGroup:
        return QColor(127, 0, 127);
    case ConsoleCommand:
        return QColor(0, 0, 255);
    default:
        return QsciLexer::defaultColor(style);
    }
}

const char* QsciLexerFni::wordCharacters() const
{
    return "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_";
}

void QsciLexerFni::styleText(int start, int end)
{
    if (!editor())
        return;
    StyleRun run(editor(), start, end);
    auto styleLine = [&run](const char* line, int count, int first, int last, int i) {
        // For Graphics.Renderer.Gamma 2.5, each part before a '.' becomes a command group, Gamma a
        // console command, and the blank and 2.5 default; the return at the first blank keeps
        // later dots from being taken as separators.
        for (; i < count; ++i) {
            if (line[i] == '.') {
                run.colourTo(first + i - 1, CommandGroup);
                run.colourTo(first + i, Operator);
            } else if (isLexBlank(line[i])) {
                run.colourTo(first + i - 1, ConsoleCommand);
                run.colourTo(last, Default);
                return;
            }
        }
        // Reached when no blank follows: the text after the last '.' gets the default style.
        run.colourTo(last, Default);
    };
    colouriseCommentedLines(run, Default, Comment, styleLine);
    run.apply(this);
}
