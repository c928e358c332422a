/*
 * Colours C-like source one line at a time: a LineScan made for the call walks the text, picks a
 * rule for each token and writes characters and style markers through the StyledLineWriter. What
 * outlasts a line, such as an open comment, a string's quote or a raw string's delimiter, is kept
 * in the parser's state and carriedText, so these must hold the previous line's values on entry.
 * With a point sink the same rules report places where resumeLine() can take up the line again.
 * For that, comments and strings have bodies that can be entered in the middle.
 */
#include "editor/parsers/codeeditstandardparser.h"

#include "editor/parsers/codeeditcharclass.h"
#include "editor/parsers/codeeditdocgenparser.h"
#include "editor/parsers/codeeditline.h"
#include "editor/parsers/codeeditparsepoints.h"
#include "editor/parsers/codeeditstyles.h"
#include "editor/parsers/commentscanners.h"
#include "editor/parsers/styledlinewriter.h"

using namespace CodeEditCharClass;

namespace {

// An open string has no entry here: its state is the quote character itself, 34 or 39, so a new
// state must avoid both values.
enum State { Code = 0, BlockComment = 1, DocComment = 3, DocCodeBlock = 4, RawString = 5 };

// Where a parse point's scan is (CodeEditParsePoint::scan, low byte), and
// the bit of an include directive's line.
// In a documentation comment the scan text is the markup scanner's own.
enum Scan {
    LineStart = 0,
    BetweenTokens = 1,
    InBlockComment = 2,
    InLineComment = 3,
    InString = 4,
    InRawString = 5,
    InDocComment = 6,
    InLineDocComment = 7,
};
// Lies above the low byte, which is all that run() looks at. A point between the tokens of an
// include line is stored as 0x101, and the resuming constructor reads the bit back.
constexpr int IncludeLine = 0x100;

bool isWordStart(ushort c)
{
    return isLetter(c) || c == '_';
}

bool isWordPart(ushort c)
{
    return isLetterOrDigit(c) || c == '_';
}

} // namespace

// The scan of one line: positions, counts and the marks the rules share.
// With a point sink it reports the points where it can take up the line
// again: between tokens, between the words of comments and strings and the
// items of documentation markup, wherever no word before may still be
// recoloured as a call.
class CodeEditStandardParser::LineScan
{
public:
    // Leaves `points` null, so due() is false throughout and no point is reported.
    LineScan(CodeEditStandardParser &parser, const ushort *text, StyledLineWriter &out, CodeEditFoldCounts &counts)
        : p(parser), line(text), in(text), out(out), counts(counts)
    {
    }
    // Taken up at `from` of the line `text`, the writer placed after its
    // output.
    LineScan(CodeEditStandardParser &parser, const ushort *text, const CodeEditParsePoint &from, StyledLineWriter &out,
             CodeEditFoldCounts &counts, CodeEditParsePointSink *points)
        : p(parser), line(text), in(text + from.input), out(out), counts(counts), points(points),
          outputBase(from.output), include(from.scan & IncludeLine)
    {
    }

    // From the line's start, or from where `scan` and `scanText` say.
    void run(int scan = LineStart, const QString &scanText = QString());

private:
    // NextToken lets run() go on and EndLine has the line terminated. Stop means that the sink
    // ended the parse, and the output stays without a terminator.
    enum Step { NextToken, EndLine, Stop };

    bool foldComments() const { return counts.flags & CodeEditFoldCounts::FoldComments; }
    bool foldPreprocessor() const { return counts.flags & CodeEditFoldCounts::FoldPreprocessor; }
    bool at(ushort a, ushort b) const { return in[0] == a && in[0] && in[1] == b; }
    // Steps over a unit without testing it, so the caller has to know that `in` is not at the
    // terminator.
    void put() { out.put(*in++); }
    // Whether a point is due here; false when the sink stopped the parse.
    bool due() const { return points && int(in - line) >= points->nextAt; }
    bool reach(int scan, const QString &scanText = QString());

    // The markup scanner's points, reported as the line's.
    class DocPoints;

    Step token();
    // Copies "*/": the comment ends (and its fold region).
    Step closeComment();
    // From the comment's start, or taken up where the markup scanner's
    // `resume` text says.
    Step docComment(const QString &resume = QString());
    
    Step blockComment();
    // The Body rules are also entered directly by run() when it resumes inside one. What belongs
    // to the opening, such as the fold count, therefore stays out of them.
    Step blockCommentBody();
    Step string();
    Step stringBody();
    Step rawStringBody(const QString &delimiter);
    Step includeName();
    Step lineDocComment();
    Step lineDocCommentBody(const QString &resume);
    Step lineComment();
    Step lineCommentBody();
    void directive();
    void word();
    void number();
    void punctuation();
    void other();

    CodeEditStandardParser &p;
    const ushort *line;
    const ushort *in;
    StyledLineWriter &out;
    CodeEditFoldCounts &counts;
    CodeEditParsePointSink *points = nullptr;
    // Styled length before the point taken up. The writer counts from zero there, and reach() adds
    // this to get offsets in the whole line.
    int outputBase = 0;
    // Set by directive() and kept for the tokens after it, where it lets '<' open a file name.
    bool include = false;
    // Position of the marker that a following '(' may turn into the function style, or -1 for
    // none. It counts within this writer's output and is not part of a parse point.
    int lastWordMarker = -1;
};

// Passes the markup scanner's points on to reach() under a fixed scan kind, which later tells
// run() the rule to enter again with the scanner's resume text.
class CodeEditStandardParser::LineScan::DocPoints : public DocMarkupPoints
{
public:
    DocPoints(LineScan &scan, int kind) : m_scan(scan), m_kind(kind)
    {
        line = scan.line;
        follow();
    }

    // The scanner's points, where the scan's are due.
    DocMarkupPoints *active() { return m_scan.points ? this : nullptr; }

    bool reached(const QString &resume) override
    {
        // The sink may move its nextAt during the report, so the copy held here is refreshed
        // before the scanner goes on.
        const bool goOn = m_scan.reach(m_kind, resume);
        follow();
        return goOn;
    }

private:
    void follow()
    {
        if (m_scan.points)
            nextAt = m_scan.points->nextAt;
    }

    LineScan &m_scan;
    const int m_kind;
};

// Takes a snapshot of what resumeLine() restores, and may only be called when there is a sink.
// Answering true without a report merely postpones the point: nextAt is unchanged, due() still
// holds, and a later token tries again.
bool CodeEditStandardParser::LineScan::reach(int scan, const QString &scanText)
{
    // A '(' after the run of a word recolours its marker: a point before
    // that '(' would hold a style that changes behind it.
    if (lastWordMarker >= 0 && p.currentStyle == CodeEditStyle::EditorText)
        return true;
    CodeEditParsePoint point;
    point.input = int(in - line);
    point.output = outputBase + out.length();
    point.state = p.state;
    point.carriedText = p.carriedText;
    point.style = p.currentStyle;
    point.attributes = out.attributes();
    point.scan = scan | (include ? IncludeLine : 0);
    point.scanText = scanText;
    point.foldDelta = counts.foldDelta;
    point.braceDelta = counts.braceDelta;
    point.slack = out.slack();
    return points->reached(point);
}

void CodeEditStandardParser::LineScan::run(int scan, const QString &scanText)
{
    Step step = NextToken;
    switch (scan & 0xFF) {
    case LineStart:
        // Leading blanks are copied in the style the line begins with, even when a comment is
        // still open from the line before.
        while (isBlank(*in))
            put();
        break;
    case InBlockComment:
        step = blockCommentBody();
        break;
    case InLineComment:
        step = lineCommentBody();
        break;
    case InString:
        step = stringBody();
        break;
    case InRawString:
        step = rawStringBody(scanText);
        break;
    case InDocComment:
        step = docComment(scanText);
        break;
    case InLineDocComment:
        step = lineDocCommentBody(scanText);
        break;
    default:
        break;
    }
    // An empty line runs no rule, so an open block comment stays open across it.
    while (step == NextToken && *in) {
        if (due() && !reach(BetweenTokens))
            return;
        step = token();
    }
    if (step != Stop)
        out.terminate();
}

CodeEditStandardParser::LineScan::Step CodeEditStandardParser::LineScan::token()
{
    const int state = p.state;
    if (state == DocComment || state == DocCodeBlock || (state == Code && at('/', '*') && (in[2] == '*' || in[2] == '!')))
        return docComment();
    if (state == BlockComment || (state == Code && at('/', '*')))
        return blockComment();
    if (state == '"' || state == '\'' || (state == Code && (*in == '"' || *in == '\'')))
        return string();
    if (state == RawString) {
        p.switchStyle(out, CodeEditStyle::String);
        return rawStringBody(p.carriedText);
    }
    int length = 0;
    QString delimiter;
    // Asked before word(), which would otherwise take the first letter of a raw string that begins
    // with one.
    if (state == Code && p.rawStringStart(in, length, delimiter)) {
        p.state = RawString;
        p.writeStyle(out, CodeEditStyle::StringDelimiter);
        out.copy(in, length);
        p.writeStyle(out, CodeEditStyle::String);
        return rawStringBody(delimiter);
    }
    if (*in == '<' && include)
        return includeName();
    if (at('/', '/') && (in[2] == '/' || in[2] == '!'))
        return lineDocComment();
    if (at('/', '/'))
        return lineComment();
    if (*in == '#')
        directive();
    else if (isWordStart(*in))
        word();
    else if (*in == '\\') {
        // The letters and digits after a backslash go along with it, so `\if` is not looked up as
        // a keyword. No marker is written.
        put();
        while (isLetterOrDigit(*in))
            put();
    } else if (isDigit(*in) || (*in == '.' && isDigit(in[1])))
        number();
    else if (isPunct(*in) && *in != '$' && *in != '@')
        punctuation();
    else
        other();
    return NextToken;
}

CodeEditStandardParser::LineScan::Step CodeEditStandardParser::LineScan::docComment(const QString &resume)
{
    bool resuming = !resume.isNull();
    for (;;) {
        // A resumed pass skips this, because the style and the counts came back with the point.
        if (!resuming) {
            if (p.state == DocCodeBlock) {
                p.switchStyle(out, CodeEditStyle::DocGenKeyword);
            } else {
                // State Code means that the comment opens here. On a continued line its fold was
                // counted where it began.
                if (p.state == Code && foldComments())
                    ++counts.foldDelta;
                p.state = DocComment;
                p.switchStyle(out, CodeEditStyle::Comment);
            }
            if (!*in)
                return EndLine;
        }
        const ushort *before = in;
        DocPoints docPoints(*this, InDocComment);
        if (!scanDocMarkup(in, out, DocMarkupBlockComment, p.state, nullptr, docPoints.active(),
                           resuming ? resume : QString()))
            return Stop;
        resuming = false;
        if (at('*', '/'))
            return closeComment();
        // The scanner can return with state Code while the comment is still open. Without this
        // reset the next pass would count another opening for folding.
        if (p.state == Code)
            p.state = DocComment;
        else if (in == before)
            put(); // the scanner stopped where it cannot go on: keep moving
    }
}

CodeEditStandardParser::LineScan::Step CodeEditStandardParser::LineScan::closeComment()
{
    out.copy(in, 2);
    p.state = Code;
    if (foldComments())
        --counts.foldDelta;
    return NextToken;
}

// On a continued line the state is already BlockComment, so no opening is copied or counted.
CodeEditStandardParser::LineScan::Step CodeEditStandardParser::LineScan::blockComment()
{
    p.switchStyle(out, CodeEditStyle::Comment);
    if (p.state == Code) {
        if (foldComments())
            ++counts.foldDelta;
        out.copy(in, 2);
        p.state = BlockComment;
    }
    scanCommentTag(in, out);
    return blockCommentBody();
}

CodeEditStandardParser::LineScan::Step CodeEditStandardParser::LineScan::blockCommentBody()
{
    for (;;) {
        if (due() && !reach(InBlockComment))
            return Stop;
        if (at('*', '/'))
            return closeComment();
        if (!*in)
            return EndLine;
        // A word is handed over as a unit, which puts the points between words and not inside
        // them.
        if (*in < 0xFF && isLetter(*in))
            scanCommentWord(&p, in, out, '*');
        else
            put();
    }
}

CodeEditStandardParser::LineScan::Step CodeEditStandardParser::LineScan::string()
{
    // The quote character becomes the state. It tells stringBody() what closes the string, also on
    // a later line.
    if (p.state == Code) {
        p.state = *in;
        p.writeStyle(out, CodeEditStyle::StringDelimiter);
        put();
    }
    return stringBody();
}

CodeEditStandardParser::LineScan::Step CodeEditStandardParser::LineScan::stringBody()
{
    const ushort quote = ushort(p.state);
    p.switchStyle(out, CodeEditStyle::String);
    for (;;) {
        if (due() && !reach(InString))
            return Stop;
        // A backslash as the last character leaves the state at the quote, so the next line goes
        // on with the string.
        if (*in == '\\' && !in[1]) {
            put();
            return EndLine;
        }
        if (*in == '\\') {
            out.marker(CodeEditStyle::StringEscape);
            put();
            const ushort escaped = *in;
            put();
            const ushort low = escaped & 0xFF;
            // An octal escape has up to three digits and the first is already copied: `\1234`
            // takes `\123` and leaves the `4` to the string.
            if (low >= '0' && low <= '7') {
                for (int i = 0; i < 2 && *in >= '0' && *in <= '7'; ++i)
                    put();
            } else if (low == 'x' || low == 'u' || low == 'U') {
                // These are upper limits, and fewer digits will do: `\x41G` ends before the `G`.
                const int digits = low == 'U' ? 8 : 4;
                for (int i = 0; i < digits && isHexDigit(*in); ++i)
                    put();
            }
            // Both escape markers go straight to the writer, while p.currentStyle remains String.
            // Writing String again makes the output agree with it before the next point is
            // reported.
            out.marker(CodeEditStyle::String);
            continue;
        }
        if (!*in) {
            // Without a final backslash an unclosed string ends with its line, so a missing quote
            // does not colour the lines below.
            p.state = Code;
            return EndLine;
        }
        if (const int prefix = urlPrefixLength(in)) {
            scanLink(&p, in, out, prefix, quote);
            continue;
        }
        if (*in == quote) {
            p.writeStyle(out, CodeEditStyle::StringDelimiter);
            put();
            p.state = Code;
            return NextToken;
        }
        put();
    }
}

// When token() continues a raw string from an earlier line, `delimiter` is p.carriedText itself.
// It is empty after the clear() below and must not be used from there on.
CodeEditStandardParser::LineScan::Step CodeEditStandardParser::LineScan::rawStringBody(const QString &delimiter)
{
    for (;;) {
        // The delimiter travels as the scan text, because carriedText is not set before the end of
        // the line on which the raw string opens.
        if (due() && !reach(InRawString, delimiter))
            return Stop;
        if (!*in) {
            p.carriedText = delimiter;
            return EndLine;
        }
        int length = 0;
        if (p.rawStringEnd(in, length, delimiter)) {
            p.writeStyle(out, CodeEditStyle::StringDelimiter);
            out.copy(in, length);
            p.state = Code;
            p.carriedText.clear();
            return NextToken;
        }
        if (const int prefix = urlPrefixLength(in))
            scanLink(&p, in, out, prefix, ')');
        else
            put();
    }
}

// In `#include <a/b.h>` the angle brackets get the delimiter style and `a/b.h` the string style.
// Without a '>' the name runs to the end of the line.
CodeEditStandardParser::LineScan::Step CodeEditStandardParser::LineScan::includeName()
{
    p.writeStyle(out, CodeEditStyle::StringDelimiter);
    put();
    if (!*in)
        return EndLine;
    p.writeStyle(out, CodeEditStyle::String);
    while (*in && *in != '>')
        put();
    if (*in == '>') {
        p.writeStyle(out, CodeEditStyle::StringDelimiter);
        put();
    }
    return NextToken;
}

CodeEditStandardParser::LineScan::Step CodeEditStandardParser::LineScan::lineDocComment()
{
    p.switchStyle(out, CodeEditStyle::Comment);
    out.copy(in, 3);
    return lineDocCommentBody(QString());
}

CodeEditStandardParser::LineScan::Step CodeEditStandardParser::LineScan::lineDocCommentBody(const QString &resume)
{
    DocPoints docPoints(*this, InLineDocComment);
    if (!scanDocMarkup(in, out, DocMarkupLineComment, p.state, nullptr, docPoints.active(), resume))
        return Stop;
    // The scanner works on p.state directly. Whatever it leaves there must not reach the next
    // line, since this comment ends with its own.
    p.state = Code;
    // The scanner reads to the end of the text.
    while (*in)
        put();
    return EndLine;
}

CodeEditStandardParser::LineScan::Step CodeEditStandardParser::LineScan::lineComment()
{
    p.switchStyle(out, CodeEditStyle::Comment);
    out.copy(in, 2);
    scanCommentTag(in, out);
    return lineCommentBody();
}

CodeEditStandardParser::LineScan::Step CodeEditStandardParser::LineScan::lineCommentBody()
{
    while (*in) {
        if (due() && !reach(InLineComment))
            return Stop;
        if (*in < 0xFF && isLetter(*in))
            scanCommentWord(&p, in, out, 0);
        else
            put();
    }
    // A final backslash does not carry the comment on to the next line.
    p.state = Code;
    return EndLine;
}

// Runs for a '#' anywhere in code, not just at the line's start. In `#define S(x) #x` the second
// one takes `x` as a directive name and sets `include` anew.
void CodeEditStandardParser::LineScan::directive()
{
    p.writeStyle(out, CodeEditStyle::PreprocessorControl);
    put();
    while (isBlank(*in))
        put();
    QString name;
    while (isLetterOrDigit(*in)) {
        name.append(QChar(char16_t(*in)));
        put();
    }
    include = name == QLatin1String("include");
    p.writeStyle(out, CodeEditStyle::EditorText);
    // A '(' after the directive is no call of a word before it.
    lastWordMarker = -1;
    // `#else` and `#elif` change nothing: the region opened by `#if` lasts until `#endif`.
    if (foldPreprocessor()) {
        if (name == QLatin1String("if") || name == QLatin1String("ifdef") || name == QLatin1String("ifndef"))
            ++counts.foldDelta;
        else if (name == QLatin1String("endif"))
            --counts.foldDelta;
    }
    p.state = Code;
}

void CodeEditStandardParser::LineScan::word()
{
    const ushort *end = in;
    while (isWordPart(*end))
        ++end;
    // The word is looked at in place, without a copy.
    QString text = QString::fromRawData(reinterpret_cast<const QChar *>(in), end - in);
    // The word lists themselves are not lower-cased, so a parser that ignores case has to fill
    // them with lower-case words.
    if (!p.caseSensitive)
        text = text.toLower();
    const int style = p.wordStyle(text);
    // writeStyle() gives each word its own marker, even when the style is unchanged. In `a b(`
    // this lets punctuation() recolour `b` and leave `a` alone.
    lastWordMarker = p.writeStyle(out, style);
    out.copy(in, int(end - in));
}

// Takes suffixes and digit separators along without checking that the number is well formed:
// `1'000u` is one token.
void CodeEditStandardParser::LineScan::number()
{
    p.switchStyle(out, CodeEditStyle::Literal);
    const bool hex = in[0] == '0' && (in[1] == 'x' || in[1] == 'X');
    // A sign belongs to the number only after the exponent letter. `1e-5` is one token, while
    // `0x1e-5` stops after `0x1e`, because 'e' is a digit there and 'p' the exponent.
    const ushort exponent = hex ? 'p' : 'e';
    ushort previous = *in;
    put();
    for (;;) {
        const ushort c = *in;
        // Setting bit 0x20 turns 'E' into 'e' and 'P' into 'p', so one comparison serves both
        // cases.
        const bool afterExponent = (previous | 0x20) == exponent;
        if (!(isLetterOrDigit(c) || c == '\'' || c == '.' || ((c == '+' || c == '-') && afterExponent)))
            break;
        previous = c;
        put();
    }
}

void CodeEditStandardParser::LineScan::punctuation()
{
    // `} else {` nets 0 in both counts. Comments and directives move foldDelta only, so the two
    // can differ.
    if (*in == '{' || *in == '}') {
        const int delta = *in == '{' ? 1 : -1;
        counts.foldDelta += delta;
        counts.braceDelta += delta;
    }
    // The style test asks that plain text is still in force since the marker: `foo (` is coloured
    // as a call, `if(` is not. After a '(' the Operator style is in force, so the second one in
    // `f((` patches nothing.
    if (*in == '(' && p.colourFunctionCalls && lastWordMarker >= 0 && p.currentStyle == CodeEditStyle::EditorText)
        out.patch(lastWordMarker, CodeEditStyle::Function);
    p.switchStyle(out, CodeEditStyle::Operator);
    put();
}

void CodeEditStandardParser::LineScan::other()
{
    // After a keyword the blank gets a marker of its own. In `while (` it is this marker that the
    // '(' patches, and the keyword keeps its style.
    if (p.currentStyle != CodeEditStyle::EditorText)
        lastWordMarker = p.writeStyle(out, CodeEditStyle::EditorText);
    put();
}

CodeEditStandardParser::CodeEditStandardParser(bool caseSensitiveWords, bool colourFunctions)
    : caseSensitive(caseSensitiveWords), colourFunctionCalls(colourFunctions)
{
}

CodeEditStandardParser::~CodeEditStandardParser() = default;

void CodeEditStandardParser::parseLine(const ushort *text, CodeEditStyledText &out, CodeEditFoldCounts &counts)
{
    StyledLineWriter writer(out, text);
    // The output starts in style 0 without a marker. A value left from the line before could make
    // switchStyle() leave out the first one.
    currentStyle = 0;
    if (!text) {
        writer.terminate();
        return;
    }
    LineScan(*this, text, writer, counts).run();
}

// Puts the parser back to where it was at the point, then scans on from there. The two depth
// counts are overwritten, not added to; `flags` keeps the caller's value.
void CodeEditStandardParser::resumeLine(const ushort *line, int length, const CodeEditParsePoint &from,
                                        CodeEditStyledText &out, int capacity, CodeEditFoldCounts &counts,
                                        CodeEditParsePointSink *points)
{
    StyledLineWriter writer(out, length - from.input, capacity, from.attributes);
    state = from.state;
    carriedText = from.carriedText;
    currentStyle = from.style;
    counts.foldDelta = from.foldDelta;
    counts.braceDelta = from.braceDelta;
    LineScan(*this, line, from, writer, counts, points).run(from.scan, from.scanText);
}

// Answers from one table built out of the three lists, which saves searching each list for every
// word.
int CodeEditStandardParser::wordStyle(const QString &word)
{
    const QStringList *lists[3] = {&keywords, &secondaryKeywords, &directiveWords};
    // Spots a changed list by its data pointer and size. m_indexedLists shares the data of the
    // lists it was taken from, so editing an original makes Qt detach it to a new block and the
    // pointers differ.
    bool current = true;
    for (int i = 0; i < 3; ++i)
        current = current && lists[i]->constData() == m_indexedLists[i].constData()
                  && lists[i]->size() == m_indexedLists[i].size();
    if (!current) {
        m_wordStyles.clear();
        // Directive words first, so that a word in both kinds of list is a
        // keyword, as the lists are asked in that order.
        for (const QString &directive : directiveWords)
            m_wordStyles.insert(directive, CodeEditStyle::PreprocessorControl);
        for (const QStringList *list : {&keywords, &secondaryKeywords})
            for (const QString &keyword : *list)
                m_wordStyles.insert(keyword, CodeEditStyle::Keyword);
        // Taken after the table is built, these copies are what the next call compares against.
        for (int i = 0; i < 3; ++i)
            m_indexedLists[i] = *lists[i];
    }
    return m_wordStyles.value(word, CodeEditStyle::EditorText);
}

// With this answer token() never enters the RawString state. An answer of true has to set the
// length of the opening to copy and the delimiter that rawStringBody() passes to rawStringEnd().
bool CodeEditStandardParser::rawStringStart(const ushort *, int &, QString &)
{
    return false;
}

bool CodeEditStandardParser::rawStringEnd(const ushort *, int &, const QString &)
{
    return false;
}

// Reads the plain text up to the column, without the styled output. For `a = "(";` column 5 gives
// false, as the quote at 4 is open, and column 7 gives true, as it was closed at 6.
bool CodeEditStandardParser::isCode(const CodeEditLine *line, int column)
{
    if (!line)
        return false;
    bool comment = line->parserState == BlockComment;
    ushort quote = 0;
    bool escape = false;
    ushort previous = 0;
    // The character at the column itself is not read, and a column past the end counts as the end.
    const int end = std::min<qsizetype>(column, line->text.size());
    for (int i = 0; i < end; ++i) {
        const ushort c = line->text.at(i).unicode();
        if (!escape && quote && c == quote) {
            quote = 0;
        } else if (!quote && (c == '"' || c == '\'')) {
            quote = c;
        } else {
            // A '//' ends the code even inside quotes: the rule matches
            // brackets conservatively.
            if (previous == '/' && c == '/')
                return false;
            if (previous == '/' && c == '*')
                comment = true;
            else if (previous == '*' && c == '/')
                comment = false;
        }
        // A second backslash clears the flag, so in `"\\"` the last quote closes the string.
        escape = !escape && c == '\\';
        previous = c;
    }
    return !quote && !comment;
}
