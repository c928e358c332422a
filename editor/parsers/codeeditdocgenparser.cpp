#include "editor/parsers/codeeditdocgenparser.h"

#include "editor/parsers/codeeditcharclass.h"
#include "editor/parsers/codeeditstyles.h"
#include "editor/parsers/commentscanners.h"
#include "editor/parsers/styledlinewriter.h"

using namespace CodeEditCharClass;

QStringList CodeEditDocGenParser::inlineCommands;
QStringList CodeEditDocGenParser::itemCommands;
QStringList CodeEditDocGenParser::blockCommands;

CodeEditDocGenParser::CodeEditDocGenParser()
{
    fillVocabulary();
}

CodeEditDocGenParser::~CodeEditDocGenParser() = default;

void CodeEditDocGenParser::fillVocabulary()
{
    if (!inlineCommands.isEmpty())
        return;
    inlineCommands = {"b",     "i",     "u",      "bi",       "bu",       "iu",     "q",        "sq",    "input",
                      "a",     "e",     "em",     "f",        "big",      "file",   "c",        "tt",    "sub",
                      "sup",   "ref",   "xref",   "titleref", "param",    "p",      "split",    "ignore", "ui",
                      "key",   "menu",  "table",  "matrix",   "tip",      "choose", "Choose",   "choosing",
                      "Choosing", "style", "show", "property", "img",     "screen"};
    itemCommands = {"item"};
    blockCommands = {"h1",    "h2",      "h3",      "begin",      "section",  "subsection", "task",
                     "side",  "rem",     "title",   "include",    "present",  "grouporder", "subtitle",
                     "document", "contents", "copyin"};
}

void CodeEditDocGenParser::parseLine(const ushort *text, CodeEditStyledText &out, CodeEditFoldCounts &)
{
    StyledLineWriter writer(out, text);
    currentStyle = 0;
    static const ushort empty = 0;
    const ushort *in = text ? text : &empty;
    scanDocMarkup(in, writer, DocMarkupDocument, state, this);
    settleCarriedText();
}

namespace {

const DocMarkupDialect &docGenDialect()
{
    static const DocMarkupDialect dialect{true, true, false, true, &CodeEditDocGenParser::blockCommands};
    return dialect;
}

// One run of the scanner: the positions, the mode and the local last style.
class DocMarkupScan
{
public:
    DocMarkupScan(const ushort *&in, StyledLineWriter &out, int mode, const DocMarkupDialect &dialect, int &state,
                  CodeEditDocumentParser *docParser)
        : in(in), out(out), mode(mode), dialect(dialect), state(state), docParser(docParser),
          lastStyle(mode == DocMarkupDocument ? 0 : CodeEditStyle::Comment)
    {
    }

    void run();

private:
    enum Step { Continue, Stop };

    Step taskCommand();
    Step annotation();
    Step command();
    void codeCommand();
    Step inlineArgument(const QString &word);
    void bracedArgument(const QString &word);
    void blockArgument(const QString &word);
    void tableBar();
    void plain();

    void mark(int style) { out.marker(ushort(style)); }
    void switchTo(int style)
    {
        if (style != lastStyle) {
            mark(style);
            lastStyle = style;
        }
    }
    void put() { out.put(*in++); }
    // In a block comment every copy ends before "*/", which the comment's
    // parser must still see.
    bool atEnd() const { return !*in || (mode == DocMarkupBlockComment && in[0] == '*' && in[1] == '/'); }
    void copyToLineEnd()
    {
        while (!atEnd() && *in != '\n')
            put();
    }
    // Copies up to `stop` (and it, when `inclusive` and present).
    void copyUntil(ushort stop, bool inclusive)
    {
        while (!atEnd() && *in != stop)
            put();
        if (inclusive && *in == stop && !atEnd())
            put();
    }

    // A task's argument: at '{' up to the matching '}' (nested pairs
    // counted; the line end or the end of the text also ends it); otherwise
    // to the line end.
    void copyTaskArgument()
    {
        const ushort open = '{';
        const ushort close = '}';
        if (*in != open) {
            copyToLineEnd();
            return;
        }
        int depth = 0;
        while (!atEnd() && *in != '\n') {
            const ushort c = *in;
            put();
            if (c == open)
                ++depth;
            else if (c == close && --depth == 0)
                break;
        }
    }

    // Inside a document's code block whose language has a parser, which
    // colours the whole line (up to the line that ends the block).
    bool handedToCodeBlock()
    {
        if (mode != DocMarkupDocument || !docParser || state != CodeEditDocumentParser::CodeBlockState
            || startsWithAscii(in, "\\endcode") || !docParser->loadCodeBlockParser())
            return false;
        docParser->colourCodeBlockLine(in, out.target());
        return true;
    }

    const ushort *&in;
    StyledLineWriter &out;
    const int mode;
    const DocMarkupDialect &dialect;
    int &state;
    CodeEditDocumentParser *docParser;
    int lastStyle;
};

void DocMarkupScan::run()
{
    if (handedToCodeBlock())
        return;
    bool lineStart = true;
    while (*in) {
        if (*in == '\n') {
            put();
            lineStart = true;
            continue;
        }
        if (mode == DocMarkupDocument && lineStart && *in == '%') {
            mark(CodeEditStyle::DocGenKeyword);
            copyToLineEnd();
            mark(CodeEditStyle::EditorText);
            lineStart = false;
            continue;
        }
        lineStart = false;
        const ushort c = *in;
        if (state == 0 && c == '\\' && (startsWithAscii(in + 1, "fixme") || startsWithAscii(in + 1, "review"))) {
            if (taskCommand() == Stop)
                break;
            continue;
        }
        if (mode == DocMarkupDocument && state == 0 && c == '@') {
            annotation();
            continue;
        }
        if (c == '\\' && (startsWithAscii(in + 1, "title") || startsWithAscii(in + 1, "split")))
            mark(CodeEditStyle::HeadingLine);
        if (mode == DocMarkupBlockComment && c == '*' && in[1] == '/')
            break;
        if (mode == DocMarkupDocument && dialect.entitiesAndTags && (c == '&' || c == '<')) {
            mark(CodeEditStyle::XmlMarkup);
            copyUntil(c == '&' ? ';' : '>', true);
            lastStyle = CodeEditStyle::XmlMarkup;
            continue;
        }
        if (mode != DocMarkupDocument && c == '\\' && in[1] == '*' && in[2] == '/') {
            put();
            break;
        }
        if (c == '\\' || (c == '@' && dialect.atCommands)) {
            if (command() == Stop)
                break;
            continue;
        }
        if (c == '|') {
            tableBar();
            continue;
        }
        plain();
    }
    out.terminate();
}

DocMarkupScan::Step DocMarkupScan::taskCommand()
{
    mark(CodeEditStyle::DocGenKeyword);
    put();
    mark(CodeEditStyle::Fixme);
    out.copy(in, *in == 'f' ? 5 : 6);
    mark(CodeEditStyle::DocGenKeyword);
    copyTaskArgument();
    mark(CodeEditStyle::EditorText);
    lastStyle = CodeEditStyle::DocGenKeyword;
    return Continue;
}

DocMarkupScan::Step DocMarkupScan::annotation()
{
    mark(CodeEditStyle::PreprocessorControl);
    put();
    // Up to the first ')', unlike a task's braced argument.
    if (*in == '(')
        copyUntil(')', true);
    else
        copyToLineEnd();
    mark(CodeEditStyle::Comment);
    lastStyle = CodeEditStyle::Comment;
    return Continue;
}

DocMarkupScan::Step DocMarkupScan::command()
{
    mark(CodeEditStyle::DocGenKeyword);
    put();
    lastStyle = CodeEditStyle::DocGenKeyword;
    if (!*in)
        return Stop;
    if (atEnd())
        return Continue;
    if (*in < 0xFF && !isLetter(*in)) {
        put();
        return Continue;
    }
    QString word;
    while (*in < 0xFF && isLetterOrDigit(*in)) {
        word.append(QChar(char16_t(*in)));
        put();
    }
    if (word == QLatin1String("code")) {
        codeCommand();
        return Continue;
    }
    if (word == QLatin1String("endcode")) {
        state = 0;
        if (docParser)
            docParser->endCodeBlock();
        return Continue;
    }
    if (dialect.docGenVocabulary) {
        const bool isInline = CodeEditDocGenParser::inlineCommands.contains(word);
        if (isInline && *in != '{')
            return inlineArgument(word);
        if ((isInline || CodeEditDocGenParser::itemCommands.contains(word)) && *in == '{') {
            bracedArgument(word);
            return Continue;
        }
    }
    if (dialect.blockCommands && dialect.blockCommands->contains(word))
        blockArgument(word);
    else if (!dialect.docGenVocabulary && *in == '{')
        bracedArgument(word);
    return Continue;
}

void DocMarkupScan::codeCommand()
{
    if (docParser)
        docParser->codeBlockParser.reset();
    state = CodeEditDocumentParser::CodeBlockState;
    QString language;
    if (*in == '{') {
        put();
        mark(CodeEditStyle::DocGenArgument);
        while (!atEnd() && *in != '}') {
            language.append(QChar(char16_t(*in)));
            put();
        }
        if (*in == '}') {
            mark(CodeEditStyle::DocGenKeyword);
            put();
        }
        mark(CodeEditStyle::EditorText);
        lastStyle = CodeEditStyle::EditorText;
    }
    if (docParser)
        docParser->beginCodeBlock(language);
}

DocMarkupScan::Step DocMarkupScan::inlineArgument(const QString &word)
{
    mark(CodeEditStyle::Comment);
    if (!atEnd())
        put();
    while (isSpace(*in))
        put();
    if (mode != DocMarkupDocument && in[0] == '*' && in[1] == '/') {
        lastStyle = CodeEditStyle::Comment;
        return Stop;
    }
    const int style = word == QLatin1String("ref") || word == QLatin1String("xref") ? CodeEditStyle::Literal
                                                                                   : CodeEditStyle::DocGenArgument;
    mark(style);
    if (isLetterOrDigit(*in) || *in == '_') {
        while (isLetterOrDigit(*in) || *in == '_')
            put();
    } else {
        while (!atEnd() && !isSpace(*in) && *in != '\\' && *in < 0xFF)
            put();
    }
    lastStyle = style;
    return Continue;
}

void DocMarkupScan::bracedArgument(const QString &word)
{
    put();
    static const QStringList linkLike = {"ref", "xref", "img", "titleref", "screen"};
    if (linkLike.contains(word)) {
        mark(CodeEditStyle::Literal);
        lastStyle = CodeEditStyle::Literal;
        while (!atEnd() && !isBlank(*in) && *in != '}')
            put();
        if (isBlank(*in)) {
            mark(CodeEditStyle::DocGenArgument);
            lastStyle = CodeEditStyle::DocGenArgument;
            copyUntil('}', false);
        }
    } else {
        mark(CodeEditStyle::DocGenArgument);
        lastStyle = CodeEditStyle::DocGenArgument;
        copyUntil('}', false);
    }
    if (*in == '}') {
        mark(CodeEditStyle::DocGenKeyword);
        put();
        lastStyle = CodeEditStyle::DocGenKeyword;
    }
}

void DocMarkupScan::blockArgument(const QString &word)
{
    if (*in == '{') {
        put();
        mark(CodeEditStyle::DocGenArgument);
        copyUntil('}', false);
        if (*in == '}') {
            mark(CodeEditStyle::DocGenKeyword);
            put();
        }
    }
    const bool literal = word == QLatin1String("include") || word == QLatin1String("present");
    const int style = literal ? CodeEditStyle::Literal : CodeEditStyle::DocGenArgument;
    mark(style);
    if (!literal && word != QLatin1String("title"))
        mark(CodeEditStyle::BoldOn);
    copyUntil('\\', false);
    lastStyle = style;
}

void DocMarkupScan::tableBar()
{
    mark(CodeEditStyle::DocGenKeyword);
    lastStyle = CodeEditStyle::DocGenKeyword;
    if (dialect.tableBars && !startsWithAscii(in, "||-")) {
        put();
        if (*in == '|')
            put();
        if (*in == '<' || *in == '=' || *in == '>' || *in == '|')
            put();
        return;
    }
    if (startsWithAscii(in, "||-")) {
        out.copy(in, 3);
        mark(CodeEditStyle::Literal);
        // A table row runs to the end of the text, also past a "*/".
        while (*in)
            put();
        lastStyle = CodeEditStyle::Literal;
        return;
    }
    put();
    lastStyle = CodeEditStyle::DocGenKeyword;
}

void DocMarkupScan::plain()
{
    if (state == 4) {
        switchTo(CodeEditStyle::DocGenCode);
        put();
        return;
    }
    switchTo(CodeEditStyle::Comment);
    if (isLetter(*in))
        scanSpelledWord(in, out);
    else
        put();
}

} // namespace

void scanDocMarkup(const ushort *&in, StyledLineWriter &out, int mode, int &state, CodeEditDocGenParser *docParser)
{
    DocMarkupScan(in, out, mode, docGenDialect(), state, docParser).run();
}

void scanDocumentMarkup(const ushort *&in, StyledLineWriter &out, const DocMarkupDialect &dialect, int &state,
                        CodeEditDocumentParser *documentParser)
{
    DocMarkupScan(in, out, DocMarkupDocument, dialect, state, documentParser).run();
}
