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

#include <QTest>

using parserrows::add;

namespace {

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

} // namespace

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
};

void ParsersLightTest::lines_data()
{
    parserrows::addColumns();
    // Device trees.
    add("dts directive", {"dts", "/delete-node/ x;", "«3»/delete-node/ «0»x;"});
    add("dts label and node", {"dts", "uart0: serial@4000 {", "«4»uart0: «16»serial@4000 «0»{"});
    add("dts cells", {"dts", "reg = <0x4000 0x100>;", "reg = «1»<0x4000 0x100>«0»;"});
    add("dts reference in cells", {"dts", "interrupts = <&intc 5 IRQ_LOW>;",
                                   "interrupts = «1»<«6»&intc «1»5 IRQ_LOW>«0»;"});
    add("dts include", {"dts", "  #include <gpio.h>", "  «6»#include <gpio.h>"});
    add("dts hash blank is no directive", {"dts", "# include x", "# include x"});
    add("dts no preprocessor line in a comment", {"dts", "#include x */ y", "«2»#include x */ «0»y", 1, 0});
    add("dts comment opens", {"dts", "/* a", "«2»/* a", 0, 1});
    add("dts comment closes", {"dts", "b */ c", "«2»b */ «0»c", 1, 0});
    add("dts line comment", {"dts", "x; // y", "x; «2»// y"});
    add("dts lone slash", {"dts", "a / b", "a / b"});
    add("dts division as directive", {"dts", "x = 1 / 2 / 3", "x = «1»1 «3»/ 2 / «1»3"});
    add("dts short directive", {"dts", "/a/", "«3»/a/"});
    add("dts slash needs two characters", {"dts", "x //", "x «2»//"});
    add("dts hyphenated property", {"dts", "gpio-controller;", "gpio-controller;"});
    add("dts string continued", {"dts", "s = \"abc\\", "s = «1»\"abc\\", 0, '"'});
    add("dts continued string takes its first quote", {"dts", "\"a\" b", "«1»\"a\" «0»b", '"', 0});
    add("dts number", {"dts", "12abc", "«1»12abc"});
    add("dts lone ampersand", {"dts", "&", "«6»&"});
    add("dts reference stops at a-umlaut", {"dts", "&u\u00e4rt", "«6»&u«0»\u00e4rt"});
    add("dts reference takes cyrillic a", {"dts", "&u\u0430rt", "«6»&u\u0430rt"});
    add("dts wide node name", {"dts", "caf\u00e9 {", "«16»caf\u00e9 «0»{"});
    add("dts angle flag does not carry", {"dts", "5>;", "«1»5«0»>;"});
    // VHDL.
    add("vhdl signal", {"vhdl", "signal clk : std_logic;", "«3»signal «0»clk «7»: «0»std_logic«7»;"});
    add("vhdl upper case", {"vhdl", "SIGNAL", "SIGNAL"});
    add("vhdl attribute tick", {"vhdl", "clk'event", "clk«7»'«0»event"});
    add("vhdl character literal", {"vhdl", "x <= '1';", "x «7»<= «1»'1'«7»;"});
    add("vhdl tick after keyword", {"vhdl", "when '1' =>", "«3»when «7»'«1»1' =>"});
    add("vhdl flag over wide character", {"vhdl", "clk\u0100'event", "clk\u0100«7»'«0»event"});
    add("vhdl latin-1 clears flag", {"vhdl", "clk\u00e9'a'", "clk\u00e9«1»'a'"});
    add("vhdl comment", {"vhdl", "a -- note", "a «2»-- note"});
    add("vhdl minus", {"vhdl", "a - b", "a «7»- «0»b"});
    add("vhdl string continued", {"vhdl", "\"ab\\", "«1»\"ab\\", 0, '"'});
    add("vhdl string goes on", {"vhdl", "c\" x", "«1»c\" «0»x", '"', 0});
    add("vhdl empty line keeps state", {"vhdl", "", "", '"', '"'});
    add("vhdl based literal", {"vhdl", "16#FF#", "«1»16«7»#«0»FF«7»#"});
    add("vhdl bit string", {"vhdl", "x\"0F\"", "x«1»\"0F\""});
    // Markdown.
    add("md empty", {"markdown", "", "«2»"});
    add("md heading", {"markdown", "# Title", "«4»#«3» Title"});
    add("md heading without emphasis", {"markdown", "## A *b*", "«4»##«3» A *b*"});
    add("md bullet", {"markdown", "* item", "«3»* «2»item"});
    add("md star word", {"markdown", "*item", "«2»«4»*«+i»item"});
    add("md italic", {"markdown", "a *b* c", "«2»a «4»*«+i»b* c"});
    add("md bold", {"markdown", "**bold**", "«2»«4»**«+b»bold«4»*«+i»*"});
    add("md two stars before space", {"markdown", "** x", "«2»«4»*«+i»* x"});
    add("md single star", {"markdown", "*", "«2»*"});
    add("md indented hash is body", {"markdown", "  # x", "«2»  # x"});
    add("md keeps no state", {"markdown", "x", "«2»x", 7, 7});
    // YAML.
    add("yaml number", {"yaml", "port: 8080", "port: «1»8080"});
    add("yaml comment", {"yaml", "name: value # note", "name: value «6»# note"});
    add("yaml hash in value", {"yaml", "url: a#b", "url: a«6»#b"});
    add("yaml string item", {"yaml", "- \"text\"", "- «1»\"text\""});
    add("yaml word then number", {"yaml", "a1.2", "a1.«1»2"});
    add("yaml key word", {"yaml", "my-key_2: x", "my-key_2: x"});
    add("yaml doubled single quote", {"yaml", "'a''b' x", "«1»'a''b' «0»x"});
    add("yaml backslash in single quotes", {"yaml", "'a\\'b'", "«1»'a\\'b'"});
    add("yaml string continued", {"yaml", "k: \"ab\\", "k: «1»\"ab\\", 0, '"'});
    add("yaml string goes on", {"yaml", "  cd\" x", "  «1»cd\" «0»x", '"', 0});
    add("yaml comment on continuation", {"yaml", "  #x", "  «6»#x", '"', 0});
    add("yaml unclosed string", {"yaml", "\"ab", "«1»\"ab"});
    add("yaml blank line keeps state", {"yaml", "  ", "  ", '\'', '\''});
    // Forth.
    add("forth definition", {"forth", ": square dup * ;", "«0»: «3»square«0» «0»dup «0»* «0»;"});
    add("forth keyword case", {"forth", "IF if", "«6»IF«0» «0»if"});
    add("forth string word", {"forth", ".\" Hello\" cr", "«0».\"«1» Hello\"«0» «0»cr"});
    add("forth line comment", {"forth", "\\ note", "«2»\\ note"});
    add("forth backslash word", {"forth", "\\x (x)", "«0»\\x «0»(x)"});
    add("forth paren comment", {"forth", "( n -- n ) dup", "«2»( n -- n )«0» «0»dup"});
    add("forth brace comment opens", {"forth", "{ a b", "«2»{ a b", 0, 1});
    add("forth brace comment closes", {"forth", "c -- } dup", "«2»c -- }«0» «0»dup", 1, 0});
    add("forth tick then paren", {"forth", "' ( x", "«0»' «0»( «0»x"});
    add("forth create", {"forth", "CREATE buffer 10 ALLOT", "«0»CREATE «3»buffer«0» «0»10 «0»ALLOT"});
    add("forth variable at line end", {"forth", "VARIABLE", "«0»VARIABLE"});
    add("forth unclosed string word", {"forth", "S\" abc", "«0»S\"«1» abc«0»"});
    add("forth quoted text", {"forth", "\"a b\" c", "«1»\"a b\"«0» «0»c"});
    add("forth visible marks are no blanks", {"forth", "\u00bbx", "«0»\u00bbx"});
    add("forth wide character ends a word", {"forth", "a\u0100b", "«0»a\u0100«0»b"});
    add("forth empty line keeps state", {"forth", "", "", 1, 1});
    // Disassembly listings.
    add("disassembly instruction", {"disassembly", "    0800012A  BL <foo+0x4>",
                                    "«4»    0800012A«0»  BL «3»<foo«1»+0x4«3»>«0»"});
    add("disassembly reference", {"disassembly", "    0 <foo>", "«4»    0«0» «3»<foo«3»>«0»"});
    add("disassembly operand greater", {"disassembly", "    0 a>b", "«4»    0«0» a>«0»b"});
    add("disassembly plus outside reference", {"disassembly", "    0 a+b", "«4»    0«0» a+b"});
    add("disassembly three blanks", {"disassembly", "   x", "«2»   x"});
    add("disassembly separator", {"disassembly", "--- a-b.c -- 12 --",
                                  "«5»\u2014\u2014\u2014 a\u2014b.c \u2014\u2014 12 \u2014\u2014"});
    add("disassembly label", {"disassembly", "<main>", "«3»<main>"});
    add("disassembly source", {"disassembly", "x = y + 1;", "«2»x = y + 1;"});
    add("disassembly empty", {"disassembly", "", "«2»"});
    add("disassembly keeps no state", {"disassembly", "<a>", "«3»<a>", 5, 5, "q", "q"});
}

void ParsersLightTest::wordLists()
{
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
    QCOMPARE(forth.parsingWords, (QStringList{"[CHAR]", "[POSTPONE]", ":", "'", "[']", "CONSTANT", "2CONSTANT",
                                              "CODE", "CREATE", "VARIABLE", "2VARIABLE"}));
    QCOMPARE(forth.definingWords,
             (QStringList{":", "CONSTANT", "2CONSTANT", "CODE", "CREATE", "VARIABLE", "2VARIABLE"}));
    QVERIFY(forth.secondaryKeywords.isEmpty() && forth.directiveWords.isEmpty());
    QCOMPARE(forth.delimiters(), QStringLiteral("\\:\\;"));
}

void ParsersLightTest::forthConstructors()
{
    CodeEditForthParser one(QStringList{"dup"});
    QCOMPARE(one.keywords, QStringList{"dup"});
    QVERIFY(one.parsingWords.isEmpty() && one.definingWords.isEmpty());
    // Without defining words ':' introduces no name.
    QCOMPARE(parsertest::colour(one, ": dup x").rendered, QStringLiteral("«0»: «6»dup«0» «0»x"));
    CodeEditForthParser two(QStringList{"a"}, QStringList{"b"});
    QCOMPARE(two.keywords, QStringList{"a"});
    QCOMPARE(two.directiveWords, QStringList{"b"});
    QCOMPARE(parsertest::colour(two, "a b c").rendered, QStringLiteral("«6»a«0» «6»b«0» «0»c"));
}

// A defining word at the end of a line names nothing on the next one.
void ParsersLightTest::forthFlagsDoNotCarry()
{
    CodeEditForthParser parser;
    const auto file = parserrows::colourLines(parser, {"VARIABLE", "x", "' ", "( y )"});
    QCOMPARE(file.styles[1], std::vector<int>{0});
    QCOMPARE(file.styles[3], std::vector<int>(5, 2));
}

void ParsersLightTest::registered()
{
    const std::map<QString, std::function<bool(CodeEditParser *)>> expected = {
        {"Device Tree", [](CodeEditParser *p) { return dynamic_cast<CodeEditDTSParser *>(p) != nullptr; }},
        {"&VHDL", [](CodeEditParser *p) { return dynamic_cast<CodeEditVHDLParser *>(p) != nullptr; }},
        {"Markdown", [](CodeEditParser *p) { return dynamic_cast<CodeEditMarkdownParser *>(p) != nullptr; }},
        {"YAML", [](CodeEditParser *p) { return dynamic_cast<CodeEditYAMLParser *>(p) != nullptr; }},
        {"&Forth", [](CodeEditParser *p) { return dynamic_cast<CodeEditForthParser *>(p) != nullptr; }},
    };
    int found = 0;
    for (const CodeEditParserRegistration &row : codeEditParserRegistrations()) {
        const auto is = expected.find(row.languageName);
        if (is == expected.end())
            continue;
        ++found;
        QVERIFY2(is->second(row.factory().get()), qPrintable(row.languageName));
    }
    QCOMPARE(found, int(expected.size()));
}

QTEST_GUILESS_MAIN(ParsersLightTest)
#include "tst_parserslight.moc"
