/*
 * Walks one line of markup from left to right, copying its units to the styled output with style
 * markers for tags, values, comments, entities and links. What carries to the next line is the
 * parser's `state`, which also steers the scan within a line: each turn of the loop in `run` reads
 * the mode and calls the matching handler, which may change it. For `<a b="x">` the state is 0x12
 * after the name, 0x14 in the value, 0x12 behind it and 0 after '>', where the depth rises by one.
 */
#include "editor/parsers/codeeditxmlparser.h"

#include "editor/parsers/codeeditcharclass.h"
#include "editor/parsers/codeeditstyles.h"
#include "editor/parsers/commentscanners.h"
#include "editor/parsers/styledlinewriter.h"

using namespace CodeEditCharClass;

class CodeEditXMLParser::LineScan
{
public:
    LineScan(CodeEditXMLParser &parser, const ushort *text, StyledLineWriter &out, CodeEditFoldCounts &counts)
        : parser(parser), in(text), out(out), counts(counts)
    {
    }

    void run();

private:
    void comment();
    void tag();
    void value(ushort quote);
    void text();
    void tagOpening();
    void put() { out.put(*in++); }
    void switchTo(int style) { parser.switchStyle(out, style); }
    void write(int style) { parser.writeStyle(out, style); }
    int mode() const { return parser.state & ModeBits; }
    int flags() const { return parser.state & TagFlags; }
    bool foldComments() const { return counts.flags & CodeEditFoldCounts::FoldComments; }
    void addToDepth(int delta)
    {
        // Tags move both counts together, while comments change `foldDelta` alone.
        counts.foldDelta += delta;
        counts.braceDelta += delta;
    }

    CodeEditXMLParser &parser;
    const ushort *in;
    StyledLineWriter &out;
    CodeEditFoldCounts &counts;
};

void CodeEditXMLParser::LineScan::run()
{
    while (isBlank(*in))
        put();
    // A line that begins inside a comment, tag or value needs its style selected again, since
    // `parseLine` puts the style back to 0; plain text needs nothing here because `text` selects
    // its own.
    switch (mode()) {
    case Comment: switchTo(CodeEditStyle::Comment); break;
    case Tag: switchTo(CodeEditStyle::XmlAttribute); break;
    case DoubleQuoted:
    case SingleQuoted: switchTo(CodeEditStyle::String); break;
    default: break;
    }
    // Every handler must consume at least one unit, or this loop would not end.
    while (*in) {
        switch (mode()) {
        case Comment: comment(); break;
        case Tag: tag(); break;
        case DoubleQuoted: value('"'); break;
        case SingleQuoted: value('\''); break;
        default: text(); break;
        }
    }
}

void CodeEditXMLParser::LineScan::comment()
{
    if (startsWithAscii(in, "-->")) {
        switchTo(CodeEditStyle::XmlDelimiter);
        out.copy(in, 3);
        write(CodeEditStyle::EditorText);
        parser.state = Text;
        if (foldComments())
            --counts.foldDelta;
    } else if (const int prefix = urlPrefixLength(in); prefix > 0) {
        scanLink(&parser, in, out, prefix, 1);
    } else {
        put();
    }
}

void CodeEditXMLParser::LineScan::tag()
{
    const ushort c = *in;
    if (c == '"' || c == '\'') {
        switchTo(CodeEditStyle::StringDelimiter);
        put();
        write(CodeEditStyle::String);
        // The tag flag stays beside the new mode, so the '>' after the value still knows whether a
        // start or an end tag is closing.
        parser.state = flags() | (c == '"' ? DoubleQuoted : SingleQuoted);
    } else if ((c == '/' || c == '?') && in[1] == '>') {
        // Closing with "/>" leaves the depth alone: a start tag is counted only at a plain '>', so
        // `<a/>` adds nothing.
        switchTo(CodeEditStyle::XmlDelimiter);
        out.copy(in, 2);
        write(CodeEditStyle::EditorText);
        parser.state = Text;
    } else if (c == '=') {
        switchTo(CodeEditStyle::XmlDelimiter);
        put();
        write(CodeEditStyle::XmlAttribute);
    } else if (c == '>') {
        switchTo(CodeEditStyle::XmlDelimiter);
        put();
        write(CodeEditStyle::EditorText);
        // Counted where the tag closes, so a tag spread over several lines changes the depth on
        // its last line.
        if (flags() & StartTag)
            addToDepth(1);
        else if (flags() & EndTag)
            addToDepth(-1);
        parser.state = Text;
    } else {
        put();
    }
}

void CodeEditXMLParser::LineScan::value(ushort quote)
{
    if (*in == quote) {
        switchTo(CodeEditStyle::StringDelimiter);
        put();
        write(CodeEditStyle::XmlAttribute);
        parser.state = flags() | Tag;
    } else if (const int prefix = urlPrefixLength(in); prefix > 0) {
        // The apostrophe is a URL character, so without `quote` as the stop a link in a
        // single-quoted value would run over the closing quote.
        scanLink(&parser, in, out, prefix, quote);
    } else {
        put();
    }
}

void CodeEditXMLParser::LineScan::text()
{
    if (*in == '<') {
        tagOpening();
    } else if (*in == '&') {
        switchTo(CodeEditStyle::XmlMarkup);
        while (*in && *in != ';')
            put();
        if (*in == ';')
            put();
    } else {
        switchTo(CodeEditStyle::EditorText);
        put();
        parser.state = Text;
    }
}

// '<', what follows it, and the tag's name.
void CodeEditXMLParser::LineScan::tagOpening()
{
    switchTo(CodeEditStyle::XmlDelimiter);
    put();
    if (!*in)
        return;
    int flag = 0;
    if (startsWithAscii(in, "!--")) {
        out.copy(in, 3);
        write(CodeEditStyle::Comment);
        parser.state = Comment;
        if (foldComments())
            ++counts.foldDelta;
        return;
    }
    if (*in == '!' || *in == '?') {
        put();
    } else if (*in == '/') {
        put();
        flag = EndTag;
    } else {
        flag = StartTag;
    }
    write(CodeEditStyle::XmlMarkup);
    bool named = false;
    while (true) {
        if (!*in) {
            switchTo(CodeEditStyle::XmlAttribute);
            break;
        }
        if (isBlank(*in)) {
            put();
            switchTo(CodeEditStyle::XmlAttribute);
            break;
        }
        // Left unread for `tag`, which styles the closing and settles the depth.
        if (*in == '>' || (*in == '/' && in[1] == '>'))
            break;
        put();
        named = true;
    }
    // A tag without a name, such as `<>` or `< a>`, loses its flag, so its '>' does not change the
    // depth.
    parser.state = Tag | (named ? flag : 0);
}

void CodeEditXMLParser::parseLine(const ushort *text, CodeEditStyledText &out, CodeEditFoldCounts &counts)
{
    StyledLineWriter writer(out, text);
    currentStyle = 0;
    if (text)
        LineScan(*this, text, writer, counts).run();
    writer.terminate();
}

QString CodeEditXMLParser::delimiters() const
{
    return QStringLiteral("\\<\\>");
}
