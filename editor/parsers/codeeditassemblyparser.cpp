/*
 * Colours assembly text one line at a time. parseLine sets up a writer and a LineScan, whose run
 * loop looks at the next unit and hands over to the method for the comment, string or word that
 * begins there. Each of these consumes its whole token, moving `in` forward; the comment and
 * string methods also tell run whether the line is used up. What has to outlive a line is kept in
 * the parser's `state`, so lines must be parsed in document order. isCode stands apart: it rescans
 * a line's plain text and writes nothing.
 */
#include "editor/parsers/codeeditassemblyparser.h"

#include "editor/parsers/codeeditcharclass.h"
#include "editor/parsers/codeeditline.h"
#include "editor/parsers/codeeditstyles.h"
#include "editor/parsers/commentscanners.h"
#include "editor/parsers/styledlinewriter.h"

#include <algorithm>

using namespace CodeEditCharClass;

namespace {

int defaultListsMade = 0;

// An open string is held in the same `state` variable as the code of its quote character (34 or
// 39), so a new state must not take either value.
enum State { Code = 0, BlockComment = 1 };

} // namespace

const QStringList &CodeEditAssemblyParser::defaultRegisterNames()
{
    // The initialiser runs once, on the first call, so the counter ends at one however many
    // parsers ask. Lookups are case-sensitive, which is why both spellings are listed.
    static const QStringList names = [] {
        ++defaultListsMade;
        return QStringList{"r0",  "R0",  "r1",  "R1",  "r2",  "R2",  "r3",  "R3",  "r4",  "R4",
                           "r5",  "R5",  "r6",  "R6",  "r7",  "R7",  "r8",  "R8",  "r9",  "R9",
                           "r10", "R10", "r11", "R11", "r12", "R12", "r13", "R13", "r14", "R14",
                           "r15", "R15", "sr",  "SR",  "pc",  "PC",  "sp",  "SP"};
    }();
    return names;
}

int CodeEditAssemblyParser::defaultRegisterListsMade()
{
    return defaultListsMade;
}

CodeEditAssemblyParser::CodeEditAssemblyParser() : m_registerNames(&defaultRegisterNames()) {}

CodeEditAssemblyParser::CodeEditAssemblyParser(const QStringList *registerNames) : m_registerNames(registerNames) {}

// One line: the input position, the writer and the parser's carried values.
class CodeEditAssemblyParser::LineScan
{
public:
    LineScan(CodeEditAssemblyParser &parser, const ushort *text, StyledLineWriter &out, CodeEditFoldCounts &counts)
        : parser(parser), in(text), out(out), counts(counts)
    {
    }

    void run();

private:
    // Stop means the token reached the end of the line and run must return; Continue means more
    // input may follow.
    enum Step { Continue, Stop };

    Step blockComment();
    Step string();
    void lineComment();
    void word();
    void put() { out.put(*in++); }
    void switchTo(int style) { parser.switchStyle(out, style); }
    bool foldComments() const { return counts.flags & CodeEditFoldCounts::FoldComments; }
    // A link at `in`, written up to `stop`; false when none starts here.
    bool link(ushort stop)
    {
        const int prefix = urlPrefixLength(in);
        if (prefix <= 0)
            return false;
        scanLink(&parser, in, out, prefix, stop);
        return true;
    }

    CodeEditAssemblyParser &parser;
    const ushort *in;
    StyledLineWriter &out;
    CodeEditFoldCounts &counts;
    // Runs of blanks met by the main loop; the blanks copied before it are not counted.
    int words = 0;
};

void CodeEditAssemblyParser::LineScan::run()
{
    while (isBlank(*in))
        put();
    if (parser.state == Code && *in == '#') {
        parser.currentStyle = CodeEditStyle::PreprocessorControl;
        out.marker(CodeEditStyle::PreprocessorControl);
        while (*in)
            put();
        return;
    }
    while (*in) {
        const ushort c = *in;
        const int state = parser.state;
        // The carried states are tested before the other characters: a quote inside a comment, or
        // "//" inside a string, must not start a token of its own.
        if (state == BlockComment || (state == Code && c == '/' && in[1] == '*')) {
            if (blockComment() == Stop)
                return;
        } else if (state == '"' || state == '\'' || c == '"' || c == '\'') {
            if (string() == Stop)
                return;
        } else if ((c == '/' && in[1] == '/') || c == ';' || c == '@') {
            lineComment();
            return;
        } else if (c >= 0xFF) {
            switchTo(CodeEditStyle::EditorText);
            put();
        } else if (isLetter(c) || c == '.') {
            word();
        } else if (isDigit(c) || (c == '$' && isHexDigit(in[1]))) {
            // Letters are taken along with digits, so "0x1F" and "$1F" are each one number. A '$'
            // without a hexadecimal digit after it falls through to the operators.
            switchTo(CodeEditStyle::Literal);
            put();
            while (isLetterOrDigit(*in))
                put();
        } else if (isPunct(c)) {
            switchTo(CodeEditStyle::Operator);
            put();
        } else if (isBlank(c)) {
            ++words;
            while (isBlank(*in))
                put();
        } else {
            switchTo(CodeEditStyle::EditorText);
            put();
        }
    }
}

CodeEditAssemblyParser::LineScan::Step CodeEditAssemblyParser::LineScan::blockComment()
{
    switchTo(CodeEditStyle::Comment);
    if (parser.state == Code) {
        if (foldComments())
            ++counts.foldDelta;
        out.copy(in, 2);
        parser.state = BlockComment;
        scanCommentTag(in, out);
    }
    while (*in) {
        if (in[0] == '*' && in[1] == '/') {
            out.copy(in, 2);
            parser.state = Code;
            if (foldComments())
                --counts.foldDelta;
            return Continue;
        }
        if (!link('*'))
            put();
    }
    return Stop;
}

CodeEditAssemblyParser::LineScan::Step CodeEditAssemblyParser::LineScan::string()
{
    switchTo(CodeEditStyle::Literal);
    // Storing the quote itself means only the same character closes the string: in "it's" the
    // apostrophe is ordinary text.
    if (parser.state == Code)
        parser.state = *in;
    // The opening quote, or on a continued line its first character.
    put();
    while (true) {
        if (!*in) {
            // Without a final backslash an unclosed string ends with its line, and the next line
            // starts as code.
            parser.state = Code;
            return Stop;
        }
        // A backslash takes the next unit with it, so \" does not close the string. At the end of
        // the line the state is left as it is, which carries the string over.
        if (*in == '\\') {
            put();
            if (!*in)
                return Stop; // continued on the next line
            put();
            continue;
        }
        if (*in == parser.state) {
            put();
            parser.state = Code;
            return Continue;
        }
        if (!link(ushort(parser.state)))
            put();
    }
}

void CodeEditAssemblyParser::LineScan::lineComment()
{
    switchTo(CodeEditStyle::Comment);
    out.copy(in, in[0] == '/' ? 2 : 1);
    scanCommentTag(in, out);
    while (*in)
        if (!link(0))
            put();
    parser.state = Code;
}

void CodeEditAssemblyParser::LineScan::word()
{
    // '@' and '.' belong to a word once it has begun, so "a@b" is one word and its '@' starts no
    // comment.
    const ushort *end = in + 1;
    while (isLetterOrDigit(*end) || *end == '$' || *end == '.' || *end == '@' || *end == '_')
        ++end;
    int style = CodeEditStyle::EditorText;
    // In "loop: mov r0, r1" the word "mov" follows one run of blanks and becomes the keyword; "r0"
    // follows the second and is looked up as a register. The keyword test comes first, so a
    // register name in that place is a keyword too.
    if (words == 1) {
        style = CodeEditStyle::Keyword;
    } else if (parser.m_registerNames) {
        const QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(in), end - in);
        if (parser.m_registerNames->contains(text))
            style = CodeEditStyle::Register;
    }
    switchTo(style);
    out.copy(in, int(end - in));
}

void CodeEditAssemblyParser::parseLine(const ushort *text, CodeEditStyledText &out, CodeEditFoldCounts &counts)
{
    StyledLineWriter writer(out, text);
    currentStyle = 0;
    if (text)
        LineScan(*this, text, writer, counts).run();
    // Done for a null text as well, so the output line is ended in either case.
    writer.terminate();
}

bool CodeEditAssemblyParser::isCode(const CodeEditLine *line, int column)
{
    if (!line)
        return false;
    bool comment = line->parserState == BlockComment;
    ushort quote = 0;
    ushort previous = 0;
    // A column past the end of the line is cut to the line's length.
    const int end = int(std::min<qsizetype>(column, line->text.size()));
    for (int i = 0; i < end; ++i) {
        const ushort c = line->text.at(i).unicode();
        if (quote && c == quote && previous != '\\') {
            quote = 0;
        } else if (!quote && (c == '"' || c == '\'')) {
            quote = c;
        } else {
            // A ';' or '//' ends the code even inside quotes.
            if (c == ';' || (previous == '/' && c == '/'))
                return false;
            if (previous == '/' && c == '*')
                comment = true;
            else if (previous == '*' && c == '/')
                comment = false;
        }
        previous = c;
    }
    return !quote && !comment;
}
