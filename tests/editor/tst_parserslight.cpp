// The light parsers: device trees, VHDL, Markdown, YAML, Forth and
// disassembly listings, line by line and on real files.

#include "editor/parsers/codeeditdtsparser.h"
#include "editor/parsers/codeeditforthparser.h"
#include "editor/parsers/codeeditmarkdownparser.h"
#include "editor/parsers/codeeditparserregistrations.h"
#include "editor/parsers/codeeditvhdlparser.h"
#include "editor/parsers/codeedityamlparser.h"
#include "editor/parsers/disassemblycodeeditparser.h"
#include "parserrows.h"
#include "tests/symbolic/elfdwarfdebuggerfixture.h"
#include "tests/testrequire.h"

#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

using parserrows::add;

namespace {

// The keys are the language names that open each row in lines_data. The map holds factories, not
// parsers, and is built on the first call rather than at program start.
const std::map<QString, parserrows::Factory> &factories()
{
    static const std::map<QString, parserrows::Factory> all = {
        {"dts", [] { return std::make_unique<CodeEditDTSParser>(); }},
        {"vhdl", [] { return std::make_unique<CodeEditVHDLParser>(); }},
        {"markdown", [] { return std::make_unique<CodeEditMarkdownParser>(); }},
        {"yaml", [] { return std::make_unique<CodeEditYAMLParser>(); }},
        {"forth", [] { return std::make_unique<CodeEditForthParser>(); }},
        {"disassembly", [] { return std::make_unique<DisassemblyCodeEditParser>(); }},
    };
    return all;
}

// The window side of a listing with labels and interleaved source lines
// read from the program's one source file.
class ListingOwner : public StudioWindowDebuggerHelperFunctions
{
public:
    bool disassemblyShowLabels() override { return true; }
    bool disassemblyShowSource() override { return true; }
    QString sourceLineText(const Path &, int line) override
    {
        const QStringList lines = QString::fromLatin1(debuggerfixture::source()).split(QLatin1Char('\n'));
        return line >= 1 && line <= lines.size() ? lines.at(line - 1) : QString();
    }
};

// The fixture debugger with instruction texts that begin with their
// address field, as a disassembler's do, and a call target on every fourth
// instruction: the program's first function, so that references appear.
class ListingDebugger : public debuggerfixture::FixtureDebugger
{
public:
    using FixtureDebugger::FixtureDebugger;
    // Stays 0 until realDisassembly has found the first labelled address. It must be set before
    // the listing is made, since disassembleInstruction hands it out as it stands.
    quint64 callTarget = 0;
    QString disassembleInstruction(quint64 address, int &length, bool &hasTarget, quint64 &target) override
    {
        // The fixed length of two is what makes the test below hit every fourth instruction: of
        // 0x08000000, 02, 04 and 06 only the first is a multiple of eight.
        length = 2;
        hasTarget = address % 8 == 0;
        // The target is written for every instruction, and hasTarget alone says whether it counts.
        target = callTarget;
        // The address is padded to eight hex digits, so 0x08000008 gives "08000008  bl".
        return QStringLiteral("%1  %2").arg(address, 8, 16, QLatin1Char('0')).arg(hasTarget ? "bl" : "mov r0, r1");
    }
};

// The markers of a styled line in order.
QList<int> markersOf(const std::vector<ushort> &units)
{
    // A marker takes two units, Marker itself and then the style. The inner ++i steps over the
    // style so that it is never read as a Marker, and the bound i + 1 keeps a Marker in last place
    // from reading past the end.
    QList<int> markers;
    for (std::size_t i = 0; i + 1 < units.size(); ++i)
        if (units[i] == CodeEditStyledText::Marker)
            markers << units[++i];
    return markers;
}

// Finds a parser by its registered name, which must match exactly, ampersand included: "&VHDL"
// rather than "VHDL". An unknown name gives null, which the caller has to check.
std::unique_ptr<CodeEditParser> registeredParser(const char *language)
{
    for (const CodeEditParserRegistration &row : codeEditParserRegistrations())
        if (row.languageName == QLatin1String(language))
            return row.factory();
    return nullptr;
}

} // namespace

// QTest runs the private slots as tests and pairs a slot with the one of the same name ending in
// _data, which supplies its rows. The static helpers are kept out of the slots section so that
// they are not run as tests.
class ParsersLightTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lines_data();
    void lines() { parserrows::check(factories()); }
    void wordLists();
    void forthConstructors();
    void forthFlagsDoNotCarry();
    void registered();
    void realDeviceTree();
    void againstPygments_data();
    void againstPygments();
    void forthFixtureLoadsInGforth();
    void realDisassembly();

private:
    static bool havePygments();
    static QJsonObject lexerSpans(const QString &lexer, const QString &path);
};

namespace {

// The macro must expand to a string literal, because it is joined with "/light/" at compile time.
const QString lightData = QStringLiteral(TESSARY_TEST_DATA "/light/");

// The characters of each line in a comment style, as [begin, end) runs.
QStringList commentRuns(const parserrows::ColouredFile &coloured, int style, const QList<int> &skippedLines)
{
    // Adds one "line:column" entry for each character, both counted from 1. Style 2 on the first
    // three characters of the fifth line gives 5:1, 5:2 and 5:3, the same form againstPygments
    // builds from the lexer's spans.
    QStringList runs;
    for (std::size_t line = 0; line < coloured.styles.size(); ++line) {
        // The skipped lines are numbered from 1, while the index runs from 0.
        if (skippedLines.contains(int(line) + 1))
            continue;
        const auto &styles = coloured.styles[line];
        for (std::size_t column = 0; column < styles.size(); ++column)
            if (styles[column] == style)
                runs << QStringLiteral("%1:%2").arg(line + 1).arg(column + 1);
    }
    return runs;
}

} // namespace

void ParsersLightTest::lines_data()
{
    // QTest needs the columns before the first row. A row holds its name, the language key, the
    // text and the expected rendering, in which «n» marks a switch to style n. The numbers that
    // may follow are the state on entering the line and the state expected on leaving it.
    parserrows::addColumns();
    // Device trees.
    add("dts directive", {"dts", "/delete-node/ x;", "«3»/delete-node/ «0»x;"});
    add("dts label and node", {"dts", "uart0: serial@4000 {", "«4»uart0: «16»serial@4000 «0»{"});
    add("dts cells", {"dts", "reg = <0x4000 0x100>;", "reg = «1»<0x4000 0x100>«0»;"});
    // The blank after a reference still has the reference's style. Cell style 1 returns with the
    // next token, not with the blank.
    add("dts reference in cells", {"dts", "interrupts = <&intc 5 IRQ_LOW>;",
                                   "interrupts = «1»<«6»&intc «1»5 IRQ_LOW>«0»;"});
    // Leading blanks stay unmarked and do not stop the line from being a preprocessor line. In the
    // next row a blank after the hash does.
    add("dts include", {"dts", "  #include <gpio.h>", "  «6»#include <gpio.h>"});
    add("dts hash blank is no directive", {"dts", "# include x", "# include x"});
    add("dts no preprocessor line in a comment", {"dts", "#include x */ y", "«2»#include x */ «0»y", 1, 0});
    add("dts comment opens", {"dts", "/* a", "«2»/* a", 0, 1});
    add("dts comment closes", {"dts", "b */ c", "«2»b */ «0»c", 1, 0});
    add("dts line comment", {"dts", "x; // y", "x; «2»// y"});
    add("dts lone slash", {"dts", "a / b", "a / b"});
    // Two slashes on a line enclose a directive even with blanks between them, so "/ 2 /" takes
    // style 3. The single slash in "a / b" has no partner and stays plain.
    add("dts division as directive", {"dts", "x = 1 / 2 / 3", "x = «1»1 «3»/ 2 / «1»3"});
    add("dts short directive", {"dts", "/a/", "«3»/a/"});
    add("dts slash needs two characters", {"dts", "x //", "x «2»//"});
    add("dts hyphenated property", {"dts", "gpio-controller;", "gpio-controller;"});
    // A backslash at the end of the line keeps the string open. The state handed on is the
    // character code of the quote, which tells the next line what closes it.
    add("dts string continued", {"dts", "s = \"abc\\", "s = «1»\"abc\\", 0, '"'});
    // On entering with an open string, a quote in the first column does not close it. The string
    // runs on to the second quote, and the state is 0 again.
    add("dts continued string takes its first quote", {"dts", "\"a\" b", "«1»\"a\" «0»b", '"', 0});
    add("dts number", {"dts", "12abc", "«1»12abc"});
    add("dts lone ampersand", {"dts", "&", "«6»&"});
    // The letter decides where a reference ends: U+00E4 stops it, while the Cyrillic U+0430 in the
    // next row is taken as part of the name.
    add("dts reference stops at a-umlaut", {"dts", "&u\u00e4rt", "«6»&u«0»\u00e4rt"});
    add("dts reference takes cyrillic a", {"dts", "&u\u0430rt", "«6»&u\u0430rt"});
    add("dts wide node name", {"dts", "caf\u00e9 {", "«16»caf\u00e9 «0»{"});
    // Being inside angle brackets is not part of the state. Without "<" on the same line the 5 is
    // styled as a plain number and ">" stays unstyled.
    add("dts angle flag does not carry", {"dts", "5>;", "«1»5«0»>;"});
    // VHDL.
    add("vhdl signal", {"vhdl", "signal clk : std_logic;", "«3»signal «0»clk «7»: «0»std_logic«7»;"});
    // Keywords are matched by case, and the list in wordLists is lower case, so "SIGNAL" gets no
    // marker.
    add("vhdl upper case", {"vhdl", "SIGNAL", "SIGNAL"});
    // A tick directly after a word is an operator, style 7. After an operator and a blank, as in
    // the next row, it opens a character literal.
    add("vhdl attribute tick", {"vhdl", "clk'event", "clk«7»'«0»event"});
    add("vhdl character literal", {"vhdl", "x <= '1';", "x «7»<= «1»'1'«7»;"});
    // A keyword counts as a word here too, even with a blank before the tick. The tick is
    // therefore an operator, and style 1 starts only at the digit.
    add("vhdl tick after keyword", {"vhdl", "when '1' =>", "«3»when «7»'«1»1' =>"});
    // A character from U+0100 up leaves the memory of the preceding word in place, so the tick is
    // still an attribute tick. U+00E9 in the next row clears it, and the tick opens a literal.
    add("vhdl flag over wide character", {"vhdl", "clk\u0100'event", "clk\u0100«7»'«0»event"});
    add("vhdl latin-1 clears flag", {"vhdl", "clk\u00e9'a'", "clk\u00e9«1»'a'"});
    add("vhdl comment", {"vhdl", "a -- note", "a «2»-- note"});
    add("vhdl minus", {"vhdl", "a - b", "a «7»- «0»b"});
    add("vhdl string continued", {"vhdl", "\"ab\\", "«1»\"ab\\", 0, '"'});
    add("vhdl string goes on", {"vhdl", "c\" x", "«1»c\" «0»x", '"', 0});
    // An empty line must pass an open string on. Otherwise the line after it would be coloured as
    // code.
    add("vhdl empty line keeps state", {"vhdl", "", "", '"', '"'});
    add("vhdl based literal", {"vhdl", "16#FF#", "«1»16«7»#«0»FF«7»#"});
    add("vhdl bit string", {"vhdl", "x\"0F\"", "x«1»\"0F\""});
    // Markdown.
    add("md empty", {"markdown", "", "«2»"});
    add("md heading", {"markdown", "# Title", "«4»#«3» Title"});
    // A heading is settled by its first characters, and the stars in the rest of the line get no
    // markers of their own.
    add("md heading without emphasis", {"markdown", "## A *b*", "«4»##«3» A *b*"});
    // The character after a leading star decides: a blank makes it a bullet, any other character,
    // as in the next row, starts italic text.
    add("md bullet", {"markdown", "* item", "«3»* «2»item"});
    add("md star word", {"markdown", "*item", "«2»«4»*«+i»item"});
    add("md italic", {"markdown", "a *b* c", "«2»a «4»*«+i»b* c"});
    add("md bold", {"markdown", "**bold**", "«2»«4»**«+b»bold«4»*«+i»*"});
    // Bold needs text right after the pair. Here the first star is followed by another star and so
    // starts italic, while the second is followed by a blank and is plain text.
    add("md two stars before space", {"markdown", "** x", "«2»«4»*«+i»* x"});
    add("md single star", {"markdown", "*", "«2»*"});
    add("md indented hash is body", {"markdown", "  # x", "«2»  # x"});
    // The state is passed through as it came. The 7 has no meaning to this parser, which is why it
    // shows that nothing resets it.
    add("md keeps no state", {"markdown", "x", "«2»x", 7, 7});
    // YAML.
    add("yaml number", {"yaml", "port: 8080", "port: «1»8080"});
    add("yaml comment", {"yaml", "name: value # note", "name: value «6»# note"});
    add("yaml hash in value", {"yaml", "url: a#b", "url: a«6»#b"});
    add("yaml string item", {"yaml", "- \"text\"", "- «1»\"text\""});
    // A digit inside a word belongs to the word, but the dot ends it, so only the 2 is a number.
    add("yaml word then number", {"yaml", "a1.2", "a1.«1»2"});
    add("yaml key word", {"yaml", "my-key_2: x", "my-key_2: x"});
    add("yaml doubled single quote", {"yaml", "'a''b' x", "«1»'a''b' «0»x"});
    add("yaml backslash in single quotes", {"yaml", "'a\\'b'", "«1»'a\\'b'"});
    add("yaml string continued", {"yaml", "k: \"ab\\", "k: «1»\"ab\\", 0, '"'});
    add("yaml string goes on", {"yaml", "  cd\" x", "  «1»cd\" «0»x", '"', 0});
    // A line whose first visible character is a hash is a comment even while a string is open, and
    // the string is dropped: the state goes from the quote to 0.
    add("yaml comment on continuation", {"yaml", "  #x", "  «6»#x", '"', 0});
    add("yaml unclosed string", {"yaml", "\"ab", "«1»\"ab"});
    add("yaml blank line keeps state", {"yaml", "  ", "  ", '\'', '\''});
    // Forth.
    add("forth definition", {"forth", ": square dup * ;", "«0»: «3»square«0» «0»dup «0»* «0»;"});
    add("forth keyword case", {"forth", "IF if", "«6»IF«0» «0»if"});
    add("forth string word", {"forth", ".\" Hello\" cr", "«0».\"«1» Hello\"«0» «0»cr"});
    add("forth line comment", {"forth", "\\ note", "«2»\\ note"});
    // The backslash starts a comment only as a word of its own. The same holds for the
    // parenthesis, so "(x)" is an ordinary word.
    add("forth backslash word", {"forth", "\\x (x)", "«0»\\x «0»(x)"});
    add("forth paren comment", {"forth", "( n -- n ) dup", "«2»( n -- n )«0» «0»dup"});
    // A brace comment may span lines and sets state 1, which the next row enters with.
    add("forth brace comment opens", {"forth", "{ a b", "«2»{ a b", 0, 1});
    add("forth brace comment closes", {"forth", "c -- } dup", "«2»c -- }«0» «0»dup", 1, 0});
    // The tick takes the next word as it is, so the parenthesis after it does not open a comment.
    add("forth tick then paren", {"forth", "' ( x", "«0»' «0»( «0»x"});
    add("forth create", {"forth", "CREATE buffer 10 ALLOT", "«0»CREATE «3»buffer«0» «0»10 «0»ALLOT"});
    add("forth variable at line end", {"forth", "VARIABLE", "«0»VARIABLE"});
    add("forth unclosed string word", {"forth", "S\" abc", "«0»S\"«1» abc«0»"});
    add("forth quoted text", {"forth", "\"a b\" c", "«1»\"a b\"«0» «0»c"});
    add("forth visible marks are no blanks", {"forth", "\u00bbx", "«0»\u00bbx"});
    // The wide character is kept as the last one of the word it ends, and "b" starts a new word.
    add("forth wide character ends a word", {"forth", "a\u0100b", "«0»a\u0100«0»b"});
    add("forth empty line keeps state", {"forth", "", "", 1, 1});
    // Disassembly listings.
    add("disassembly instruction", {"disassembly", "    0800012A  BL <foo+0x4>",
                                    "«4»    0800012A«0»  BL «3»<foo«1»+0x4«3»>«0»"});
    // Without an offset the reference has two markers of style 3 and none of style 1.
    // realDisassembly expects the same sequence, 4, 0, 3, 3, 0, on the real listing.
    add("disassembly reference", {"disassembly", "    0 <foo>", "«4»    0«0» «3»<foo«3»>«0»"});
    // A ">" returns to style 0 even where no reference is open. A plus sign, in the next row,
    // changes style only inside a reference.
    add("disassembly operand greater", {"disassembly", "    0 a>b", "«4»    0«0» a>«0»b"});
    add("disassembly plus outside reference", {"disassembly", "    0 a+b", "«4»    0«0» a+b"});
    // An instruction line needs four leading blanks. With three the line counts as source text.
    add("disassembly three blanks", {"disassembly", "   x", "«2»   x"});
    // Every hyphen is replaced by an em dash, those inside the file name too. The length of the
    // line stays the same.
    add("disassembly separator", {"disassembly", "--- a-b.c -- 12 --",
                                  "«5»\u2014\u2014\u2014 a\u2014b.c \u2014\u2014 12 \u2014\u2014"});
    add("disassembly label", {"disassembly", "<main>", "«3»<main>"});
    add("disassembly source", {"disassembly", "x = y + 1;", "«2»x = y + 1;"});
    add("disassembly empty", {"disassembly", "", "«2»"});
    // Both kinds of state, the number and the text, come out as they went in.
    add("disassembly keeps no state", {"disassembly", "<a>", "«3»<a>", 5, 5, "q", "q"});
}

void ParsersLightTest::wordLists()
{
    // QCOMPARE on string lists also compares the order, so a word added to the parser has to be
    // put in the same place here.
    const QStringList vhdl = {
        "abs",       "access",   "after",    "alias",  "all",           "and",      "architecture", "array",
        "assert",    "attribute", "begin",   "block",  "body",          "buffer",   "bus",          "case",
        "component", "configuration", "constant", "disconnect", "downto", "else",   "elsif",        "end",
        "entity",    "exit",     "file",     "for",    "function",      "generate", "generic",      "group",
        "guarded",   "if",       "impure",   "in",     "inertial",      "inout",    "is",           "label",
        "library",   "linkage",  "literal",  "loop",   "map",           "mod",      "nand",         "new",
        "next",      "nor",      "null",     "of",     "on",            "open",     "or",           "others",
        "out",       "package",  "port",     "postponed", "procedure",  "process",  "pure",         "range",
        "record",    "register", "reject",   "rem",    "report",        "return",   "rol",          "ror",
        "select",    "severity", "signal",   "sla",    "sll",           "sra",      "srl",          "subtype",
        "then",      "to",       "transport", "type",  "unaffected",    "units",    "until",        "use",
        "variable",  "wait",     "when",     "while",  "with",          "xnor",     "xor"};
    QCOMPARE(CodeEditVHDLParser().keywords, vhdl);
    const CodeEditForthParser forth;
    QCOMPARE(forth.keywords, (QStringList{"IF", "THEN", "ELSE", "BEGIN", "UNTIL", "WHILE", "REPEAT", "AGAIN", "AHEAD",
                                          "DO", "?DO", "LOOP", "+LOOP", "CASE", "OF", "ENDOF", "ENDCASE"}));
    // Every defining word is also a parsing word, since it takes the next word unread. The other
    // four, such as "'" and "[CHAR]", take it without making it a name, so it gets style 0 instead
    // of 3.
    QCOMPARE(forth.parsingWords, (QStringList{"[CHAR]", "[POSTPONE]", ":", "'", "[']", "CONSTANT", "2CONSTANT",
                                              "CODE", "CREATE", "VARIABLE", "2VARIABLE"}));
    QCOMPARE(forth.definingWords,
             (QStringList{":", "CONSTANT", "2CONSTANT", "CODE", "CREATE", "VARIABLE", "2VARIABLE"}));
    QVERIFY(forth.secondaryKeywords.isEmpty() && forth.directiveWords.isEmpty());
    // The C++ escapes leave four characters: a backslash before the colon and one before the
    // semicolon.
    QCOMPARE(forth.delimiters(), QStringLiteral("\\:\\;"));
}

void ParsersLightTest::forthConstructors()
{
    // Passing a keyword list replaces the default one, and the parsing and defining words are then
    // empty rather than the defaults.
    CodeEditForthParser one(QStringList{"dup"});
    QCOMPARE(one.keywords, QStringList{"dup"});
    QVERIFY(one.parsingWords.isEmpty() && one.definingWords.isEmpty());
    // Without defining words ':' introduces no name.
    QCOMPARE(parsertest::colour(one, ": dup x").rendered, QStringLiteral("«0»: «6»dup«0» «0»x"));
    // The second list becomes the directive words, which take style 6 just as the keywords do.
    CodeEditForthParser two(QStringList{"a"}, QStringList{"b"});
    QCOMPARE(two.keywords, QStringList{"a"});
    QCOMPARE(two.directiveWords, QStringList{"b"});
    QCOMPARE(parsertest::colour(two, "a b c").rendered, QStringLiteral("«6»a«0» «6»b«0» «0»c"));
}

// A defining word at the end of a line names nothing on the next one.
void ParsersLightTest::forthFlagsDoNotCarry()
{
    CodeEditForthParser parser;
    // A flag carried over would show in both checks: "x" would get the name style 3, and "(" would
    // be an ordinary word instead of opening a comment. The last line has five characters, hence
    // five times style 2.
    const auto file = parserrows::colourLines(parser, {"VARIABLE", "x", "' ", "( y )"});
    QCOMPARE(file.styles[1], std::vector<int>{0});
    QCOMPARE(file.styles[3], std::vector<int>(5, 2));
}

void ParsersLightTest::registered()
{
    // The keys are the registered names with their ampersands, and each value tests the class of
    // the parser that the name must produce.
    const std::map<QString, std::function<bool(CodeEditParser *)>> expected = {
        {"Device Tree", parserrows::isA<CodeEditDTSParser>},
        {"&VHDL", parserrows::isA<CodeEditVHDLParser>},
        {"Markdown", parserrows::isA<CodeEditMarkdownParser>},
        {"YAML", parserrows::isA<CodeEditYAMLParser>},
        {"&Forth", parserrows::isA<CodeEditForthParser>},
    };
    parserrows::checkRegistered(expected);
}

bool ParsersLightTest::havePygments()
{
    if (testrequire::requireProgram(QStringLiteral("python3"), QStringLiteral("python3")).isEmpty())
        return false;
    bool ok = false;
    parserrows::runPython({QStringLiteral("-c"), QStringLiteral("import pygments")}, ok);
    return testrequire::require(ok, QStringLiteral("pygments is missing (Debian package python3-pygments, in "
                                                   "tools/packages.txt)"));
}

QJsonObject ParsersLightTest::lexerSpans(const QString &lexer, const QString &path)
{
    bool ok = false;
    const QString json =
        parserrows::runPython({QStringLiteral(TESSARY_TEST_DATA "/scriptspans.py"), "lexer", lexer, path}, ok);
    // A failed run gives an empty object. It has no spans, so the callers' check for an empty list
    // fails instead of comparing nothing.
    if (!ok)
        return {};
    // Qt's JSON classes give empty values for missing keys and indexes, so output of another shape
    // also ends as an empty object.
    return QJsonDocument::fromJson(json.toUtf8()).object().value(QLatin1String("files")).toArray().at(0).toObject();
}

// The board fixture is first compiled by dtc (its include resolved by the
// C preprocessor), so it is a real source; then pygments' comments must be
// in style 2 and its strings in style 1.
void ParsersLightTest::realDeviceTree()
{
    const QString dtc = testrequire::requireProgram(QStringLiteral("dtc"), QStringLiteral("device-tree-compiler"));
    const QString cpp = testrequire::requireProgram(QStringLiteral("cpp"), QStringLiteral("cpp"));
    if (dtc.isEmpty() || cpp.isEmpty() || !havePygments())
        return;
    const QString path = lightData + QStringLiteral("board.dts");
    QProcess preprocessor;
    QProcess compiler;
    // The pipe has to be set up before either process starts. dtc then reads the preprocessed text
    // from its standard input, the "-" at the end of its arguments.
    preprocessor.setStandardOutputProcess(&compiler);
    compiler.setStandardOutputFile(QProcess::nullDevice());
    // -P leaves out the line markers, -undef the predefined macros that could rewrite names in the
    // source, and -nostdinc limits includes to the directories given here.
    preprocessor.start(cpp, {"-P", "-nostdinc", "-undef", "-x", "assembler-with-cpp", "-I", lightData, path});
    compiler.start(dtc, {"-q", "-I", "dts", "-O", "dtb", "-o", "/dev/null", "-"});
    QVERIFY(preprocessor.waitForFinished(60000) && compiler.waitForFinished(60000));
    QVERIFY2(preprocessor.exitCode() == 0, preprocessor.readAllStandardError().constData());
    QVERIFY2(compiler.exitCode() == 0, compiler.readAllStandardError().constData());

    const QJsonObject file = lexerSpans(QStringLiteral("devicetree"), path);
    // With no spans the comparison below would pass without having compared anything.
    QVERIFY(!file.value(QLatin1String("spans")).toArray().isEmpty());
    const QStringList lines = parserrows::fileLines(path);
    CodeEditDTSParser parser;
    const auto coloured = parserrows::colourLines(parser, lines);
    // State 0 at the end means that no comment or string was left open anywhere that would have
    // run on to the last line.
    QCOMPARE(coloured.endState, 0);
    QStringList mismatches;
    // Kind 0 is a comment, any other kind a string. The second function decides which lines are
    // passed over, here none.
    parserrows::compareSpans(
        file, coloured, lines, [](int kind, int style) { return style == (kind == 0 ? 2 : 1); },
        [](const QString &) { return false; }, mismatches);
    QVERIFY2(mismatches.isEmpty(), qPrintable(parserrows::mismatchReport(mismatches)));
    // The parser's own rows on the real source.
    QCOMPARE(parsertest::colour(parser, lines.at(21)).rendered,
             QStringLiteral("\t\t«4»intc: «16»interrupt-controller@10000 «0»{"));
    QCOMPARE(parsertest::colour(parser, lines.at(43)).rendered, QStringLiteral("«3»/delete-node/ «6»&spare«0»;"));
    QCOMPARE(parsertest::colour(parser, lines.at(2)).rendered,
             QStringLiteral("«6»#include \"fixture-board.h\""));
}

void ParsersLightTest::againstPygments_data()
{
    QTest::addColumn<QString>("lexer");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("commentStyle");
    // These line numbers count from 1. Both the span comparison and the character comparison in
    // againstPygments leave the listed lines out.
    QTest::addColumn<QList<int>>("differentLines");
    // VHDL: the tick after the word "else" is an attribute tick here, a
    // character literal for the lexer.
    QTest::newRow("vhdl") << "vhdl" << "fixture.vhd" << 2 << QList<int>{30};
    // YAML: a '#' inside an unquoted value starts a comment here.
    QTest::newRow("yaml") << "yaml" << "fixture.yaml" << 6 << QList<int>{10};
}

// Comments are the same spans both ways, strings are in style 1, except on
// the lines where the parsers' rules knowingly differ.
void ParsersLightTest::againstPygments()
{
    QFETCH(QString, lexer);
    QFETCH(QString, file);
    QFETCH(int, commentStyle);
    QFETCH(QList<int>, differentLines);
    if (!havePygments())
        return;
    const QString path = lightData + file;
    const QJsonObject spans = lexerSpans(lexer, path);
    QVERIFY(!spans.value(QLatin1String("spans")).toArray().isEmpty());
    const QStringList lines = parserrows::fileLines(path);
    // Any lexer other than "vhdl" gets the YAML parser, so a row for a third language needs a
    // change here as well.
    const std::unique_ptr<CodeEditParser> parser = registeredParser(lexer == QLatin1String("vhdl") ? "&VHDL" : "YAML");
    QVERIFY(parser);
    const auto coloured = parserrows::colourLines(*parser, lines);
    QStringList mismatches;
    // The comparison passes the text of a line, not its number, and indexOf finds the first line
    // with that text. A listed line therefore needs a text that does not occur earlier in the
    // file.
    const auto skip = [&](const QString &line) { return differentLines.contains(int(lines.indexOf(line)) + 1); };
    parserrows::compareSpans(
        spans, coloured, lines,
        [commentStyle](int kind, int style) { return style == (kind == 0 ? commentStyle : 1); }, skip, mismatches);
    QVERIFY2(mismatches.isEmpty(), qPrintable(parserrows::mismatchReport(mismatches)));
    // Every character in the comment style lies in a lexer comment.
    QStringList lexerComments;
    for (const QJsonValue &value : spans.value(QLatin1String("spans")).toArray()) {
        // A span is line, first column, end column and kind, counted from 0 with the end left out.
        // For example 4, 2, 5, 0 is a comment and gives 5:3, 5:4 and 5:5.
        const QJsonArray span = value.toArray();
        if (span.at(3).toInt() != 0 || differentLines.contains(span.at(0).toInt() + 1))
            continue;
        for (int column = span.at(1).toInt(); column < span.at(2).toInt(); ++column)
            lexerComments << QStringLiteral("%1:%2").arg(span.at(0).toInt() + 1).arg(column + 1);
    }
    QStringList ours = commentRuns(coloured, commentStyle, differentLines);
    // Sorting is by text, so "10:1" comes before "2:1". That does not matter as long as both lists
    // are sorted the same way.
    ours.sort();
    lexerComments.sort();
    QCOMPARE(ours, lexerComments);
}

// The Forth fixture is a real program: gforth loads it without an error.
void ParsersLightTest::forthFixtureLoadsInGforth()
{
    const QString gforth = testrequire::requireProgram(QStringLiteral("gforth"), QStringLiteral("gforth"));
    if (gforth.isEmpty())
        return;
    const QString path = lightData + QStringLiteral("fixture.fs");
    QProcess process;
    // Without "bye" gforth would go on to its prompt after loading the file instead of ending.
    process.start(gforth, {path, QStringLiteral("-e"), QStringLiteral("bye")});
    QVERIFY(process.waitForFinished(60000));
    const QByteArray output = process.readAllStandardOutput() + process.readAllStandardError();
    // The exit code alone is not enough: any message, even a warning, fails the test and is shown
    // as the reason.
    QVERIFY2(process.exitCode() == 0 && output.trimmed().isEmpty(), output.constData());
    const QStringList lines = parserrows::fileLines(path);
    CodeEditForthParser parser;
    const auto coloured = parserrows::colourLines(parser, lines);
    QCOMPARE(coloured.endState, 0);
    // Takes a line number counted from 1 and colours that line by itself, without the state of the
    // line before. It suits only lines that do not begin inside a comment.
    auto rendered = [&](int line) { return parsertest::colour(parser, lines.at(line - 1)).rendered; };
    QCOMPARE(rendered(1), QStringLiteral("«2»\\ Words of a fixture program."));
    QCOMPARE(rendered(2), QStringLiteral("«0»: «3»square«0» «2»( n -- n*n )«0» «0»dup «0»* «0»;"));
    QCOMPARE(rendered(4), QStringLiteral("«0»10 «0»CONSTANT «3»ten"));
    QCOMPARE(rendered(7), QStringLiteral("«0»: «3»report«0» «2»( -- )«0» «0».\"«1» total: \"«0» «0»total «0»@ «0». «0»cr «0»;"));
    QCOMPARE(rendered(8), QStringLiteral("«0»: «3»count-up«0» «2»( n -- )«0» «0»0 «6»?DO«0» «0»i «0»add-square «6»LOOP«0» «0»;"));
    QCOMPARE(rendered(10), QStringLiteral("«0»' «0»square «0»DROP"));
    QCOMPARE(rendered(12), QStringLiteral("«0»S\"«1» a string\"«0» «0»2DROP"));
}

// A Cortex-M program built here, listed by the ELF/DWARF debugger with
// labels and source: every line has one of the listing's four shapes and
// the markers of its kind.
void ParsersLightTest::realDisassembly()
{
    if (testrequire::requireProgram(QStringLiteral("arm-none-eabi-gcc"), QStringLiteral("gcc-arm-none-eabi")).isEmpty())
        return;
    QTemporaryDir directory;
    QString error;
    constexpr quint64 flash = 0x08000000;
    const QString program = debuggerfixture::buildProgram(directory.path(), QStringLiteral("gcc-dwarf4"), flash,
                                                          0x20000000, error);
    QVERIFY2(!program.isEmpty(), qPrintable(error));
    MacroTable macros;
    RecordingHost host(&macros);
    debuggerfixture::FixtureTarget target(&host);
    debuggerfixture::FixtureSettings settings;
    // The debugger is given pointers to the owner, settings, files and target. They are declared
    // before it and so are destroyed after it.
    ElfDwarfFiles files;
    ListingOwner owner;
    ListingDebugger debugger(&owner, &settings, &files, &target);
    debugger.useEvaluator();
    debugger.loadSymbols(Path(program), 0, 0);
    ElfDwarfFile *image = debugger.imageOfPath(program);
    QVERIFY(image);
    target.data.addProgram(*image->elfFile());
    QString firstFunction;
    // Steps by two, the instruction length ListingDebugger reports, and stops at the first address
    // with a label. This has to come before the listing is made, or the calls would point to
    // address 0.
    for (quint64 address = flash; address < flash + 0x100 && firstFunction.isEmpty(); address += 2)
        if (debugger.labelAt(address, firstFunction))
            debugger.callTarget = address;
    QVERIFY(!firstFunction.isEmpty());
    // The range of 0x80 bytes has room for 64 instructions of two bytes, and 16 of those addresses
    // are multiples of eight and so carry a call.
    debugger.setDisassemblyRange(flash, flash + 0x80);
    QStringList lines;
    QVERIFY(debugger.disassembly(lines));
    QVERIFY(!lines.isEmpty());

    DisassemblyCodeEditParser parser;
    int instructions = 0, labels = 0, separators = 0, sources = 0, references = 0;
    // The start of a line decides its kind: four blanks, "--- " or "<". Whatever is left is taken
    // as source, which is why that branch also checks that the line does not begin with a blank.
    for (const QString &line : lines) {
        const auto coloured = parsertest::colour(parser, line);
        const QList<int> markers = markersOf(coloured.units);
        const QString where = QLatin1Char('"') + line + QLatin1Char('"');
        if (line.startsWith(QLatin1String("    "))) {
            ++instructions;
            // The size is checked first, so that a line with fewer than two markers fails with its
            // text instead of being read out of range.
            QVERIFY2(markers.size() >= 2 && markers[0] == 4 && markers[1] == 0, qPrintable(where));
            // Cuts off the four blanks and keeps the text up to the next one: "    08000008  bl"
            // gives "08000008". Style 0 must begin right after it.
            const QString afterAddress = line.mid(4).section(QLatin1Char(' '), 0, 0);
            QVERIFY2(coloured.rendered.startsWith(QStringLiteral("«4»    ") + afterAddress + QStringLiteral("«0»")),
                     qPrintable(where));
            if (line.contains(QLatin1Char('<'))) {
                ++references;
                // An offset adds a marker of style 1 before the plus and one of style 3 before the
                // closing bracket. Looking for a plus in the whole line works because the
                // instruction texts of ListingDebugger contain none.
                const QList<int> expected = line.contains(QLatin1Char('+')) ? QList<int>{4, 0, 3, 1, 3, 0}
                                                                             : QList<int>{4, 0, 3, 3, 0};
                QVERIFY2(markers == expected, qPrintable(where));
            }
        } else if (line.startsWith(QLatin1String("--- "))) {
            ++separators;
            QVERIFY2(line.size() <= 60, qPrintable(where));
            QVERIFY2(markers == QList<int>{5}, qPrintable(where));
            // The listing's own line still has hyphens. After colouring they must all have become
            // em dashes.
            QVERIFY2(!parsertest::stripMarkers(coloured.units).contains(QLatin1Char('-')), qPrintable(where));
        } else if (line.startsWith(QLatin1Char('<'))) {
            ++labels;
            QVERIFY2(line.endsWith(QLatin1Char('>')) && markers == QList<int>{3}, qPrintable(where));
        } else {
            ++sources;
            QVERIFY2(!line.isEmpty() && !line.at(0).isSpace() && markers == QList<int>{2}, qPrintable(where));
        }
    }
    qInfo("listing: %d instructions (%d with references), %d labels, %d separators, %d source lines", instructions,
          references, labels, separators, sources);
    // The checks in the loop apply only to lines that occur. These counts make sure that each kind
    // did occur, so a listing without labels or references cannot pass.
    QVERIFY(instructions > 0);
    QVERIFY(labels > 0);
    QVERIFY(separators > 0);
    QVERIFY(sources > 0);
    QVERIFY(references > 0);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(ParsersLightTest)
#include "tst_parserslight.moc"
