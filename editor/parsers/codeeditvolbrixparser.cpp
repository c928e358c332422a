/*
 * Colours one line of a BASIC dialect, first an optional line number and then the statements, with
 * a keyword list reached through a pointer. Parsers made without a list share one default list,
 * built on first use. All parse state is local to the call, so an unclosed string or a comment
 * ends with its line and lines can be parsed in any order.
 */
#include "editor/parsers/codeeditvolbrixparser.h"

#include "editor/parsers/codeeditcharclass.h"
#include "editor/parsers/codeeditstyles.h"
#include "editor/parsers/styledlinewriter.h"

using namespace CodeEditCharClass;

namespace {

// Counts how often the default list was built: 0 before its first use and 1 from then on, as the
// static in defaultKeywords is initialised once.
int defaultListsMade = 0;

// ASCII letters and digits, '$', '%' and '_'.
bool isBasicWordCharacter(ushort c)
{
    // '$' and '%' belong to words so that entries such as "TIME$" and "%PI" are looked up in one
    // piece.
    return isLetterOrDigit(c) || c == '$' || c == '%' || c == '_';
}

} // namespace

const QStringList &CodeEditVolbrixParser::defaultKeywords()
{
    // Built on the first call and kept until the program ends, so pointers to it stay valid in the
    // parsers. Entries have to be upper case to match the raised words of parseLine.
    static const QStringList words = [] {
        ++defaultListsMade;
        return QStringList{
            "ELSE", "LIST", "PRINT", "WRITE", "GOTO", "GOSUB", "RETURN", "IF", "EACH", "FOR", "WHILE",
            "REPEAT", "CASE", "WHEN", "OTHERWISE", "ENDCASE", "DEFPROC", "DEFFN", "NEXT", "WEND", "UNTIL",
            "ENDPROC", "ENDFN", "EXIT", "END", "ENDIF", "ELSE", "TRY", "THROW", "STOP", "CALL", "REM", "NEW",
            "LET", "RUN", "MAT", "CORE", "INSTALL", "REPORT", "ERROR", "RECYCLE", "CONTINUE", "READ", "DATA",
            "RESTORE", "DUMP", "RANDOMIZE", "SORT", "REVERSE", "SHUFFLE", "CLS", "VDU", "VERSION", "DIM",
            "PAUSE", "WAIT", "SYSTEM", "TIMER", "USING", "INPUT", "OUTPUT", "ANALOG", "DIGITAL", "MOD", "AND",
            "OR", "XOR", "EQV", "IMP", "MAX", "MIN", "CNJ", "ARG", "RE", "IM", "NOT", "SGN", "ABS", "INV",
            "RND", "SQR", "EXP", "LOG", "LOG2", "LOG10", "FIX", "FLT", "INT", "CINT", "STR", "VAL", "INF",
            "NAN", "LEN", "HIGH", "TYP", "ZER", "IDN", "CON", "COL", "ROW", "TRN", "DET", "GEN", "SAMPLE",
            "SUM", "PI", "CMPLX", "QUAT", "MERGE", "CLONE", "LEFT", "MID", "RIGHT", "INNER", "REDUCE",
            "SELECT", "PICK", "IFF", "TO", "IN", "ON", "OFF", "THEN", "STEP", "AS", "UCASE", "LCASE", "LTRIM",
            "RTRIM", "TRIM", "TRUTH", "SPC", "ASC", "CHR", "UTF", "HEX", "SHA1$", "MORSE$", "PHONETIC$",
            "ROMAN$", "NUMBER$", "SPOKEN$", "URI$", "BASE64$", "SPLIT", "JOIN", "MATCH", "MKI", "MKF", "CVI",
            "CVU", "EXPAND", "SUBST$", "INSERT$", "DELETE$", "STRING$", "REPEAT$", "PAPER", "INK", "TAB",
            "INSTR", "CENTER", "TIME$", "DATE$", "JUSTIFY$", "$NUL", "$BEL", "$BS", "$TAB", "$NL", "$LF",
            "$VT", "$FF", "$CR", "$EOF", "$ESC", "$CRLF", "$CSI", "$OFF", "$ON", "$WS", "$BLACK", "$RED",
            "$GREEN", "$YELLOW", "$BLUE", "$MAGENTA", "$CYAN", "$WHITE", "$BOLD", "$REGULAR", "$BLINK",
            "$STEADY", "$NEGATIVE", "$POSITIVE", "$UP", "$DOWN", "$RIGHT", "$LEFT", "$BOOT", "$RUN", "$NET",
            "$WORK", "%NUL", "%BEL", "%BS", "%TAB", "%LF", "%VT", "%FF", "%CR", "%EOF", "%ESC", "%WIDTH",
            "%HEIGT", "CIS", "SIN", "COS", "TAN", "ASN", "ACS", "ATN", "DEG", "RAD", "SINH", "COSH", "TANH",
            "ASNH", "ACSH", "ATNH", "CEIL", "ATN2", "DOT", "CROSS", "ROT", "%E", "%PI", "%I", "%TRUE",
            "%FALSE", "TRUE", "FALSE", "NET", "MAIL", "DNS", "IP$", "SOCKET", "HELP", "WEB", "EXAMPLE", "GFX",
            "RED", "GREEN", "BLUE", "COLOR$", "RGB", "CLG", "ORIGIN", "SCALE", "ANGLE", "MOVE", "LINE", "PLOT",
            "FILL", "RECTANGLE", "CIRCLE", "FONT", "COLOR", "DRAW", "CONTRAST", "BACKLIGHT", "FORWARD", "BACK",
            "TURTLE", "%BLACK", "%RED", "%GREEN", "%BLUE", "%YELLOW", "%CYAN", "%MAGENTA", "%WHITE", "%COLOR",
            "CATALOG", "DIR", "CHDIR", "MKDIR", "RMDIR", "KILL", "LOAD", "CHAIN", "SAVE", "NAME", "MORE",
            "OPEN", "CLOSE", "FLUSH", "EOF", "EXT", "PTR", "GET$", "GET", "%OUT", "%IN", "EDIT", "DEBUG",
            "RENUMBER", "DELETE", "AUTO", "CHECK", "CRUNCH", "PIN", "I2C", "SPI", "CREDITS", "REBOOT", "BYE",
            "FIRMWARE", "WATCHDOG"};
    }();
    return words;
}

int CodeEditVolbrixParser::defaultKeywordListsMade()
{
    return defaultListsMade;
}

CodeEditVolbrixParser::CodeEditVolbrixParser() : m_keywords(&defaultKeywords()) {}

// Keeps the pointer and copies nothing: the list has to outlive the parser, and changes to it show
// at the next parse. Null is allowed and leaves every word except REM in the plain text style.
CodeEditVolbrixParser::CodeEditVolbrixParser(const QStringList *keywordList) : m_keywords(keywordList) {}

void CodeEditVolbrixParser::parseLine(const ushort *text, CodeEditStyledText &output, CodeEditFoldCounts &)
{
    StyledLineWriter out(output, text);
    // The style in force is local: nothing of the line is carried.
    int style = CodeEditStyle::EditorText;
    // Writes a marker only when the style changes. Code that sets `style` by itself has to write
    // the marker too, or later comparisons go wrong.
    const auto switchTo = [&out, &style](int next) {
        if (next != style) {
            style = next;
            out.marker(ushort(next));
        }
    };
    const ushort *in = text;
    // The loops below read *in without a null test, so a null text has to leave here, with just
    // the terminator written.
    if (!in) {
        out.terminate();
        return;
    }
    // U+00BB and U+00B7 are not white space here.
    while (isSpace(*in))
        out.put(*in++);
    // Only digits that open the line, after any blanks, count as a line number. In "10 GOTO 20"
    // the 10 gets the Disassembly style and the 20 becomes a literal further down.
    if (isDigit(*in)) {
        style = CodeEditStyle::Disassembly;
        out.marker(ushort(style));
        while (isDigit(*in))
            out.put(*in++);
    }
    while (*in) {
        const ushort c = *in;
        if (c == '"') {
            // A string writes its marker whenever the style is not already 1.
            if (style != CodeEditStyle::Literal)
                out.marker(CodeEditStyle::Literal);
            style = CodeEditStyle::Literal;
            out.put(*in++);
            while (*in && *in != '"')
                out.put(*in++);
            // The text ended before a closing quote. Going on would put the terminator as a
            // character and move `in` past the end of the text.
            if (!*in)
                break;
            // A doubled quote needs no case of its own: in "a""b" the second string starts while
            // the style is still Literal, so no marker falls between them.
            out.put(*in++);
        } else if (c == '\'') {
            switchTo(CodeEditStyle::Comment);
            while (*in)
                out.put(*in++);
        } else if (c == '.') {
            // No style switch and no keyword lookup: what follows the dot keeps the style in
            // force. So 3.14 stays one literal, and the PRINT in A.PRINT is not a keyword.
            out.put(*in++);
            while (isBasicWordCharacter(*in))
                out.put(*in++);
        } else if (isDigit(c)) {
            // Has to come before the word branch, as digits are word characters too. Letters are
            // taken along, so 1E5 is a single literal.
            switchTo(CodeEditStyle::Literal);
            while (isLetterOrDigit(*in))
                out.put(*in++);
        } else if (isBasicWordCharacter(c)) {
            const ushort *end = in;
            while (isBasicWordCharacter(*end))
                ++end;
            const QString word = QString::fromUtf16(reinterpret_cast<const char16_t *>(in), end - in).toUpper();
            // Compared as a whole word, so REMARK opens no comment. The test precedes the keyword
            // lookup because REM is also in the default list and would be coloured as a keyword.
            if (word == QLatin1String("REM")) {
                switchTo(CodeEditStyle::Comment);
                while (*in)
                    out.put(*in++);
                break;
            }
            // The lookup uses the upper-case copy, so "print" matches "PRINT"; the copy below
            // writes the word as it was typed.
            switchTo(m_keywords && m_keywords->contains(word) ? CodeEditStyle::Keyword : CodeEditStyle::EditorText);
            out.copy(in, int(end - in));
        } else if (isPunct(c)) {
            switchTo(CodeEditStyle::Operator);
            out.put(*in++);
        } else if (isSpace(c)) {
            // Blanks write no marker and keep the style of what came before them.
            while (isSpace(*in))
                out.put(*in++);
        } else {
            switchTo(CodeEditStyle::EditorText);
            out.put(*in++);
        }
    }
    out.terminate();
}
