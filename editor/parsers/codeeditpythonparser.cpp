/*
 * Colours a Python line token by token and first goes on with a string that the previous line left
 * open. `state` carries this from line to line: 0 for code, 256 inside a triple-quoted string, or
 * the quote character itself for a string continued by a backslash. Open strings are tested before
 * comments and words, so a '#' inside one starts no comment.
 */
#include "editor/parsers/codeeditpythonparser.h"

#include "editor/parsers/codeeditcharclass.h"
#include "editor/parsers/codeeditstyles.h"
#include "editor/parsers/lightscanners.h"
#include "editor/parsers/styledlinewriter.h"

using namespace CodeEditCharClass;

namespace {

// Stops at the first mismatch, so near the end of a line it reads no further than the terminator.
bool atTripleQuote(const ushort *in)
{
    return in[0] == '"' && in[1] == '"' && in[2] == '"';
}

} // namespace

CodeEditPythonParser::CodeEditPythonParser()
{
    keywords = QStringList{"and",    "as",     "assert",   "async", "await",  "break",  "class",    "continue",
                           "def",    "del",    "elif",     "else",  "except", "exec",   "False",    "finally",
                           "for",    "from",   "global",   "if",    "import", "in",     "is",       "lambda",
                           "None",   "nonlocal", "not",    "or",    "pass",   "print",  "raise",    "return",
                           "True",   "try",    "while",    "with",  "yield"};
}

void CodeEditPythonParser::parseLine(const ushort *text, CodeEditStyledText &out, CodeEditFoldCounts &)
{
    StyledLineWriter writer(out, text);
    currentStyle = 0;
    const ushort *in = text;
    copyLeadingBlanks(in, writer);
    while (in && *in) {
        const ushort c = *in;
        // Must come before the plain quote test, which would take `"""` for an empty string and
        // the start of another. Asking for state 0 keeps three quotes inside a continued string
        // from opening a long one.
        if (state == LongString || (state == 0 && atTripleQuote(in))) {
            switchStyle(writer, CodeEditStyle::Literal);
            if (state != LongString) {
                writer.copy(in, 3);
                state = LongString;
            }
            // No escapes here: the string ends at the next three quotes.
            while (*in && !atTripleQuote(in))
                writer.put(*in++);
            // When the line ends first, the state stays LongString and the next line goes on in
            // this branch.
            if (*in) {
                writer.copy(in, 3);
                state = 0;
            }
        } else if (state == '"' || state == '\'' || c == '"' || c == '\'') {
            // A continued string goes on whatever character the line starts with.
            const ushort quote = (state == '"' || state == '\'') ? ushort(state) : c;
            switchStyle(writer, CodeEditStyle::Literal);
            scanQuotedString(in, writer, quote, state);
        } else if (c == '#') {
            switchStyle(writer, CodeEditStyle::Comment);
            copyRestOfLine(in, writer);
            state = 0;
        } else if (parseIdentifier(in, writer)) {
        } else if (c >= 0xFF) {
            switchStyle(writer, CodeEditStyle::EditorText);
            writer.put(*in++);
        } else if (isDigit(c)) {
            switchStyle(writer, CodeEditStyle::Literal);
            copyNumber(in, writer);
        } else if (c == ' ') {
            // A blank keeps the style in force, which saves a marker between tokens.
            writer.put(*in++);
        } else {
            switchStyle(writer, CodeEditStyle::EditorText);
            writer.put(*in++);
        }
    }
    writer.terminate();
}
