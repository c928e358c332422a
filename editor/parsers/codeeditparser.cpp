/*
 * Holds what the language parsers share: default answers for optional abilities, the writing of
 * style markers, and tests for ASCII words at a position. currentStyle mirrors the last marker
 * written through these helpers, so a parser has to reset it when a new line begins.
 */
#include "editor/parsers/codeeditparser.h"

#include "editor/parsers/codeeditcharclass.h"
#include "editor/parsers/codeeditstyledtext.h"
#include "editor/parsers/styledlinewriter.h"

CodeEditParser::~CodeEditParser()
{
    ++s_objectsDestroyed;
}

void CodeEditParser::resumeLine(const ushort *line, int, const CodeEditParsePoint &, CodeEditStyledText &out, int,
                                CodeEditFoldCounts &counts, CodeEditParsePointSink *)
{
    // A parser that does not resume lines styles them whole.
    parseLine(line, out, counts);
}

QString CodeEditParser::delimiters() const
{
    return QStringLiteral("\\{\\}\\[\\]\\(\\)");
}

bool CodeEditParser::isCode(const CodeEditLine *, int)
{
    // A language without its own answer matches no delimiter.
    return false;
}

void CodeEditParser::switchStyle(CodeEditStyledText &out, int style)
{
    if (style == currentStyle)
        return;
    currentStyle = style;
    out.appendMarker(ushort(style));
}

void CodeEditParser::switchStyle(StyledLineWriter &out, int style)
{
    if (style == currentStyle)
        return;
    currentStyle = style;
    out.marker(ushort(style));
}

// The style counts as in force even when the writer had no room and the answer is -1.
int CodeEditParser::writeStyle(StyledLineWriter &out, int style)
{
    currentStyle = style;
    return out.marker(ushort(style));
}

bool isWordAt(const ushort *text, const char *word)
{
    if (!text || !word)
        return false;
    // A text shorter than the word fails at its terminator, which equals no character of the word,
    // so nothing past it is read.
    for (; *word; ++word, ++text)
        if (*text != ushort(static_cast<unsigned char>(*word)))
            return false;
    return *text == 0 || CodeEditCharClass::isSpace(*text);
}

bool startsWithAscii(const ushort *text, const char *ascii)
{
    for (; *ascii; ++ascii, ++text)
        if (*text != ushort(static_cast<unsigned char>(*ascii)))
            return false;
    return true;
}

bool isPreprocessorLine(const ushort *text)
{
    if (!text || *text != '#')
        return false;
    // `#ifdef` fails against "if", because 'd' is neither the end nor white space, and then
    // matches its own entry.
    for (const char *name : {"include", "define", "if", "ifdef", "ifndef", "endif", "undef"})
        if (isWordAt(text + 1, name))
            return true;
    return false;
}
