// The markup and language parsers: assembly, XML and HTML, the C-like
// configurations (XC, MD, Java, JavaScript), Volbrix BASIC, the code-block
// factory and the DocGen and QxDoc documents whose code blocks it colours.

#include "editor/parsers/codeblockparserfactory.h"
#include "editor/parsers/codeeditassemblyparser.h"
#include "editor/parsers/codeeditdocgenparser.h"
#include "editor/parsers/codeeditjavaparser.h"
#include "editor/parsers/codeeditjavascriptparser.h"
#include "editor/parsers/codeeditline.h"
#include "editor/parsers/codeeditmdparser.h"
#include "editor/parsers/codeeditparserregistrations.h"
#include "editor/parsers/codeeditqxdocparser.h"
#include "editor/parsers/codeeditvolbrixparser.h"
#include "editor/parsers/codeeditxcparser.h"
#include "editor/parsers/codeeditxmlparser.h"
#include "editor/parsers/commentscanners.h"
#include "parsertest.h"
#include "pygmentsoracle.h"
#include "tests/testrequire.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <malloc.h>

#include <functional>
#include <typeinfo>
#include <map>
#include <memory>

using parsertest::colour;

namespace {

// The wordLists test compares this list with the parser's own element by element, so order and
// repeats count. ELSE stands twice, and dropping either copy here would fail the comparison.
const QStringList expectedVolbrixWords = {
    "ELSE", "LIST", "PRINT", "WRITE", "GOTO", "GOSUB", "RETURN", "IF", "EACH", "FOR", "WHILE", "REPEAT",
    "CASE", "WHEN", "OTHERWISE", "ENDCASE", "DEFPROC", "DEFFN", "NEXT", "WEND", "UNTIL", "ENDPROC", "ENDFN",
    "EXIT", "END", "ENDIF", "ELSE", "TRY", "THROW", "STOP", "CALL", "REM", "NEW", "LET", "RUN", "MAT", "CORE",
    "INSTALL", "REPORT", "ERROR", "RECYCLE", "CONTINUE", "READ", "DATA", "RESTORE", "DUMP", "RANDOMIZE",
    "SORT", "REVERSE", "SHUFFLE", "CLS", "VDU", "VERSION", "DIM", "PAUSE", "WAIT", "SYSTEM", "TIMER", "USING",
    "INPUT", "OUTPUT", "ANALOG", "DIGITAL", "MOD", "AND", "OR", "XOR", "EQV", "IMP", "MAX", "MIN", "CNJ",
    "ARG", "RE", "IM", "NOT", "SGN", "ABS", "INV", "RND", "SQR", "EXP", "LOG", "LOG2", "LOG10", "FIX", "FLT",
    "INT", "CINT", "STR", "VAL", "INF", "NAN", "LEN", "HIGH", "TYP", "ZER", "IDN", "CON", "COL", "ROW", "TRN",
    "DET", "GEN", "SAMPLE", "SUM", "PI", "CMPLX", "QUAT", "MERGE", "CLONE", "LEFT", "MID", "RIGHT", "INNER",
    "REDUCE", "SELECT", "PICK", "IFF", "TO", "IN", "ON", "OFF", "THEN", "STEP", "AS", "UCASE", "LCASE",
    "LTRIM", "RTRIM", "TRIM", "TRUTH", "SPC", "ASC", "CHR", "UTF", "HEX", "SHA1$", "MORSE$", "PHONETIC$",
    "ROMAN$", "NUMBER$", "SPOKEN$", "URI$", "BASE64$", "SPLIT", "JOIN", "MATCH", "MKI", "MKF", "CVI", "CVU",
    "EXPAND", "SUBST$", "INSERT$", "DELETE$", "STRING$", "REPEAT$", "PAPER", "INK", "TAB", "INSTR", "CENTER",
    "TIME$", "DATE$", "JUSTIFY$", "$NUL", "$BEL", "$BS", "$TAB", "$NL", "$LF", "$VT", "$FF", "$CR", "$EOF",
    "$ESC", "$CRLF", "$CSI", "$OFF", "$ON", "$WS", "$BLACK", "$RED", "$GREEN", "$YELLOW", "$BLUE", "$MAGENTA",
    "$CYAN", "$WHITE", "$BOLD", "$REGULAR", "$BLINK", "$STEADY", "$NEGATIVE", "$POSITIVE", "$UP", "$DOWN",
    "$RIGHT", "$LEFT", "$BOOT", "$RUN", "$NET", "$WORK", "%NUL", "%BEL", "%BS", "%TAB", "%LF", "%VT", "%FF",
    "%CR", "%EOF", "%ESC", "%WIDTH", "%HEIGT", "CIS", "SIN", "COS", "TAN", "ASN", "ACS", "ATN", "DEG", "RAD",
    "SINH", "COSH", "TANH", "ASNH", "ACSH", "ATNH", "CEIL", "ATN2", "DOT", "CROSS", "ROT", "%E", "%PI", "%I",
    "%TRUE", "%FALSE", "TRUE", "FALSE", "NET", "MAIL", "DNS", "IP$", "SOCKET", "HELP", "WEB", "EXAMPLE", "GFX",
    "RED", "GREEN", "BLUE", "COLOR$", "RGB", "CLG", "ORIGIN", "SCALE", "ANGLE", "MOVE", "LINE", "PLOT", "FILL",
    "RECTANGLE", "CIRCLE", "FONT", "COLOR", "DRAW", "CONTRAST", "BACKLIGHT", "FORWARD", "BACK", "TURTLE",
    "%BLACK", "%RED", "%GREEN", "%BLUE", "%YELLOW", "%CYAN", "%MAGENTA", "%WHITE", "%COLOR", "CATALOG", "DIR",
    "CHDIR", "MKDIR", "RMDIR", "KILL", "LOAD", "CHAIN", "SAVE", "NAME", "MORE", "OPEN", "CLOSE", "FLUSH",
    "EOF", "EXT", "PTR", "GET$", "GET", "%OUT", "%IN", "EDIT", "DEBUG", "RENUMBER", "DELETE", "AUTO", "CHECK",
    "CRUNCH", "PIN", "I2C", "SPI", "CREDITS", "REBOOT", "BYE", "FIRMWARE", "WATCHDOG",};

// Each register stands in lower and in upper case and in no mixed form. The asm register case row
// depends on that: in "Sp,SP,sp" the first word stays plain, while the other two take style 8.
const QStringList expectedRegisters = {
    "r0", "R0", "r1", "R1", "r2", "R2", "r3", "R3", "r4", "R4", "r5", "R5", "r6", "R6", "r7", "R7", "r8", "R8",
    "r9", "R9", "r10", "R10", "r11", "R11", "r12", "R12", "r13", "R13", "r14", "R14", "r15", "R15", "sr", "SR",
    "pc", "PC", "sp", "SP",};

// Compared in order with the parser's keywords. The entries chanend and par are what the two XC
// rows of lines_data colour with style 3.
const QStringList expectedXcWords = {
    "auto", "else", "return", "union", "break", "enum", "short", "unsigned", "case", "extern", "signed",
    "void", "char", "for", "sizeof", "volatile", "const", "if", "static", "while", "continue", "int", "struct",
    "default", "long", "switch", "do", "register", "typedef", "buffered", "inline", "out", "slave", "chan",
    "isnull", "par", "streaming", "chanend", "master", "port", "timer", "core", "null", "select",
    "transaction", "in", "on", "service", "when", "clock", "accept", "claim", "float", "restrict", "asm",
    "double", "module",};

// The entries are lower case, yet the md case-blind row expects both MODULE and Module in style 3,
// so the parser must match without regard to case.
const QStringList expectedMdWords = {
    "module", "note", "is", "at", "size", "type", "device", "family", "manufacturer", "version", "file", "for",
    "section", "feature", "memory", "ditto", "r", "w", "w1",};

// The list ends with true, false and null, which is why the java literals row expects style 3 for
// them. Matching is by exact case: Class stays in style 0 although class is listed.
const QStringList expectedJavaWords = {
    "abstract", "boolean", "break", "byte", "case", "catch", "char", "class", "const", "continue", "default",
    "do", "double", "else", "extends", "final", "finally", "float", "for", "goto", "if", "implements",
    "import", "instanceof", "int", "interface", "long", "native", "new", "package", "private", "protected",
    "public", "return", "short", "static", "super", "switch", "synchronized", "this", "throw", "throws",
    "transient", "try", "void", "volatile", "while", "true", "false", "null",};

// Here true, null and let are absent, unlike in the Java list for the first two, so the js words
// row expects style 0 for "let true undefined".
const QStringList expectedJavaScriptWords = {
    "break", "case", "catch", "continue", "default", "delete", "do", "else", "finally", "for", "function",
    "if", "in", "instanceof", "new", "return", "switch", "this", "throw", "try", "typeof", "var", "void",
    "while", "with", "abstract", "boolean", "byte", "char", "class", "const", "debugger", "double", "enum",
    "export", "extends", "final", "float", "goto", "implements", "import", "int", "interface", "long",
    "native", "package", "private", "protected", "public", "short", "static", "super", "synchronized",
    "throws", "transient", "volatile",};

// The parser's list is a static member, so wordLists compares it after making two parsers. A
// constructor that appended its words each time would make the list longer than this one.
const QStringList expectedQxDocBlockCommands = {
    "H1", "H2", "H3", "H4", "R1", "R2", "R3", "R4", "HU", "HBody", "include", "present",};

using ParserFactory = std::function<std::unique_ptr<CodeEditParser>()>;

// Turns the short names in the tests' parser columns into parsers. A test looks a name up with
// at(), which throws for a name that is not a key, so a new name in a data row needs an entry here
// as well.
const std::map<QString, ParserFactory> &parserNamed()
{
    // Built on the first call and shared from then on. It holds factories and not parsers, so a
    // row that calls its factory starts with a new object and takes over no parser state from the
    // row before.
    static const std::map<QString, ParserFactory> all = {
        {"asm", [] { return std::make_unique<CodeEditAssemblyParser>(); }},
        {"xml", [] { return std::make_unique<CodeEditXMLParser>(); }},
        {"html", [] { return std::make_unique<CodeEditHTMLParser>(); }},
        {"xc", [] { return std::make_unique<CodeEditXCParser>(); }},
        {"md", [] { return std::make_unique<CodeEditMDParser>(); }},
        {"java", [] { return std::make_unique<CodeEditJavaParser>(); }},
        {"js", [] { return std::make_unique<CodeEditJavaScriptParser>(); }},
        {"basic", [] { return std::make_unique<CodeEditVolbrixParser>(); }},
        {"docgen", [] { return std::make_unique<CodeEditDocGenParser>(); }},
        {"qxdoc", [] { return std::make_unique<CodeEditQxDocParser>(); }},
    };
    return all;
}

// One line of a document as the editor keeps it: the text and the parser's
// state and carried text at its start, and the line coloured.
struct DocumentLine
{
    // The state and the carried text are the values before the line is coloured, and rendered is
    // the result. Together they are enough to colour the line again on its own, which
    // documentDeterminism does.
    QString text;
    int state = 0;
    QString carried;
    QString rendered;
};

// Colours a document top-down the way the editor does.
std::vector<DocumentLine> colourTopDown(CodeEditParser &parser, const QStringList &lines)
{
    // The first line starts in state 0 with nothing carried. Each later line starts with what the
    // line above it left behind, so the order of the lines matters.
    std::vector<DocumentLine> document;
    int state = 0;
    QString carried;
    for (const QString &text : lines) {
        const auto coloured = colour(parser, text, state, carried);
        // The line is stored before state and carried are overwritten, since it must keep its
        // start values. For "\code{c}" at the top of a document, state 0 is stored and 4 becomes
        // the start state of the next line.
        document.push_back({text, state, carried, coloured.rendered});
        state = coloured.state;
        carried = coloured.carried;
    }
    return document;
}

// A document of 40 lines: text, a C block holding a block comment, an XML
// block and a block without a language.
QStringList documentWithBlocks(const QString &heading)
{
    QStringList lines = {heading, QStringLiteral("Some text with \\b bold words."), QStringLiteral("\\code{c}"),
                         QStringLiteral("int main(void)"), QStringLiteral("{"), QStringLiteral("    /* a comment"),
                         QStringLiteral("       over lines \"not a string\""), QStringLiteral("    */ return f(1);"),
                         QStringLiteral("    const char *s = \"text\";"), QStringLiteral("}"),
                         QStringLiteral("\\endcode"), QStringLiteral("Between the blocks."),
                         QStringLiteral("\\code{xml}"), QStringLiteral("<a href=\"x\""),
                         QStringLiteral("   b='y'>text<!-- open"), QStringLiteral("   comment -->"),
                         QStringLiteral("</a>"), QStringLiteral("\\endcode"), QStringLiteral("\\code"),
                         QStringLiteral("plain /* verbatim"), QStringLiteral("\\endcode")};
    while (lines.size() < 40)
        lines << QStringLiteral("Line %1 of running text.").arg(lines.size());
    return lines;
}

} // namespace

// Qt Test runs the private slots as tests and calls a slot ending in _data first to fill the table
// for the test of the same name. In the expected strings a number between angle quotes marks where
// that style starts, and text before the first marker has had no style set. Most tests give a
// line, a start state and carried text to colour() and compare what comes back.
class ParsersMarkupTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this once before the first test function. The vocabulary and the comment tag
    // lists are not held by any one parser object, so they are put in a known condition here and
    // not in each row.
    void initTestCase()
    {
        CodeEditDocGenParser::fillVocabulary();
        resetCommentTagListsForTesting();
    }

    // One line from a start state: its rendering, end state and counts.
    void lines_data()
    {
        // The row helper below streams its values in exactly this order and with these types. A
        // column added or moved here has to be added or moved there too, or Qt Test stops on the
        // mismatch.
        QTest::addColumn<QString>("parser");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("carried");
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("endState");
        QTest::addColumn<int>("foldDelta");
        QTest::addColumn<int>("braceDelta");
        // The fold and brace changes default to 0, and lines() compares them in every row. A row
        // that leaves them out therefore demands that the line changes neither count.
        const auto row = [](const char *name, const char *parser, const QString &text, int state, int flags,
                            const QString &expected, int endState, int fold = 0, int brace = 0) {
            // The carried text is empty in every row made here. A row that starts in state 4 is
            // thus in a code block with no language recorded, which is why "qxdoc at in a block"
            // expects the verbatim style 15.
            QTest::newRow(name) << QString::fromLatin1(parser) << text << state << QString() << flags << expected
                                << endState << fold << brace;
        };
        // Assembly.
        row("asm indented", "asm", "    mov r0, r1", 0, 0, "    mov «3»r0«7», «8»r1", 0);
        // The label and its colon come before the first blanks, so mov is the word that takes
        // style 3 and r0 is coloured as a register. In the row before, without a label, mov itself
        // stays plain and r0 takes the 3.
        row("asm label", "asm", "loop: mov r0, r1", 0, 0, "loop«7»: «3»mov «8»r0«7», «8»r1", 0);
        row("asm register case", "asm", "Sp,SP,sp", 0, 0, "Sp«7»,«8»SP«7»,«8»sp", 0);
        row("asm preprocessor", "asm", "  #define X", 0, 0, "  «6»#define X", 0);
        // A hash sign starts a preprocessor line only as the first character after any leading
        // blanks, as in the row above. After other text it is an operator in style 7.
        row("asm hash later", "asm", "a #b", 0, 0, "a «7»#«3»b", 0);
        row("asm at comment", "asm", "ldr r0, [r1] @ note", 0, 0, "ldr «3»r0«7», [«8»r1«7»] «2»@ note", 0);
        // The at sign opens a comment after a blank, as in the row above, but inside a word it
        // belongs to the word and no marker is written.
        row("asm at in word", "asm", "a@b", 0, 0, "a@b", 0);
        row("asm hex number", "asm", "$FF", 0, 0, "«1»$FF", 0);
        // A dollar sign starts a number only when a hexadecimal digit follows. G is not one, so
        // the sign becomes an operator and G a word of its own.
        row("asm dollar operator", "asm", "$G", 0, 0, "«7»$«0»G", 0);
        // An assembly number stops at the full stop: "1" is a number and ".5" a word. The BASIC
        // parser differs, keeping 3.14 together in its rows further down.
        row("asm full stop word", "asm", "1.5", 0, 0, "«1»1«0».5", 0);
        row("asm semicolon", "asm", "nop ; http://a.b/c", 0, 0, "nop «2»; «73»http://a.b/c«2»", 0);
        row("asm comment opens", "asm", "/* a", 0, 1, "«2»/* a", 1, 1);
        // The same text as in the row above with the flag off. The end state is still 1, because
        // the next line must know it is in a comment, and only the fold count stays at 0.
        row("asm comment opens unfolded", "asm", "/* a", 0, 0, "«2»/* a", 1, 0);
        row("asm comment closes", "asm", "b */ x", 1, 1, "«2»b */ «3»x", 0, -1);
        // The comment opens and closes on the same line, so even with folding on the two changes
        // cancel out and the state returns to 0.
        row("asm comment on one line", "asm", "/* a */ b", 0, 1, "«2»/* a */ «3»b", 0, 0);
        row("asm blank line keeps comment", "asm", "   ", 1, 0, "   ", 1);
        // A blank line has nothing to colour but must hand its start state on. If it reset the
        // state, a comment or continued string around an empty line would end there.
        row("asm blank line keeps string", "asm", "", 34, 0, "", 34);
        // In state 1 the line belongs to a comment from its first character, so the leading hash
        // sign is not taken for a preprocessor line.
        row("asm comment not preprocessor", "asm", "#x */", 1, 0, "«2»#x */", 0);
        // The backslash at the end of the line carries the string over to the next one in state
        // 34. Without it, as in the row with 'abc, an open string ends with its line and the state
        // is 0.
        row("asm string continued", "asm", "db \"ab\\", 0, 0, "db «1»\"ab\\", 34);
        row("asm string goes on", "asm", "cd\" x", 34, 0, "«1»cd\" «3»x", 0);
        row("asm continued string not comment", "asm", "/* x\"", 34, 0, "«1»/* x\"", 0);
        row("asm string ends with line", "asm", "'abc", 0, 0, "«1»'abc", 0);
        row("asm escaped quote", "asm", "'a\\'b' c", 0, 0, "«1»'a\\'b' «3»c", 0);
        // XML and HTML (the same rows for both below).
        row("xml start tag with link", "xml", "<a href=\"http://x.org/\">", 0, 0,
            "«32»<«5»a «16»href«32»=«16»«30»\"«29»«73»http://x.org/«29»«30»\"«16»«32»>«0»", 0, 1, 1);
        row("xml end tag", "xml", "</a>", 0, 0, "«32»</«5»a«32»>«0»", 0, -1, -1);
        // An element that closes itself opens and closes one level on the same line, so both
        // counts stay at 0. A start tag gives +1 to each and an end tag -1.
        row("xml empty element", "xml", "<br/>", 0, 0, "«32»<«5»br«32»/>«0»", 0);
        row("xml declaration", "xml", "<?xml version=\"1.0\"?>", 0, 0,
            "«32»<?«5»xml «16»version«32»=«16»«30»\"«29»1.0«30»\"«16»«32»?>«0»", 0);
        row("xml doctype", "xml", "<!DOCTYPE note>", 0, 0, "«32»<!«5»DOCTYPE «16»note«32»>«0»", 0);
        row("xml comment folded", "xml", "<!-- x -->", 0, 1, "«32»<!--«2» x «32»-->«0»", 0, 0);
        // The rendering must be the same with and without the folding flag. The flag has an effect
        // on the fold count alone.
        row("xml comment unfolded", "xml", "<!-- x -->", 0, 0, "«32»<!--«2» x «32»-->«0»", 0, 0);
        row("xml comment opens folded", "xml", "<!-- a", 0, 1, "«32»<!--«2» a", 1, 1);
        row("xml comment opens unfolded", "xml", "<!-- a", 0, 0, "«32»<!--«2» a", 1, 0);
        row("xml comment middle", "xml", " b", 1, 1, " «2»b", 1, 0);
        row("xml comment closes", "xml", "c --> d", 1, 1, "«2»c «32»-->«0» d", 0, -1);
        row("xml comment link", "xml", "<!-- see http://a.b -->", 0, 0,
            "«32»<!--«2» see «73»http://a.b«2» «32»-->«0»", 0);
        row("xml entity", "xml", "&amp;x", 0, 0, "«5»&amp;«0»x", 0);
        // Without a semicolon the entity has no end, so its style runs from the ampersand to the
        // end of the line. The state is still 0, and the next line is text again.
        row("xml entity without end", "xml", "a & b", 0, 0, "a «5»& b", 0);
        // The tag is still open at the end of the line, so no fold or nesting is counted yet. The
        // next row starts in the 0x12 left here and gets its +1 for both counts once the closing
        // angle bracket is seen.
        row("xml name at line end", "xml", "<element", 0, 0, "«32»<«5»element«16»", 0x12);
        row("xml tag closes later", "xml", " id=\"v\">", 0x12, 0, " «16»id«32»=«16»«30»\"«29»v«30»\"«16»«32»>«0»", 0, 1, 1);
        // An open attribute value has an end state of its own, 0x14, so that the next line goes on
        // in the value. The row below starts there, colours up to the quote as value text and then
        // returns to the tag.
        row("xml value open", "xml", "<a b=\"x", 0, 0, "«32»<«5»a «16»b«32»=«16»«30»\"«29»x", 0x14);
        row("xml value closes", "xml", "y\" c>", 0x14, 0, "«29»y«30»\"«16» c«32»>«0»", 0, 1, 1);
        // An end tag with a single quote ends in 0x25, where the start tag with a double quote
        // above ended in 0x14. The next line can then look for the right closing quote and count
        // the right kind of tag.
        row("xml single-quoted value", "xml", "</a b='x", 0, 0, "«32»</«5»a «16»b«32»=«16»«30»'«29»x", 0x25);
        row("xml lone angle", "xml", "<", 0, 0, "«32»<", 0);
        // Started in state 7, the whole line stays entity text, the angle bracket included, and
        // the state is handed back unchanged. The row above shows the same bracket in state 0,
        // where it gets the tag style.
        row("xml lone angle keeps mode", "xml", "&x<", 7, 0, "«5»&x<", 7);
        row("xml empty name", "xml", "<>", 0, 0, "«32»<«5»«32»>«0»", 0);
        // A blank right after the angle bracket leaves the name empty, so "a" is coloured as an
        // attribute with style 16. A tag without a name opens no level, hence both counts are 0,
        // as for "<>".
        row("xml blank before name", "xml", "< a>", 0, 0, "«32»<«5» «16»a«32»>«0»", 0);
        // A start state that stands for no known mode must not stick: the line is plain text and
        // ends in state 0.
        row("xml other mode is text", "xml", "x", 3, 0, "x", 0);
        // C-like configurations.
        row("xc chanend", "xc", "chanend c;", 0, 0, "«3»chanend«0» «0»c«7»;", 0);
        // The brace counts as a fold although the flags are 0. The flag governs the folding of
        // comments and not that of blocks.
        row("xc par", "xc", "par {", 0, 0, "«3»par«0» «7»{", 0, 1, 1);
        row("md case-blind", "md", "MODULE Module", 0, 0, "«3»MODULE«0» «3»Module", 0);
        row("java class is case-sensitive", "java", "Class", 0, 0, "«0»Class", 0);
        row("java call", "java", "foo(x)", 0, 0, "«9»foo«7»(«0»x«7»)", 0);
        // A word before a parenthesis is a call in style 9, but a keyword keeps style 3. The call
        // marker is still written after "if" and covers only the blank before the parenthesis.
        row("java keyword before parenthesis", "java", "if (x)", 0, 0, "«3»if«9» «7»(«0»x«7»)", 0);
        row("java literals", "java", "true false null", 0, 0, "«3»true«0» «3»false«0» «3»null", 0);
        row("js words", "js", "let true undefined", 0, 0, "«0»let «0»true «0»undefined", 0);
        row("js comment", "js", "/* a", 0, 1, "«2»/* a", 1, 1);
        // Volbrix BASIC.
        row("basic line number", "basic", "10 PRINT X", 0, 0, "«4»10 «3»PRINT «0»X", 0);
        row("basic lower case", "basic", "print x", 0, 0, "«3»print «0»x", 0);
        // REM must be a whole word to start a remark. REMARK merely begins with it and is not a
        // keyword, so it stays plain.
        row("basic remark word", "basic", "REMARK", 0, 0, "REMARK", 0);
        row("basic rem", "basic", "rem x", 0, 0, "«2»rem x", 0);
        row("basic rem after statement", "basic", "X=1 REM y", 0, 0, "X«7»=«1»1 «2»REM y", 0);
        // The apostrophe in "it's" is inside a string and opens nothing. The one after the closing
        // quote starts the remark.
        row("basic apostrophe", "basic", "PRINT \"it's\" ' c", 0, 0, "«3»PRINT «1»\"it's\" «2»' c", 0);
        // A trailing dollar sign is part of the word that is looked up. The list has LEFT and
        // $LEFT but not LEFT$, so the word stays plain, and A$ does as well.
        row("basic dollar words", "basic", "LEFT$(A$, 2)", 0, 0, "LEFT$«7»(«0»A$«7», «1»2«7»)", 0);
        row("basic prefixed keywords", "basic", "$CR %PI", 0, 0, "«3»$CR %PI", 0);
        row("basic number with fraction", "basic", "X = 3.14", 0, 0, "X «7»= «1»3.14", 0);
        row("basic member", "basic", "A.B", 0, 0, "A.B", 0);
        // A number that comes first on the line is a line number in style 4, fraction included.
        // The same digits after other text, two rows up, take style 1. Leading blanks do not
        // change this, as the row with 42 shows.
        row("basic line number fraction", "basic", "3.14", 0, 0, "«4»3.14", 0);
        row("basic open string", "basic", "PRINT \"ab", 0, 0, "«3»PRINT «1»\"ab", 0);
        row("basic blanks and digits", "basic", "  42", 0, 0, "  «4»42", 0);
        row("basic underscore and percent", "basic", "_X %X", 0, 0, "_X %X", 0);
        // The mark is a character like any other and no blank, so 10 is not first on the line and
        // takes style 1 instead of 4. The escape takes exactly four hexadecimal digits, so the 10
        // after it is text.
        row("basic tab mark is no blank", "basic", QStringLiteral(u"\u00BB10"), 0, 0, QStringLiteral(u"\u00BB«1»10"), 0);
        // This parser carries nothing from line to line. Whatever start state it is given comes
        // back as the end state, even one that means an open string to the assembly parser.
        row("basic state ignored", "basic", "X", 34, 0, "X", 34);
        // DocGen documents and their code blocks.
        row("docgen code command", "docgen", "\\code{c}", 0, 0, "«13»\\code{«14»c«13»}«0»", 4);
        // The command line looks the same and ends in state 4 whether or not a parser exists for
        // the language. The difference shows on the lines of the block, which this row does not
        // colour.
        row("docgen unknown language", "docgen", "\\code{C}", 0, 0, "«13»\\code{«14»C«13»}«0»", 4);
        row("docgen listed command", "docgen", "See \\b{this} word.", 0, 0,
            "«2»See «13»\\b{«14»this«13»}«2» word.", 0);
        // Command names are matched by exact case. \b is listed, so its braces and argument are
        // coloured in the row above, while \B is not and its braces remain running text.
        row("docgen unlisted command", "docgen", "\\B{this}", 0, 0, "«13»\\B«2»{this}", 0);
        row("docgen unlisted braced word", "docgen", "\\note{text}", 0, 0, "«13»\\note«2»{text}", 0);
        row("docgen endcode", "docgen", "\\endcode", 4, 0, "«13»\\endcode", 0);
        // QxDoc documents.
        row("qxdoc heading", "qxdoc", "\\H1 Introduction", 0, 0, "«13»\\H1«14»«+b» Introduction", 0);
        row("qxdoc include", "qxdoc", "\\include{part.txt} rest", 0, 0, "«13»\\include{«14»part.txt«13»}«1» rest", 0);
        row("qxdoc reference", "qxdoc", "\\ref{target label}", 0, 0, "«13»\\ref{«1»target«14» label«13»}", 0);
        row("qxdoc preview is text", "qxdoc", "preview", 0, 0, "«2»preview", 0);
        row("qxdoc fixme", "qxdoc", "\\fixme{check} more", 0, 0, "«13»\\«10»fixme«13»{check}«0»«2» more", 0);
        row("qxdoc indented percent", "qxdoc", "  % x", 0, 0, "«2»  % x", 0);
        // A percent sign makes a remark line only in the first column. In the row above two blanks
        // stand before it and the whole line is text.
        row("qxdoc remark line", "qxdoc", "% x", 0, 0, "«13»% x«0»", 0);
        row("qxdoc no entities or tags", "qxdoc", "&amp; <b>", 0, 0, "«2»&amp; <b>", 0);
        // This differs from the DocGen parser, which leaves the braces after the same unlisted
        // command as text. Here the argument is coloured as for a listed command.
        row("qxdoc unlisted braced word", "qxdoc", "\\note{text}", 0, 0, "«13»\\note{«14»text«13»}", 0);
        row("qxdoc table bars", "qxdoc", "|< a ||= b", 0, 0, "«13»|<«2» a «13»||=«2» b", 0);
        row("qxdoc table row", "qxdoc", "||- a", 0, 0, "«13»||-«1» a", 0);
        row("qxdoc annotation", "qxdoc", "@x y", 0, 0, "«6»@x y«2»", 0);
        // Inside a code block an at sign in the first column starts no annotation, and the line is
        // verbatim in style 15. In the row above, outside a block, it does.
        row("qxdoc at in a block", "qxdoc", "@x", 4, 0, "«15»@x", 4);
        row("qxdoc unknown block", "qxdoc", "\\code{nolang}", 0, 0, "«13»\\code{«14»nolang«13»}«0»", 4);
        // Bars and backslash commands are still picked out in a verbatim block, while the text
        // between them has style 15 and not the running text's 2.
        row("qxdoc verbatim keeps commands", "qxdoc", "a |b \\x", 4, 0, "«15»a «13»|«15»b «13»\\x", 4);
    }

    // Makes a new parser for the row, colours one line and checks everything that comes back.
    // QTEST reads its column by name, so the end state and the two counts need no QFETCH.
    void lines()
    {
        QFETCH(QString, parser);
        QFETCH(QString, text);
        QFETCH(int, state);
        QFETCH(QString, carried);
        QFETCH(int, flags);
        QFETCH(QString, expected);
        const auto made = parserNamed().at(parser)();
        const auto coloured = colour(*made, text, state, carried, flags);
        QVERIFY(coloured.terminated);
        QCOMPARE(coloured.rendered, expected);
        QTEST(coloured.state, "endState");
        QTEST(coloured.foldDelta, "foldDelta");
        QTEST(coloured.braceDelta, "braceDelta");
        // HTML is XML without folding: every XML row holds for it too.
        if (parser == QLatin1String("xml")) {
            // Only the rendering is compared for HTML. The fold counts of the XML rows are not
            // asked of it, as it does not support folding.
            CodeEditHTMLParser html;
            QCOMPARE(colour(html, text, state, carried, flags).rendered, coloured.rendered);
        }
    }

    // Lines whose every character would take a marker pair or two: the
    // writer drops the markers that do not fit, keeps every character and
    // stays within the line's capacity.
    void markerRuns_data()
    {
        // There is no column for an expected rendering, since which markers are dropped depends on
        // the line's capacity. The test checks only that the text survives and that nothing is
        // written past the end.
        QTest::addColumn<QString>("parser");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("state");
        QTest::newRow("xml equals in a tag") << "xml" << "<a ========================>" << 0;
        QTest::newRow("xml equals continued") << "xml" << "====================" << 0x12;
        QTest::newRow("xml quotes") << "xml" << "<a \"\"''\"\"''\"\"''\"\"''\"\"''>" << 0;
        // The 25 characters alternate between 13 words and 12 operators, so the style could change
        // at every one of them and the markers would need far more room than the text.
        QTest::newRow("asm operators and words") << "asm" << "a,b,c,d,e,f,g,h,i,j,k,l,m" << 0;
        QTest::newRow("basic operators and numbers") << "basic" << "1+2+3+4+5+6+7+8+9+0" << 0;
        QTest::newRow("qxdoc bars") << "qxdoc" << "|a|b|c|d|e|f|g|h|" << 0;
        QTest::newRow("docgen in a c block") << "docgen" << "a=b=c=d=e=f=g=h=i=j" << 4;
    }

    void markerRuns()
    {
        QFETCH(QString, parser);
        QFETCH(QString, text);
        QFETCH(int, state);
        const auto made = parserNamed().at(parser)();
        // State 4 means inside a code block, and the block's language travels in the carried text.
        // Without it the DocGen row would be coloured verbatim in one style, and the run of
        // markers it is meant to produce would not arise.
        const QString carried = state == 4 ? CodeEditDocumentParser::encodeBlock(QStringLiteral("c"), 0, QString())
                                           : QString();
        const auto coloured = colour(*made, text, state, carried);
        QVERIFY(coloured.terminated);
        QVERIFY(coloured.guardIntact);
        // With the markers taken out, the units must equal the input exactly. A writer that
        // dropped a character instead of a marker, or cut the line short, fails here.
        QCOMPARE(parsertest::stripMarkers(coloured.units), text);
    }

    // The languages' rows of the registration table make these parsers.
    void registeredParsers_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("type");
        const auto row = [](const char *language, const std::type_info &type) {
            // The type travels as the text of its type_info name, because a table column needs a
            // type that Qt Test can store. Both sides take that text from the same program, so
            // equal types give equal text.
            QTest::newRow(language) << QString::fromUtf8(language) << QString::fromLatin1(type.name());
        };
        // The ampersands belong to the registered names and are compared along with the rest.
        // Changing a mnemonic in the registration table means changing the row here.
        row("&Java", typeid(CodeEditJavaParser));
        row("JavaScri&pt", typeid(CodeEditJavaScriptParser));
        row("&XML", typeid(CodeEditXMLParser));
        row("&HTML", typeid(CodeEditHTMLParser));
        row("XC", typeid(CodeEditXCParser));
        row("Volbrix", typeid(CodeEditVolbrixParser));
        row("&Assembly Language", typeid(CodeEditAssemblyParser));
        row("&DocGen", typeid(CodeEditDocGenParser));
    }

    void registeredParsers()
    {
        QFETCH(QString, language);
        for (const CodeEditParserRegistration &registration : codeEditParserRegistrations()) {
            if (registration.languageName != language)
                continue;
            const std::unique_ptr<CodeEditParser> parser = registration.factory();
            // The base class is polymorphic, so typeid on the dereferenced pointer gives the type
            // of the object that was made and not CodeEditParser.
            QTEST(QString::fromLatin1(typeid(*parser).name()), "type");
            return;
        }
        // Reached only when the loop has found no matching name. Without it a language missing
        // from the table would pass unnoticed.
        QFAIL("no such row");
    }

    // A column is a position between characters, so a column equal to the length is the end of the
    // line. In "db "ab" column 5 lies between a and b, inside the open string.
    void assemblyIsCode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("startState");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("code");
        QTest::newRow("after a semicolon") << "; text" << 0 << 6 << false;
        QTest::newRow("semicolon in quotes") << "db \"a;b\" x" << 0 << 10 << false;
        QTest::newRow("instruction") << "mov r0" << 0 << 6 << true;
        QTest::newRow("inside quotes") << "db \"ab" << 0 << 5 << false;
        QTest::newRow("after a line comment") << "a // b" << 0 << 6 << false;
        QTest::newRow("in a comment") << "a */ b" << 1 << 2 << false;
        // The line starts inside a comment. Column 2 in the row above is just before the closing
        // mark and still comment, while column 6, the end of the line, is past it and code again.
        QTest::newRow("past the comment's end") << "a */ b" << 1 << 6 << true;
        // A column beyond the end is allowed and is answered as for the end of the line, so
        // callers need not clamp it.
        QTest::newRow("column past the line") << "mov" << 0 << 99 << true;
    }

    void assemblyIsCode()
    {
        QFETCH(QString, text);
        QFETCH(int, startState);
        QFETCH(int, column);
        // Only the text and the start state are set, and the line has not been coloured before.
        // isCode must find its answer from these two and the column.
        CodeEditLine line;
        line.text = text;
        line.parserState = startState;
        CodeEditAssemblyParser parser;
        QTEST(parser.isCode(&line, column), "code");
        // A null line is a permitted argument and is answered with false.
        QVERIFY(!parser.isCode(nullptr, 0));
    }

    void answers()
    {
        CodeEditXMLParser xml;
        CodeEditHTMLParser html;
        QVERIFY(xml.supportsFolding());
        QVERIFY(!html.supportsFolding());
        QVERIFY(xml.supportsSmartIndent() && html.supportsSmartIndent());
        QCOMPARE(xml.delimiters(), QStringLiteral("\\<\\>"));
        QCOMPARE(html.delimiters(), QStringLiteral("\\<\\>"));
        CodeEditAssemblyParser assembly;
        QVERIFY(assembly.supportsFolding());
        QVERIFY(!assembly.supportsSmartIndent());
        CodeEditVolbrixParser basic;
        QVERIFY(!basic.supportsFolding());
        CodeEditLine line;
        line.text = QStringLiteral("x");
        // Column 1 is the end of a plain word, a place where the assembly parser answers true. The
        // BASIC and XML parsers answer false there.
        QVERIFY(!basic.isCode(&line, 1));
        QVERIFY(!xml.isCode(&line, 1));
    }

    // The word lists as the parsers' descriptions give them.
    void wordLists()
    {
        // The pointer comes from a temporary parser, which lives until the comparison has been
        // evaluated. Keeping the pointer in a variable for a later line would not have that
        // guarantee.
        QCOMPARE(*CodeEditAssemblyParser().registerNames(), expectedRegisters);
        QCOMPARE(CodeEditXCParser().keywords, expectedXcWords);
        QCOMPARE(CodeEditMDParser().keywords, expectedMdWords);
        QCOMPARE(CodeEditJavaParser().keywords, expectedJavaWords);
        QCOMPARE(CodeEditJavaScriptParser().keywords, expectedJavaScriptWords);
        QCOMPARE(*CodeEditVolbrixParser().keywordList(), expectedVolbrixWords);
        // Neither parser is used by name. They are made so that the static list compared below has
        // been through more than one construction.
        CodeEditQxDocParser first;
        CodeEditQxDocParser second;
        QCOMPARE(CodeEditQxDocParser::blockCommands, expectedQxDocBlockCommands);
        CodeEditDocGenParser again;
        // The vocabulary was already filled in initTestCase and another parser has been made
        // since. A count of 1 shows that filling it again adds no second copy.
        QCOMPARE(CodeEditDocGenParser::blockCommands.count(QStringLiteral("h1")), 1);
    }

    // Lists handed in stay the caller's and may be null.
    void listsHandedIn()
    {
        // The parser gets a pointer to this list, so the list is declared first and is destroyed
        // after the parser.
        const QStringList registers = {QStringLiteral("acc")};
        CodeEditAssemblyParser assembly(&registers);
        // The list handed in replaces the default one and is not added to it: r0 is now an
        // ordinary word in style 0. The text has no blank, so no word takes the instruction style
        // 3.
        QCOMPARE(colour(assembly, QStringLiteral("acc,r0")).rendered, QStringLiteral("«8»acc«7»,«0»r0"));
        assembly.setRegisterNames(nullptr);
        QCOMPARE(colour(assembly, QStringLiteral("acc")).rendered, QStringLiteral("acc"));
        const QStringList words = {QStringLiteral("GO")};
        CodeEditVolbrixParser basic(&words);
        // Words are still matched without regard to case, so "go" is found as GO. PRINT is in the
        // default list only, which this parser does not use.
        QCOMPARE(colour(basic, QStringLiteral("go print")).rendered, QStringLiteral("«3»go «0»print"));
        // Passing null is not the same as passing nothing. A parser made without an argument has
        // the default list, while this one has no keywords and leaves PRINT plain.
        CodeEditVolbrixParser none(nullptr);
        QCOMPARE(colour(none, QStringLiteral("PRINT")).rendered, QStringLiteral("PRINT"));
    }

    void factoryNames_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("sample");
        QTest::addColumn<QString>("expected");
        QTest::newRow("basic") << "basic" << "10 PRINT" << "«4»10 «3»PRINT";
        QTest::newRow("classic-basic") << "classic-basic" << "10 PRINT" << "«4»10 «3»PRINT";
        QTest::newRow("c colours calls") << "c" << "printf (" << "«9»printf «7»(";
        QTest::newRow("xml") << "xml" << "</a>" << "«32»</«5»a«32»>«0»";
        QTest::newRow("asm") << "asm" << "a b" << "a «3»b";
        QTest::newRow("javascript") << "javascript" << "var" << "«3»var";
        QTest::newRow("js") << "js" << "var" << "«3»var";
        // An empty sample means that no parser is expected for the name. Names must match exactly:
        // "C", "cpp" and "xml" with a trailing blank each give null, although "c" and "xml" are
        // known.
        QTest::newRow("C") << "C" << QString() << QString();
        QTest::newRow("cpp") << "cpp" << QString() << QString();
        QTest::newRow("xml with a blank") << "xml " << QString() << QString();
        QTest::newRow("empty") << "" << QString() << QString();
    }

    void factoryNames()
    {
        QFETCH(QString, language);
        QFETCH(QString, sample);
        const std::unique_ptr<CodeEditParser> parser = createCodeBlockParser(language);
        // One comparison covers both kinds of row: a parser must exist exactly when the row has a
        // sample. For the null rows the expected column is not looked at.
        QCOMPARE(parser != nullptr, !sample.isEmpty());
        if (parser)
            QTEST(colour(*parser, sample).rendered, "expected");
    }

    // Each code command makes its own parser and deletes the one before;
    // the document's parser deletes the last one.
    void codeBlockParserLifecycle()
    {
        // The checks are made relative to this count, so parsers that happen to be alive elsewhere
        // in the program do not disturb them.
        const int liveBefore = CodeEditParser::liveObjects();
        {
            CodeEditDocGenParser document;
            colour(document, QStringLiteral("\\code{c}"));
            const int made = CodeEditParser::objectsMade();
            QVERIFY(dynamic_cast<CodeEditCParser *>(document.codeBlockParser.get()));
            // Two more objects than at the start: the document's parser and the C parser that the
            // command made.
            QCOMPARE(CodeEditParser::liveObjects(), liveBefore + 2);
            colour(document, QStringLiteral("\\code{c}"));
            // The second command must make exactly one more parser. As the live count below stays
            // at +2, the earlier C parser must have been deleted and not merely replaced.
            QCOMPARE(CodeEditParser::objectsMade(), made + 1);
            QCOMPARE(CodeEditParser::liveObjects(), liveBefore + 2);
            colour(document, QStringLiteral("\\code{nolang}"));
            // An unknown language leaves no parser at all. Keeping the C parser from the command
            // before would colour the new block in the wrong language.
            QVERIFY(!document.codeBlockParser);
            // Leaves one more block parser alive at the end of the scope, so that the count after
            // it also proves that the document's destructor deletes it.
            colour(document, QStringLiteral("\\code{c}"));
        }
        QCOMPARE(CodeEditParser::liveObjects(), liveBefore);
    }

    // Top-down colours of documents with code blocks.
    void documentTopDown_data()
    {
        QTest::addColumn<QString>("parser");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("docgen c block")
            << "docgen" << QStringList{"\\code{c}", "int f; /* a", "b */ g(1);", "\\endcode", "x"}
            << QStringList{"«13»\\code{«14»c«13»}«0»", "«3»int«0» «0»f«7»;«0» «2»/* a", "«2»b */«0» «9»g«7»(«1»1«7»);",
                           "«13»\\endcode", "«2»x"};
        // The factory does not know "cpp", so the block is verbatim in style 15, just like the
        // block without a language further down.
        QTest::newRow("docgen unknown language")
            << "docgen" << QStringList{"\\code{cpp}", "int x;", "\\endcode"}
            << QStringList{"«13»\\code{«14»cpp«13»}«0»", "«15»int x;", "«13»\\endcode"};
        // The tag stays open over the line end, so " b='1'>" is coloured as an attribute only if
        // the XML parser's own state is carried to that line.
        QTest::newRow("docgen xml block")
            << "docgen" << QStringList{"\\code{xml}", "<a", " b='1'>", "\\endcode"}
            << QStringList{"«13»\\code{«14»xml«13»}«0»", "«32»<«5»a«16»", " «16»b«32»=«16»«30»'«29»1«30»'«16»«32»>«0»",
                           "«13»\\endcode"};
        QTest::newRow("docgen block without language")
            << "docgen" << QStringList{"\\code", "a b", "\\endcode"}
            << QStringList{"«13»\\code", "«15»a b", "«13»\\endcode"};
        QTest::newRow("qxdoc basic block")
            << "qxdoc" << QStringList{"\\code{basic}", "10 PRINT \"a", "\\endcode"}
            << QStringList{"«13»\\code{«14»basic«13»}«0»", "«4»10 «3»PRINT «1»\"a", "«13»\\endcode"};
        QTest::newRow("qxdoc asm block")
            << "qxdoc" << QStringList{"\\code{asm}", "/* a", " b */ mov", "\\endcode"}
            << QStringList{"«13»\\code{«14»asm«13»}«0»", "«2»/* a", " «2»b */ «3»mov", "«13»\\endcode"};
    }

    void documentTopDown()
    {
        QFETCH(QString, parser);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, expected);
        // One parser object colours all the lines of the row, as the block parser it holds has to
        // follow the code commands from line to line.
        const auto made = parserNamed().at(parser)();
        QStringList rendered;
        for (const DocumentLine &line : colourTopDown(*made, lines))
            rendered << line.rendered;
        QCOMPARE(rendered, expected);
    }

    // A line's colours depend on its text and start values alone: every line
    // coloured again on its own, in reverse order and between lines of
    // another document with other blocks, is coloured as in the top-down pass.
    void documentDeterminism_data()
    {
        QTest::addColumn<QString>("parser");
        QTest::newRow("docgen") << "docgen";
        QTest::newRow("qxdoc") << "qxdoc";
    }

    void documentDeterminism()
    {
        QFETCH(QString, parser);
        const auto made = parserNamed().at(parser)();
        const auto first = colourTopDown(*made, documentWithBlocks(QStringLiteral("First")));
        QStringList other = documentWithBlocks(QStringLiteral("Second"));
        other.replace(2, QStringLiteral("\\code{asm}"));
        other.replace(12, QStringLiteral("\\code{js}"));
        const auto second = colourTopDown(*made, other);
        QVERIFY(first[5].carried.size() > 0);
        QVERIFY(first[5].rendered.contains(QStringLiteral("«2»")));
        // The counter is signed, as it has to reach -1 for the loop to end.
        for (int i = int(first.size()) - 1; i >= 0; --i) {
            const DocumentLine &line = first[std::size_t(i)];
            const DocumentLine &between = second[std::size_t(i)];
            // The line of the other document comes first and can leave the shared parser set up
            // for another language. The line after it must then get its own language back from its
            // start values alone.
            QCOMPARE(colour(*made, between.text, between.state, between.carried).rendered, between.rendered);
            QCOMPARE(colour(*made, line.text, line.state, line.carried).rendered, line.rendered);
        }
    }

    // Colouring the line of an assembly or BASIC code command again and
    // again makes no new word lists and keeps the heap where it was.
    void noGrowthOnRepaint()
    {
        CodeEditDocGenParser document;
        const QString lines[] = {QStringLiteral("\\code{asm}"), QStringLiteral("\\code{basic}")};
        // A first round before measuring builds the default word lists and whatever else is kept
        // after first use. Without it that one-time memory would count as growth.
        for (const QString &line : lines)
            colour(document, line);
        // The bytes in use on the heap as glibc counts them, so this test depends on that C
        // library.
        const std::size_t heap = mallinfo2().uordblks;
        for (int i = 0; i < 10000; ++i)
            for (const QString &line : lines)
                colour(document, line);
        // Both counters run for the whole program and not for this test, so they also cover the
        // parsers that earlier tests made with default lists. The round above makes them 1 even
        // when this test runs alone.
        QCOMPARE(CodeEditAssemblyParser::defaultRegisterListsMade(), 1);
        QCOMPARE(CodeEditVolbrixParser::defaultKeywordListsMade(), 1);
        const std::size_t after = mallinfo2().uordblks;
        // The allowance is 262144 bytes for 20000 colourings, about 13 bytes each. A leak of even
        // 14 bytes per command would come to 280000 and fail, while small unrelated changes in the
        // heap pass.
        QVERIFY2(after < heap + 256 * 1024, qPrintable(QStringLiteral("%1 -> %2 bytes").arg(heap).arg(after)));
    }

    // Real XML (fontconfig's and shared-mime-info's files, each accepted by
    // xmllint first) coloured with comment folding: every file ends in
    // text with level folds and nesting; pygments' comments are comments
    // here and its attribute values strings between string delimiters.
    void xmlFilesAgainstPygments()
    {
        const QString xmllint = testrequire::requireProgram(QStringLiteral("xmllint"), QStringLiteral("libxml2-utils"));
        const QString python = pygmentsoracle::pythonWithPygments();
        if (xmllint.isEmpty() || python.isEmpty())
            return;
        QStringList paths;
        // The template arguments of each pair are deduced as plain character pointers, so both
        // pairs have the same type although the literals differ in length. The loop needs that to
        // run over the braced list.
        for (const auto &[folder, filter] : {std::pair{"/etc/fonts/conf.d", "*.conf"},
                                             std::pair{"/usr/share/mime/packages", "*.xml"}}) {
            const QDir directory(QString::fromLatin1(folder));
            for (const QString &name : directory.entryList({QString::fromLatin1(filter)}, QDir::Files, QDir::Name))
                paths << directory.filePath(name);
        }
        // A minimum is asked for because a loop over no files would pass without testing anything.
        // The one large file of shared-mime-info is asked for by name.
        if (!testrequire::require(paths.size() > 10 && !paths.filter(QStringLiteral("/freedesktop.org.xml")).isEmpty(),
                                  QStringLiteral("fontconfig's or shared-mime-info's XML files are missing (Debian "
                                                 "packages fontconfig and shared-mime-info, in tools/packages.txt)")))
            return;
        // A badly formed file could end with open tags and would then fail the checks on state and
        // nesting for no fault of the parser, so each file is checked before it is coloured.
        for (const QString &path : paths) {
            QProcess check;
            check.start(xmllint, {QStringLiteral("--noout"), path});
            QVERIFY(check.waitForFinished(60000));
            QVERIFY2(check.exitCode() == 0, qPrintable(path + QStringLiteral(" is not well-formed")));
        }
        bool lexed = false;
        const QJsonArray files = pygmentsoracle::spansOf(python, QStringLiteral("xml"), paths, lexed);
        QVERIFY2(lexed, "pygments failed");
        // An answer with fewer files than asked for would leave some of them uncompared.
        QCOMPARE(files.size(), paths.size());
        QStringList mismatches;
        CodeEditXMLParser parser;
        for (const QJsonValue &value : files) {
            const QJsonObject file = value.toObject();
            const QString path = file.value(QLatin1String("path")).toString();
            // With comment folding on, a comment that spans lines adds one fold where it opens and
            // takes one away where it closes, so the sum for a whole file must still be 0.
            const auto coloured =
                pygmentsoracle::colourFile(parser, path, CodeEditFoldCounts::FoldComments, mismatches);
            // The sums alone are not enough. An end tag followed by a start tag adds up to 0 as
            // well, but the running fold count falls to -1 on the way, and the lowest fold shows
            // that.
            if (coloured.endState != 0 || coloured.foldSum != 0 || coloured.braceSum != 0 || coloured.lowestFold < 0)
                mismatches << QStringLiteral("%1: ends in state %2, folds %3, nesting %4, lowest fold %5")
                                  .arg(path)
                                  .arg(coloured.endState)
                                  .arg(coloured.foldSum)
                                  .arg(coloured.braceSum)
                                  .arg(coloured.lowestFold);
            // The end column is one past the span. In <a b="v"> the value with its quotes runs
            // from 5 to 8, so columns 5 and 7 must have the delimiter style 30 and column 6 the
            // value style 29. Links in style 73 are accepted in comments and in values.
            const auto check = [](bool comment, const QString &, int column, int start, int end, int style) {
                if (comment)
                    return style == 2 || style == 73;
                if (column == start || column == end - 1)
                    return style == 30;
                return style == 29 || style == 73;
            };
            pygmentsoracle::compareSpans(coloured, path, file.value(QLatin1String("spans")).toArray(), check, {},
                                         mismatches);
        }
        // Mismatches from all the files are gathered before failing, so one run shows the whole
        // picture. The message gives the full number but lists at most 200 of them.
        QVERIFY2(mismatches.isEmpty(), qPrintable(QStringLiteral("%1 mismatches:\n").arg(mismatches.size())
                                                  + mismatches.mid(0, 200).join(QLatin1Char('\n'))));
    }

    // Fixtures written for this test: pygments' comments and strings are
    // comments and strings for the JavaScript and Java parsers too. The
    // JavaScript one is real JavaScript (node accepts it).
    void sourcesAgainstPygments_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("lexer");
        QTest::newRow("javascript") << "fixture.js" << "javascript";
        QTest::newRow("java") << "Fixture.java" << "java";
    }

    void sourcesAgainstPygments()
    {
        QFETCH(QString, file);
        QFETCH(QString, lexer);
        const QString path = QStringLiteral(TESSARY_TEST_DATA "/") + file;
        // Only the JavaScript fixture is put before another program. The Java one goes straight to
        // the comparison.
        if (lexer == QLatin1String("javascript")) {
            const QString node = testrequire::requireProgram(QStringLiteral("node"), QStringLiteral("nodejs"));
            if (node.isEmpty())
                return;
            QProcess check;
            // With this option node checks the syntax and does not run the script.
            check.start(node, {QStringLiteral("--check"), path});
            QVERIFY(check.waitForFinished(60000));
            QVERIFY2(check.exitCode() == 0, check.readAllStandardError().constData());
        }
        const QString python = pygmentsoracle::pythonWithPygments();
        if (python.isEmpty())
            return;
        bool lexed = false;
        const QJsonArray files = pygmentsoracle::spansOf(python, lexer, {path}, lexed);
        QVERIFY2(lexed && files.size() == 1, "pygments failed");
        const QJsonArray spans = files.at(0).toObject().value(QLatin1String("spans")).toArray();
        // Guards against an empty or almost empty answer, with which the comparison would pass
        // having compared next to nothing.
        QVERIFY(spans.size() > 10);
        QStringList mismatches;
        // The lexer is called "javascript" but the map's key is "js", so the name is translated
        // before the lookup.
        const auto made = parserNamed().at(lexer == QLatin1String("java") ? QStringLiteral("java") : QStringLiteral("js"))();
        const auto coloured = pygmentsoracle::colourFile(*made, path, 0, mismatches);
        // State 0 and a brace sum of 0 mean that no comment, string or block is left open at the
        // end. The fold sum is not examined here.
        QCOMPARE(coloured.endState, 0);
        QCOMPARE(coloured.braceSum, 0);
        pygmentsoracle::compareSpans(coloured, path, spans, pygmentsoracle::commentOrStringStyle, {}, mismatches);
        QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.join(QLatin1Char('\n'))));
    }

    // The assembly fixture is real assembly (arm-none-eabi-as assembles it);
    // its lines coloured top-down.
    void assemblyFixture()
    {
        const QString as = testrequire::requireProgram(QStringLiteral("arm-none-eabi-as"),
                                                       QStringLiteral("binutils-arm-none-eabi"));
        if (as.isEmpty())
            return;
        const QString path = QStringLiteral(TESSARY_TEST_DATA "/fixture.s");
        // The object file goes into a directory that is removed when the test ends, so nothing is
        // written next to the fixture.
        QTemporaryDir scratch;
        QProcess assemble;
        assemble.start(as, {QStringLiteral("-o"), scratch.filePath(QStringLiteral("fixture.o")), path});
        QVERIFY(assemble.waitForFinished(60000));
        QVERIFY2(assemble.exitCode() == 0, assemble.readAllStandardError().constData());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        // Splitting at line feeds gives an empty last entry for a file that ends in one, and this
        // drops it. The fixture has to end with a line feed, or its last real line would be lost
        // and the 13 expected rows would not match.
        lines.removeLast();
        CodeEditAssemblyParser parser;
        QStringList rendered;
        for (const DocumentLine &line : colourTopDown(parser, lines))
            rendered << line.rendered;
        // The rows show the rule of the first blanks on real code. In the indented ldr line r2
        // follows them and takes style 3 although it is a register, while after the label in the
        // loop line adds takes it and r0 is coloured as a register. In the last line the semicolon
        // is in a string and starts no comment.
        const QStringList expected = {
            "«2»/* A fixture for the assembly parser: assembled",
            "   «2»by arm-none-eabi-as before its rows are checked. */",
            "        .syntax «3»unified",
            "        .thumb",
            "        .text",
            "        .global «3»start",
            "start«7»:  «3»mov «8»r0«7», «8»r1          «2»@ copy a register",
            "        ldr «3»r2«7», [«8»r3«7»]",
            "loop«7»:   «3»adds «8»r0«7», «8»r0«7», #«1»1",
            "        cmp «3»r0«7», «1»$10",
            "        bne «3»loop",
            "        .word «1»0x1234",
            "        .ascii «1»\"a;b\""};
        QCOMPARE(rendered, expected);
    }
};

// Runs the tests with a QCoreApplication and without a GUI, so they need no display. The generated
// moc code is included below because the test class is declared in this source file and not in a
// header.
QTEST_GUILESS_MAIN(ParsersMarkupTest)
#include "tst_parsersmarkup.moc"
