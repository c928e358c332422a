/*
 * Colours documentation markup, both in whole documents and inside the comments of source code.
 * The scan functions at the end of the code build a DocMarkupScan, whose run loop recognises
 * commands, tasks, annotations, tags and table bars and leaves the rest to plain. Copies that may
 * be long go through runTail, because a scan in a comment can be halted at a point and later taken
 * up from a short resume text. The input pointer and `state` belong to the caller and are changed
 * in place; `state` tells whether a code block is open. Inside such a block a document's lines may
 * go to the parser of the block's language instead.
 */
#include "editor/parsers/codeeditdocgenparser.h"

#include "editor/parsers/codeeditcharclass.h"
#include "editor/parsers/codeeditstyles.h"
#include "editor/parsers/commentscanners.h"
#include "editor/parsers/styledlinewriter.h"

using namespace CodeEditCharClass;

// Shared by all parsers and scans. They are empty until the first parser is constructed, and a
// scan run before that treats these words as commands without arguments.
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
    // A filled first list stands for all three, so later constructions leave the shared lists
    // alone.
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
    // A null line is scanned as an empty one, so the writer is still terminated and the carried
    // text settled.
    static const ushort empty = 0;
    const ushort *in = text ? text : &empty;
    scanDocMarkup(in, writer, DocMarkupDocument, state, this);
    settleCarriedText();
}

namespace {

const DocMarkupDialect &docGenDialect()
{
    // The dialect holds the address of the static list, not a copy, so it sees the words even if
    // they are filled in after the dialect was made.
    static const DocMarkupDialect dialect{true, true, false, true, &CodeEditDocGenParser::blockCommands};
    return dialect;
}

// A copy that may run to the line's end, and what follows it: a place
// inside it is one a scan may be taken up at.
struct DocMarkupTail
{
    // Stored as a single code unit in the resume text, hence the 16-bit type.
    enum Kind : ushort {
        None,
        // A block command's argument, up to a backslash; then `style`.
        BlockArgument,
        // A table row, to the end of the text.
        TableRow,
        // A task's argument to the line's end, or braced (`depth` braces
        // open), then back to plain text.
        TaskLine,
        TaskBraced,
        // A braced argument up to its '}'.
        BracedText,
    };
    Kind kind = None;
    // Its meaning depends on the kind: the style in force for a block argument, the number of open
    // braces for a braced task, unused in the others.
    int param = 0;
};

// One run of the scanner: the positions, the mode and the local last style.
class DocMarkupScan
{
public:
    DocMarkupScan(const ushort *&in, StyledLineWriter &out, int mode, const DocMarkupDialect &dialect, int &state,
                  CodeEditDocumentParser *docParser, DocMarkupPoints *points = nullptr)
        : in(in), out(out), mode(mode), dialect(dialect), state(state), docParser(docParser),
          points(mode == DocMarkupDocument ? nullptr : points),
          lastStyle(mode == DocMarkupDocument ? 0 : CodeEditStyle::Comment)
    {
    }

    // From `in`, or from the place whose `resume` text a point reported;
    // false when a point stopped the scan.
    bool run(const QString &resume = QString());

private:
    // Halted: a point stopped the scan.
    enum Step { Continue, Stop, Halted };

    // Whether a point is due here and the sink stopped the scan at it.
    bool haltsAt(const DocMarkupTail &tail = {})
    {
        // The resume text is built only when a point is due, which keeps the check cheap enough to
        // make before each character.
        return points && points->due(in) && !points->reached(resumeText(tail));
    }
    QString resumeText(const DocMarkupTail &tail) const;
    Step runTail(DocMarkupTail tail);

    Step taskCommand();
    Step annotation();
    Step command();
    void codeCommand();
    Step inlineArgument(const QString &word);
    Step bracedArgument(const QString &word);
    Step blockArgument(const QString &word);
    Step tableBar();
    void plain();

    // Writes a marker without touching `lastStyle`. Where the style is to hold for later text, the
    // caller must set `lastStyle` too, or switchTo may leave out a marker that is needed.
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

    // Inside a document's code block whose language has a parser, which
    // colours the whole line (up to the line that ends the block).
    bool handedToCodeBlock()
    {
        // The block's parser is asked for last, only once the line is known to lie inside a
        // document's code block. A line starting with "\endcode" must stay with this scanner,
        // which is what closes the block.
        if (mode != DocMarkupDocument || !docParser || state != CodeEditDocumentParser::CodeBlockState
            || startsWithAscii(in, "\\endcode") || !docParser->loadCodeBlockParser())
            return false;
        docParser->colourCodeBlockLine(in, out.target());
        return true;
    }

    // A reference, so after the scan the caller's own pointer stands where the scan ended or was
    // halted.
    const ushort *&in;
    StyledLineWriter &out;
    const int mode;
    const DocMarkupDialect &dialect;
    int &state;
    CodeEditDocumentParser *docParser;
    DocMarkupPoints *points;
    int lastStyle;
};

// The last style and the copy under way, as code units (a tail's value in
// two).
QString DocMarkupScan::resumeText(const DocMarkupTail &tail) const
{
    // The value is split into two halves: 70000 becomes 1 and 4464, and run puts it together as 1
    // * 65536 + 4464. The order of the four units must match the one read there.
    const char16_t units[] = {char16_t(lastStyle), char16_t(tail.kind), char16_t(quint32(tail.param) >> 16),
                              char16_t(tail.param & 0xFFFF)};
    return QString(reinterpret_cast<const QChar *>(units), 4);
}

bool DocMarkupScan::run(const QString &resume)
{
    if (handedToCodeBlock())
        return true;
    bool lineStart = true;
    // Any other length, the default empty text included, starts a fresh scan. A valid text first
    // restores the style and finishes the copy that was interrupted, then joins the normal loop.
    if (resume.size() == 4) {
        lastStyle = resume.at(0).unicode();
        const DocMarkupTail tail{DocMarkupTail::Kind(resume.at(1).unicode()),
                                 int((quint32(resume.at(2).unicode()) << 16) | resume.at(3).unicode())};
        if (runTail(tail) == Halted)
            return false;
        lineStart = false;
    }
    while (*in) {
        if (haltsAt())
            return false;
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
        // Tasks count only outside code blocks. Only the beginning of the word is compared.
        if (state == 0 && c == '\\' && (startsWithAscii(in + 1, "fixme") || startsWithAscii(in + 1, "review"))) {
            if (taskCommand() == Halted)
                return false;
            continue;
        }
        // Comes before the command test, so in a document outside a code block '@' makes an
        // annotation whatever the dialect says about '@' commands.
        if (mode == DocMarkupDocument && state == 0 && c == '@') {
            annotation();
            continue;
        }
        // There is no `continue` here: the heading marker is written in front of the markers that
        // command adds for the same backslash.
        if (c == '\\' && (startsWithAscii(in + 1, "title") || startsWithAscii(in + 1, "split")))
            mark(CodeEditStyle::HeadingLine);
        if (mode == DocMarkupBlockComment && c == '*' && in[1] == '/')
            break;
        // Without the closing ';' or '>' the copy runs to the end of the text.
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
            const Step step = command();
            if (step == Halted)
                return false;
            if (step == Stop)
                break;
            continue;
        }
        if (c == '|') {
            if (tableBar() == Halted)
                return false;
            continue;
        }
        plain();
    }
    // Reached at the end of the text and after each `break`; a halted scan has returned earlier
    // and leaves its output unterminated.
    out.terminate();
    return true;
}

// Each copy checks for a point before each character it takes.
DocMarkupScan::Step DocMarkupScan::runTail(DocMarkupTail tail)
{
    switch (tail.kind) {
    case DocMarkupTail::None:
        return Continue;
    case DocMarkupTail::BlockArgument:
        // Ends in front of the next backslash, so that a command inside the argument is coloured
        // by the main loop. The argument's style then becomes the last style.
        while (!atEnd() && *in != '\\') {
            if (haltsAt(tail))
                return Halted;
            put();
        }
        lastStyle = tail.param;
        return Continue;
    case DocMarkupTail::TableRow:
        // A table row runs to the end of the text, also past a "*/".
        while (*in) {
            if (haltsAt(tail))
                return Halted;
            put();
        }
        lastStyle = CodeEditStyle::Literal;
        return Continue;
    case DocMarkupTail::TaskLine:
    case DocMarkupTail::TaskBraced:
        // A braced argument ends at the matching '}' (nested pairs
        // counted); either ends at the line's end or the text's.
        while (!atEnd() && *in != '\n') {
            if (haltsAt(tail))
                return Halted;
            // Kept before the copy, because put moves `in` on.
            const ushort c = *in;
            put();
            if (tail.kind == DocMarkupTail::TaskLine)
                continue;
            // The opening brace is counted here as well, starting from 0: in "{a{b}c}" the count
            // goes 1, 2, 1, 0 and the copy ends at the last brace.
            if (c == '{')
                ++tail.param;
            else if (c == '}' && --tail.param == 0)
                break;
        }
        mark(CodeEditStyle::EditorText);
        // Differs from the marker just written on purpose: plain text that follows compares
        // unequal and writes its own Comment marker.
        lastStyle = CodeEditStyle::DocGenKeyword;
        return Continue;
    case DocMarkupTail::BracedText:
        // Ends at the first '}', with no count of nested pairs. If the text ends first, no closing
        // marker is written and the last style stays.
        while (!atEnd() && *in != '}') {
            if (haltsAt(tail))
                return Halted;
            put();
        }
        if (*in == '}') {
            mark(CodeEditStyle::DocGenKeyword);
            put();
            lastStyle = CodeEditStyle::DocGenKeyword;
        }
        return Continue;
    }
    return Continue;
}

DocMarkupScan::Step DocMarkupScan::taskCommand()
{
    mark(CodeEditStyle::DocGenKeyword);
    put();
    mark(CodeEditStyle::Fixme);
    out.copy(in, *in == 'f' ? 5 : 6);
    mark(CodeEditStyle::DocGenKeyword);
    // The tail starts at the '{' itself with a count of 0, since runTail does the counting.
    return runTail({*in == '{' ? DocMarkupTail::TaskBraced : DocMarkupTail::TaskLine, 0});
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
    // The unit after the backslash is consumed with it, so in "\\b" the second backslash does not
    // start the command "b".
    if (*in < 0xFF && !isLetter(*in)) {
        put();
        return Continue;
    }
    QString word;
    // Digits are taken too, as names such as "h1" need them.
    while (*in < 0xFF && isLetterOrDigit(*in)) {
        word.append(QChar(char16_t(*in)));
        put();
    }
    if (word == QLatin1String("code")) {
        codeCommand();
        return Continue;
    }
    // Closing is needed in both places: the state for this scanner, and the document parser's own
    // record of the block.
    if (word == QLatin1String("endcode")) {
        state = 0;
        if (docParser)
            docParser->endCodeBlock();
        return Continue;
    }
    // An inline command takes one word, or a braced text if '{' follows directly; "item" takes
    // only the braced form. Words in neither list go on to the block commands.
    if (dialect.docGenVocabulary) {
        const bool isInline = CodeEditDocGenParser::inlineCommands.contains(word);
        if (isInline && *in != '{')
            return inlineArgument(word);
        if ((isInline || CodeEditDocGenParser::itemCommands.contains(word)) && *in == '{')
            return bracedArgument(word);
    }
    if (dialect.blockCommands && dialect.blockCommands->contains(word))
        return blockArgument(word);
    if (!dialect.docGenVocabulary && *in == '{')
        return bracedArgument(word);
    return Continue;
}

void DocMarkupScan::codeCommand()
{
    // The previous block's parser is dropped before the new language is read, so it cannot colour
    // the lines of this block.
    if (docParser)
        docParser->codeBlockParser.reset();
    state = CodeEditDocumentParser::CodeBlockState;
    QString language;
    if (*in == '{') {
        put();
        mark(CodeEditStyle::DocGenArgument);
        // For "\code{c}" the language is "c"; without braces it stays empty, and the block is
        // begun with that empty name.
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
    // The unit that ends the command word is passed over whatever it is; after it only white space
    // is skipped.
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
    // An argument that starts like a name ends with the name: in "\b foo, bar" only "foo" is
    // styled. One that starts otherwise, such as "->x", runs to the next white space or backslash.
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

DocMarkupScan::Step DocMarkupScan::bracedArgument(const QString &word)
{
    put();
    static const QStringList linkLike = {"ref", "xref", "img", "titleref", "screen"};
    // These split their argument at the first blank: in "\ref{intro The start}" the part "intro"
    // is a literal and the rest an argument. With no blank the whole text stays a literal.
    if (linkLike.contains(word)) {
        mark(CodeEditStyle::Literal);
        lastStyle = CodeEditStyle::Literal;
        while (!atEnd() && !isBlank(*in) && *in != '}')
            put();
        if (isBlank(*in)) {
            mark(CodeEditStyle::DocGenArgument);
            lastStyle = CodeEditStyle::DocGenArgument;
        }
    } else {
        mark(CodeEditStyle::DocGenArgument);
        lastStyle = CodeEditStyle::DocGenArgument;
    }
    return runTail({DocMarkupTail::BracedText, 0});
}

DocMarkupScan::Step DocMarkupScan::blockArgument(const QString &word)
{
    // A braced part directly after the command comes before the real argument. Its '}' is left out
    // of the copy so that it can be given the keyword style.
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
    // Passing the style along lets a resumed scan finish the argument without knowing which
    // command began it.
    return runTail({DocMarkupTail::BlockArgument, style});
}

DocMarkupScan::Step DocMarkupScan::tableBar()
{
    mark(CodeEditStyle::DocGenKeyword);
    lastStyle = CodeEditStyle::DocGenKeyword;
    // One or two bars and at most one alignment character form a single mark, so "||=" is taken
    // whole. The "||-" form is kept out, because it turns the rest of the text into a table row.
    if (dialect.tableBars && !startsWithAscii(in, "||-")) {
        put();
        if (*in == '|')
            put();
        if (*in == '<' || *in == '=' || *in == '>' || *in == '|')
            put();
        return Continue;
    }
    if (startsWithAscii(in, "||-")) {
        out.copy(in, 3);
        mark(CodeEditStyle::Literal);
        return runTail({DocMarkupTail::TableRow, 0});
    }
    put();
    lastStyle = CodeEditStyle::DocGenKeyword;
    return Continue;
}

void DocMarkupScan::plain()
{
    if (state == 4) {
        // Code is copied unit by unit, so its words are not passed to scanSpelledWord as those of
        // ordinary text are.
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

bool scanDocMarkup(const ushort *&in, StyledLineWriter &out, int mode, int &state, CodeEditDocGenParser *docParser,
                   DocMarkupPoints *points, const QString &resume)
{
    // False means a point stopped the scan. To go on, the caller passes the same position and
    // `state` again with the resume text that the point received.
    return DocMarkupScan(in, out, mode, docGenDialect(), state, docParser, points).run(resume);
}

void scanDocumentMarkup(const ushort *&in, StyledLineWriter &out, const DocMarkupDialect &dialect, int &state,
                        CodeEditDocumentParser *documentParser)
{
    // The result can be ignored: without points nothing halts the scan, so run returns true.
    DocMarkupScan(in, out, DocMarkupDocument, dialect, state, documentParser).run();
}
