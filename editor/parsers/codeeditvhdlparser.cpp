/*
 * Colours one line in a single pass whose branch order settles what a quote means. Two things
 * steer it besides the current character: `state`, which brings in a quote left open by the line
 * before, and the local `afterWord`, which tells an attribute tick from the start of a literal.
 * Lines therefore have to be parsed in order, each with the state its predecessor left.
 */
#include "editor/parsers/codeeditvhdlparser.h"

#include "editor/parsers/codeeditcharclass.h"
#include "editor/parsers/codeeditstyles.h"
#include "editor/parsers/lightscanners.h"
#include "editor/parsers/styleinforce.h"

#include <QStringView>

using namespace CodeEditCharClass;

CodeEditVHDLParser::CodeEditVHDLParser()
{
    // The lookup in parseLine is case-sensitive, so an entry matches only the spelling given here.
    keywords = QStringList{
        "abs",       "access",   "after",    "alias",     "all",      "and",       "architecture", "array",
        "assert",    "attribute", "begin",   "block",     "body",     "buffer",    "bus",          "case",
        "component", "configuration", "constant", "disconnect", "downto", "else",  "elsif",        "end",
        "entity",    "exit",     "file",     "for",       "function", "generate",  "generic",      "group",
        "guarded",   "if",       "impure",   "in",        "inertial", "inout",     "is",           "label",
        "library",   "linkage",  "literal",  "loop",      "map",      "mod",       "nand",         "new",
        "next",      "nor",      "null",     "of",        "on",       "open",      "or",           "others",
        "out",       "package",  "port",     "postponed", "procedure", "process",  "pure",         "range",
        "record",    "register", "reject",   "rem",       "report",   "return",    "rol",          "ror",
        "select",    "severity", "signal",   "sla",       "sll",      "sra",       "srl",          "subtype",
        "then",      "to",       "transport", "type",     "unaffected", "units",   "until",        "use",
        "variable",  "wait",     "when",     "while",     "with",     "xnor",      "xor"};
}

void CodeEditVHDLParser::parseLine(const ushort *text, CodeEditStyledText &out, CodeEditFoldCounts &)
{
    StyledLineWriter writer(out, text);
    StyleInForce style;
    bool afterWord = false;
    const ushort *in = text;
    while (in && *in) {
        const ushort c = *in;
        // Tested ahead of the quote branch, or the tick in clk'event would open a literal. The
        // flag starts false on each line, so a carried quote still reaches the branch below first.
        if (afterWord && c == '\'') {
            style.switchTo(writer, CodeEditStyle::Operator);
            writer.put(*in++);
            afterWord = false;
        } else if (state == '"' || state == '\'' || c == '"' || c == '\'') {
            // A carried quote decides the closing character, whatever the line begins with: with
            // `state` 34 the text is scanned as a string from its first column.
            const ushort quote = (state == '"' || state == '\'') ? ushort(state) : c;
            style.switchTo(writer, CodeEditStyle::Literal);
            scanQuotedString(in, writer, quote, state);
        } else if (c == '-' && in[1] == '-') {
            // Coming after the quote branch, this test does not see a "--" that the string scan
            // has already consumed.
            style.switchTo(writer, CodeEditStyle::Comment);
            copyRestOfLine(in, writer);
            state = 0;
        } else if (isLetter(c)) {
            const ushort *end = in + 1;
            while (isLetterOrDigit(*end) || *end == '_')
                ++end;
            // A view avoids copying each word. "begin" is found as a keyword, while "BEGIN" gets
            // the plain text style.
            const QStringView word(reinterpret_cast<const char16_t *>(in), end - in);
            style.switchTo(writer, keywords.contains(word) ? CodeEditStyle::Keyword : CodeEditStyle::EditorText);
            writer.copy(in, int(end - in));
            afterWord = true;
        } else if (isDigit(c)) {
            style.switchTo(writer, CodeEditStyle::Literal);
            copyNumber(in, writer);
            afterWord = false;
        } else if (isPunct(c) && c != '$' && c != '@') {
            // Clearing the flag matters in bit'('1'): the first quote is a tick, the parenthesis
            // ends the word's reach, and '1' is then a literal.
            style.switchTo(writer, CodeEditStyle::Operator);
            writer.put(*in++);
            afterWord = false;
        } else {
            // A space takes the style already in force, which saves a marker; a tab does switch to
            // plain text.
            if (c != ' ')
                style.switchTo(writer, CodeEditStyle::EditorText);
            // White space and wide characters keep the word flag.
            if (!isSpace(c) && c < 0xFF)
                afterWord = false;
            writer.put(*in++);
        }
    }
    writer.terminate();
}
