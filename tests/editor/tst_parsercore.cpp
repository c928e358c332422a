// The colouring parsers' core: styled lines and their bounded writer, the
// character classes, links, task tags and spelling, the documentation-markup
// scanner, the C-like and C/C++ parsers, and properties every parser keeps
// on any input.

#include "editor/parsers/codeeditassemblyparser.h"
#include "editor/parsers/codeeditbatchparser.h"
#include "editor/parsers/codeeditcharclass.h"
#include "editor/parsers/codeeditcmakeparser.h"
#include "editor/parsers/codeeditcparser.h"
#include "editor/parsers/codeeditdocgenparser.h"
#include "editor/parsers/codeeditdtsparser.h"
#include "editor/parsers/codeeditforthparser.h"
#include "editor/parsers/codeeditiarlinkscriptparser.h"
#include "editor/parsers/codeeditjavaparser.h"
#include "editor/parsers/codeeditjavascriptparser.h"
#include "editor/parsers/codeeditjsonparser.h"
#include "editor/parsers/codeeditmdparser.h"
#include "editor/parsers/codeeditqxdocparser.h"
#include "editor/parsers/codeeditvolbrixparser.h"
#include "editor/parsers/codeeditxcparser.h"
#include "editor/parsers/codeeditxmlparser.h"
#include "editor/parsers/codeeditline.h"
#include "editor/parsers/codeeditmarkdownparser.h"
#include "editor/parsers/codeeditparserregistrations.h"
#include "editor/parsers/codeeditpythonparser.h"
#include "editor/parsers/codeeditstaplparser.h"
#include "editor/parsers/codeeditsvfparser.h"
#include "editor/parsers/codeeditvhdlparser.h"
#include "editor/parsers/codeedityamlparser.h"
#include "editor/parsers/disassemblycodeeditparser.h"
#include "editor/parsers/commentscanners.h"
#include "editorsettings.h"
#include "parsertest.h"
#include "pygmentsoracle.h"
#include "tests/headlesscheck.h"
#include "tests/testrequire.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

#include <hunspell.hxx>

#include <clocale>
#include <functional>
#include <memory>

using parsertest::colour;

namespace {

// The C and C++ words as the parser's description lists them.
const QStringList expectedCppWords = {
        "_Alignas", "_Alignof", "_Atomic", "_Bool", "_Complex", "_Imaginary", "_Noreturn", "_Static_assert",
        "_Thread_local", "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool",
        "break", "case", "catch", "char", "char16_t", "char32_t", "class", "compl", "const", "constexpr",
        "const_cast", "continue", "decltype", "default", "delete", "do", "double", "dynamic_cast", "else",
        "enum", "explicit", "export", "extern", "false", "final", "float", "for", "friend", "goto", "if",
        "inline", "int", "long", "mutable", "namespace", "new", "noexcept", "noreturn", "not", "not_eq",
        "nullptr", "operator", "or", "or_eq", "overload", "override", "private", "protected", "public",
        "register", "reinterpret_cast", "restrict", "return", "short", "signed", "sizeof", "static",
        "static_assert", "static_cast", "struct", "switch", "template", "this", "thread_local", "throw",
        "true", "try", "typedef", "typeid", "typename", "union", "unsigned", "using", "virtual", "void",
        "volatile", "while", "xor", "xor_eq", "size_t", "ptrdiff_t", "wchar_t", "sfrb", "sfrw", "__code",
        "__monitor", "__interrupt", "__toplevel", "__packed", "__attribute__", "__asm__", "__inline__",
        "__label__", "int8_t", "int16_t", "int32_t", "int64_t", "uint8_t", "uint16_t", "uint32_t", "uint64_t",
        "int_least8_t", "int_least16_t", "int_least32_t", "int_least64_t", "uint_least8_t", "uint_least16_t",
        "uint_least32_t", "uint_least64_t", "int_fast8_t", "int_fast16_t", "int_fast32_t", "int_fast64_t",
        "uint_fast8_t", "uint_fast16_t", "uint_fast32_t", "uint_fast64_t", "intptr_t", "uintptr_t", "intmax_t",
        "uintmax_t", "bfloat16_t", "bfloat16x4_t", "bfloat16x4x2_t", "bfloat16x4x3_t", "bfloat16x4x4_t",
        "bfloat16x8_t", "bfloat16x8x2_t", "bfloat16x8x3_t", "bfloat16x8x4_t", "float16_t", "float16x4_t",
        "float16x4x2_t", "float16x4x3_t", "float16x4x4_t", "float16x8_t", "float16x8x2_t", "float16x8x3_t",
        "float16x8x4_t", "float32_t", "float32x2_t", "float32x2x2_t", "float32x2x3_t", "float32x2x4_t",
        "float32x4_t", "float32x4x2_t", "float32x4x3_t", "float32x4x4_t", "float64_t", "float64x1_t",
        "float64x1x2_t", "float64x1x3_t", "float64x1x4_t", "float64x2_t", "float64x2x2_t", "float64x2x3_t",
        "float64x2x4_t", "int16x4_t", "int16x4x2_t", "int16x4x3_t", "int16x4x4_t", "int16x8_t", "int16x8x2_t",
        "int16x8x3_t", "int16x8x4_t", "int32x2_t", "int32x2x2_t", "int32x2x3_t", "int32x2x4_t", "int32x4_t",
        "int32x4x2_t", "int32x4x3_t", "int32x4x4_t", "int64x1_t", "int64x1x2_t", "int64x1x3_t", "int64x1x4_t",
        "int64x2_t", "int64x2x2_t", "int64x2x3_t", "int64x2x4_t", "int8x16_t", "int8x16x2_t", "int8x16x3_t",
        "int8x16x4_t", "int8x8_t", "int8x8x2_t", "int8x8x3_t", "int8x8x4_t", "mve_pred16_t", "poly128_t",
        "poly16_t", "poly16x4_t", "poly16x4x2_t", "poly16x4x3_t", "poly16x4x4_t", "poly16x8_t", "poly16x8x2_t",
        "poly16x8x3_t", "poly16x8x4_t", "poly64_t", "poly64x1_t", "poly64x1x2_t", "poly64x1x3_t",
        "poly64x1x4_t", "poly64x2_t", "poly64x2x2_t", "poly64x2x3_t", "poly64x2x4_t", "poly8_t", "poly8x16_t",
        "poly8x16x2_t", "poly8x16x3_t", "poly8x16x4_t", "poly8x8_t", "poly8x8x2_t", "poly8x8x3_t",
        "poly8x8x4_t", "uint16x4_t", "uint16x4x2_t", "uint16x4x3_t", "uint16x4x4_t", "uint16x8_t",
        "uint16x8x2_t", "uint16x8x3_t", "uint16x8x4_t", "uint32x2_t", "uint32x2x2_t", "uint32x2x3_t",
        "uint32x2x4_t", "uint32x4_t", "uint32x4x2_t", "uint32x4x3_t", "uint32x4x4_t", "uint64x1_t",
        "uint64x1x2_t", "uint64x1x3_t", "uint64x1x4_t", "uint64x2_t", "uint64x2x2_t", "uint64x2x3_t",
        "uint64x2x4_t", "uint8x16_t", "uint8x16x2_t", "uint8x16x3_t", "uint8x16x4_t", "uint8x8_t",
        "uint8x8x2_t", "uint8x8x3_t", "uint8x8x4_t",};

// The lists are compared entry by entry in wordLists(), so the order and any repeated entry count
// as much as the words. Matching is by case: "choose" and "Choose" stand as separate entries.
const QStringList expectedInline = {"b",     "i",     "u",     "bi",      "bu",      "iu",       "q",        "sq",
                                    "input", "a",     "e",     "em",      "f",       "big",      "file",     "c",
                                    "tt",    "sub",   "sup",   "ref",     "xref",    "titleref", "param",    "p",
                                    "split", "ignore", "ui",   "key",     "menu",    "table",    "matrix",   "tip",
                                    "choose", "Choose", "choosing", "Choosing", "style", "show", "property", "img",
                                    "screen"};
// A block command colours what follows it up to the end of the line, unlike an inline one such as
// \b, which takes a single word. The "doc section" and "doc inline command" rows of cLine_data()
// show the two side by side.
const QStringList expectedBlock = {"h1",   "h2",      "h3",     "begin",   "section",    "subsection",
                                   "task", "side",    "rem",    "title",   "include",    "present",
                                   "grouporder", "subtitle", "document", "contents", "copyin"};

// Adapts a Hunspell dictionary to the interface the parsers ask for spelling, and counts the
// questions. The count lets a test tell a word that was looked up and found correct from one that
// was never looked up.
class HunspellWords : public SpellingDictionary
{
public:
    // Both arguments are file paths, the affix rules first and the word list second; Hunspell
    // reads the files while it is constructed, so making one of these objects is costly.
    HunspellWords(const char *affix, const char *words) : m_dictionary(affix, words) {}
    bool isCorrect(const QString &word) const override
    {
        ++lookups;
        // Hunspell's spell() is not a const member, hence the cast inside this const override. The
        // word is handed over as Latin-1, one byte per character; the "e acute ends the word" row
        // shows that a word ends before a letter outside ASCII.
        return const_cast<Hunspell &>(m_dictionary).spell(word.toLatin1().toStdString());
    }
    // Mutable because isCorrect() is const. The tests share one dictionary object, so a test that
    // compares the count has to know what earlier tests left in it.
    mutable int lookups = 0;

private:
    Hunspell m_dictionary;
};

using ParserFactory = std::function<std::unique_ptr<CodeEditParser>()>;

} // namespace

// Each private slot is one test, and a slot ending in _data supplies the rows for the test of the
// same name. Qt Test runs them in the order declared, in one process, so the comment tag lists,
// the installed spelling dictionary and the shared output buffer outlive a single test. A test
// that changes the dictionary or the tag lists has to put them back.
class ParserCoreTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this slot once, before the first test. Both calls work on static state, so
    // they need no parser object.
    void initTestCase()
    {
        CodeEditDocGenParser::fillVocabulary();
        // The tag lists are kept between parsers rather than read for each one, so they are
        // dropped here to give the first test a known start.
        resetCommentTagListsForTesting();
    }

    // The parsers stand without Qt Gui: this executable links the parser
    // library alone, and neither it nor the library names a GUI module.
    void staysHeadless()
    {
        headlesscheck::noGuiModuleLoaded();
        headlesscheck::noGuiModuleNeeded(QCoreApplication::applicationFilePath());
        headlesscheck::noGuiModuleInTheBuild(QStringLiteral("editor/parsers"), QStringLiteral("editorparsers"));
        headlesscheck::noGuiHeaderIncluded(QStringLiteral("editor/parsers"));
    }

    // The expected text shows a marker «n» wherever the parser writes a style switch, so
    // "«3»int«0» «0»x" means int in style 3 and the rest in style 0. Markers that repeat the
    // current style are part of the comparison too. The other columns give the state and carried
    // text before and after the line, and how far the line changes fold depth and brace depth.
    void cLine_data()
    {
        QTest::addColumn<bool>("functionCalls");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("startState");
        QTest::addColumn<QString>("startCarried");
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("endState");
        QTest::addColumn<QString>("endCarried");
        QTest::addColumn<int>("foldDelta");
        QTest::addColumn<int>("braceDelta");
        // The typed parameters turn each argument into exactly the type its column was declared
        // with, which QFETCH insists on. A start or end state written as '"' therefore arrives as
        // the int 34. The order in which values are streamed has to match the order of the
        // addColumn calls.
        auto row = [](const char *name, bool calls, const QString &text, int state, const QString &carried, int flags,
                      const QString &expected, int endState, const QString &endCarried, int fold, int brace) {
            QTest::newRow(name) << calls << text << state << carried << flags << expected << endState << endCarried
                                << fold << brace;
        };
        // A null QString compares equal to an empty one, so this stands for "nothing carried" on
        // both the input and the expected side.
        const QString none;
        // The suffix belongs to the number: 0x1fULL stays in style 1 up to the semicolon.
        row("declaration", false, "int x = 0x1fULL;", 0, none, 0, "«3»int«0» «0»x «7»=«0» «1»0x1fULL«7»;", 0, none, 0,
            0);
        row("exponent", false, "1e+5", 0, none, 0, "«1»1e+5", 0, none, 0, 0);
        row("fraction exponent", false, "1.5e-3", 0, none, 0, "«1»1.5e-3", 0, none, 0, 0);
        row("hex float", false, "0x1p+3", 0, none, 0, "«1»0x1p+3", 0, none, 0, 0);
        // In a hexadecimal number e is a digit and cannot start an exponent, so 0x1e+3 splits into
        // 0x1e, an operator and 3. In the rows above, the sign after a decimal e or a hexadecimal
        // p stays inside the number.
        row("hex e is a digit", false, "0x1e+3", 0, none, 0, "«1»0x1e«7»+«1»3", 0, none, 0, 0);
        // With call colouring on, a name followed by an opening parenthesis gets style 9, even
        // with a blank between them. The next row has the same text with the option off, where f
        // stays in style 0.
        row("function call", true, "a = f (b);", 0, none, 0, "«0»a «7»=«0» «9»f «7»(«0»b«7»);", 0, none, 0, 0);
        row("no call colouring", false, "a = f (b);", 0, none, 0, "«0»a «7»=«0» «0»f «7»(«0»b«7»);", 0, none, 0, 0);
        // A keyword is not taken for a call: "if" keeps style 3, and only the blank after it falls
        // under style 9.
        row("keyword before paren", true, "if (x)", 0, none, 0, "«3»if«9» «7»(«0»x«7»)", 0, none, 0, 0);
        row("include", false, "#include <stdio.h>", 0, none, 0, "«6»#include«0» «30»<«29»stdio.h«30»>", 0, none, 0,
            0);
        // Nothing follows the bracket, so no switch to the path's style 29 is written.
        row("include ends at <", false, "#include <", 0, none, 0, "«6»#include«0» «30»<", 0, none, 0, 0);
        row("quoted include", false, "#include \"a.h\"", 0, none, 0, "«6»#include«0» «30»\"«29»a.h«30»\"", 0, none,
            0, 0);
        row("blanks after hash", false, "# define X", 0, none, 0, "«6»# define«0» «0»X", 0, none, 0, 0);
        // Flag 2 makes conditional directives fold: #if adds 1 and #endif takes 1 away, while
        // #else leaves the depth alone. Without the flag the colouring is the same and the fold
        // change is 0. The brace count is not touched in either case.
        row("if folds", false, "#if A", 0, none, 2, "«6»#if«0» «0»A", 0, none, 1, 0);
        row("if without flag", false, "#if A", 0, none, 0, "«6»#if«0» «0»A", 0, none, 0, 0);
        row("endif folds", false, "#endif", 0, none, 2, "«6»#endif«0»", 0, none, -1, 0);
        row("else does not fold", false, "#else", 0, none, 2, "«6»#else«0»", 0, none, 0, 0);
        // Twenty directives need 101 units in a buffer of 90: the markers that do
        // not fit are dropped, every character stays.
        row("twenty hashes", false, QString(20, '#'), 0, none, 0,
            QString("«6»#«0»").repeated(17) + "###", 0, none, 0, 0);
        row("string continued", false, "s = \"ab\\", 0, none, 0, "«0»s «7»=«0» «30»\"«29»ab\\", '"', none, 0, 0);
        row("continued string ignores comment", false, "/* x\"", '"', none, 0, "«29»/* x«30»\"", 0, none, 0, 0);
        // Without a final backslash the string ends with the line, so a missing quote cannot
        // colour the lines below: the end state is 0.
        row("unclosed string ends", false, "\"ab", 0, none, 0, "«30»\"«29»ab", 0, none, 0, 0);
        row("escape", false, "'\\n'", 0, none, 0, "«30»'«29»«31»\\n«29»«30»'", 0, none, 0, 0);
        // The escape takes the three octal digits 101 and the x after them is plain string text
        // again. In the next row \x41 stops before G, which is no hexadecimal digit.
        row("octal escape", false, "\"\\101x\"", 0, none, 0, "«30»\"«29»«31»\\101«29»x«30»\"", 0, none, 0, 0);
        row("hex escape", false, "\"\\x41G\"", 0, none, 0, "«30»\"«29»«31»\\x41«29»G«30»\"", 0, none, 0, 0);
        row("link in string", false, "\"http://a/b\"", 0, none, 0, "«30»\"«29»«73»http://a/b«29»«30»\"", 0, none, 0,
            0);
        // Flag 1 makes comments fold. The line that opens a comment adds 1 and the "comment
        // closes" row takes 1 away, so a comment over several lines leaves the depth as it was.
        row("comment opens", false, "/* a", 0, none, 1, "«2»/* a", 1, none, 1, 0);
        row("comment opens unfolded", false, "/* a", 0, none, 0, "«2»/* a", 1, none, 0, 0);
        row("comment closes", false, "b */ c", 1, none, 1, "«2»b */«0» «0»c", 0, none, -1, 0);
        row("comment link stops at star", false, "/* http://a/b*/", 0, none, 0, "«2»/* «73»http://a/b«2»*/", 0, none,
            0, 0);
        row("empty doc comment", false, "/**/", 0, none, 1, "«2»/**/", 0, none, 0, 0);
        // A line of blanks comes out with no marker at all, and it passes on both the state and,
        // in the next row, the carried raw string delimiter. Losing either here would end a
        // comment or raw string at its first blank line.
        row("blank line keeps state", false, "   ", 1, none, 0, "   ", 1, none, 0, 0);
        row("blank line keeps raw string", false, " \t", 5, "xy", 0, " \t", 5, "xy", 0, 0);
        // Two opening braces and one closing brace give 2 - 1 = 1 for both counts, and brace
        // folding needs no flag.
        row("braces count", false, "{ { }", 0, none, 0, "«7»{«0» «7»{«0» «7»}", 0, none, 1, 1);
        // Letters, slash, underscore, question mark and equals sign continue a link, and the comma
        // ends it.
        row("line comment", false, "x; // http://q/a_b?c=1, more", 0, none, 0,
            "«0»x«7»;«0» «2»// «73»http://q/a_b?c=1,«2» more", 0, none, 0, 0);
        row("raw string on one line", false, "R\"(a)\"", 0, none, 0, "«30»R\"(«29»a«30»)\"", 0, none, 0, 0);
        // State 5 means that a raw string is open, and its delimiter xy travels to the next line
        // as carried text, since only )xy" may close it. The row below has )x", which leaves both
        // the state and the delimiter unchanged.
        row("raw string opens", false, "u8R\"xy(", 0, none, 0, "«30»u8R\"xy(«29»", 5, "xy", 0, 0);
        row("raw string wrong close", false, ")x\"", 5, "xy", 0, "«29»)x\"", 5, "xy", 0, 0);
        row("raw string closes", false, "end)xy\"", 5, "xy", 0, "«29»end«30»)xy\"", 0, none, 0, 0);
        // C++ allows at most 16 characters in a raw string delimiter. With 17, as in the next row,
        // R is an ordinary word, the quote opens an ordinary string, and that string ends with the
        // line.
        row("raw delimiter of 16", false, "R\"0123456789abcdef(a)0123456789abcdef\"", 0, none, 0,
            "«30»R\"0123456789abcdef(«29»a«30»)0123456789abcdef\"", 0, none, 0, 0);
        row("raw delimiter of 17", false, "R\"0123456789abcdefg(a", 0, none, 0,
            "«0»R«30»\"«29»0123456789abcdefg(a", 0, none, 0, 0);
        // The letters LR, like u8 in the next row, are a raw string or encoding prefix only when a
        // string follows; otherwise they are part of a word.
        row("LR is a word", false, "LR x", 0, none, 0, "«0»LR «0»x", 0, none, 0, 0);
        row("u8 is a word", false, "u8x", 0, none, 0, "«0»u8x", 0, none, 0, 0);
        row("keywords", false, "nullptr uint32_t float32x4_t __attribute__", 0, none, 0,
            "«3»nullptr«0» «3»uint32_t«0» «3»float32x4_t«0» «3»__attribute__", 0, none, 0, 0);
        row("not keywords", false, "NULL size_type", 0, none, 0, "«0»NULL «0»size_type", 0, none, 0, 0);
        row("doc inline command", false, "/// \\b word", 0, none, 0, "«2»/// «13»\\b«2» «14»word", 0, none, 0, 0);
        // Inside the braces the first word is the target and gets style 1, while the rest up to
        // the closing brace gets style 14.
        row("doc ref", false, "/// \\ref{main target}", 0, none, 0, "«2»/// «13»\\ref{«1»main«14» target«13»}", 0,
            none, 0, 0);
        // The section text is also switched to bold, shown as «+b».
        row("doc section", false, "/// \\section Start here", 0, none, 0,
            "«2»/// «13»\\section«14»«+b» Start here", 0, none, 0, 0);
        row("doc title", false, "/// \\title Manual", 0, none, 0, "«2»/// «H»«13»\\title«14» Manual", 0, none, 0, 0);
        row("doc param", false, "/// @param x", 0, none, 0, "«2»/// «13»@param«2» «14»x", 0, none, 0, 0);
        // The word contains "review", which is a task command in the next row, but without a
        // backslash it stays comment text.
        row("doc preview is text", false, "/// preview", 0, none, 0, "«2»/// preview", 0, none, 0, 0);
        row("doc review", false, "/// \\review it", 0, none, 0, "«2»/// «13»\\«10»review«13» it«0»", 0, none, 0, 0);
        row("doc code opens", false, "/** a \\code b", 0, none, 1, "«2»/** a «13»\\code«15» b«13»", 4, none, 1, 0);
        row("doc code closes", false, "c \\endcode d */", 4, none, 1, "«13»«15»c «13»\\endcode«2» d */", 0, none, -1,
            0);
        row("doc block stops at comment end", false, "/** \\section A */ x", 0, none, 0,
            "«2»/** «13»\\section«14»«+b» A */«0» «0»x", 0, none, 0, 0);
        // Every prefix of an opener at the end of the line.
        row("ends at slash", false, "x /", 0, none, 0, "«0»x «7»/", 0, none, 0, 0);
        row("ends at slash star", false, "/*", 0, none, 0, "«2»/*", 1, none, 0, 0);
        row("ends at R", false, "R", 0, none, 0, "«0»R", 0, none, 0, 0);
        // There is no opening parenthesis after the quote, so this is the word R and an ordinary
        // string, and state 5 is not entered.
        row("ends at R quote", false, "R\"", 0, none, 0, "«0»R«30»\"«29»", 0, none, 0, 0);
        row("ends at backslash", false, "\\", 0, none, 0, "\\", 0, none, 0, 0);
        // A state the parser does not know is handed on unchanged. The quote opens no string then
        // and is coloured as an operator.
        row("unknown start state", false, "a \"b", 7, none, 0, "«0»a «7»\"«0»b", 7, none, 0, 0);
    }

    // A new parser is made for every row, so the only things a line inherits are the start state
    // and carried text given in the row.
    void cLine()
    {
        QFETCH(bool, functionCalls);
        QFETCH(QString, text);
        QFETCH(int, startState);
        QFETCH(QString, startCarried);
        QFETCH(int, flags);
        CodeEditCParser parser(functionCalls);
        const auto result = colour(parser, text, startState, startCarried, flags);
        QTEST(result.rendered, "expected");
        QTEST(result.state, "endState");
        QTEST(result.carried, "endCarried");
        QTEST(result.foldDelta, "foldDelta");
        QTEST(result.braceDelta, "braceDelta");
        QVERIFY(result.terminated);
    }

    // Here the whole document is documentation, with no comment marks around it, so plain text in
    // state 0 has style 2 from the first character.
    void docGenDocument_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("startState");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("endState");
        QTest::newRow("comment line") << "%x" << 0 << "«13»%x«0»" << 0;
        QTest::newRow("annotation") << "@param x" << 0 << "«6»@param x«2»" << 0;
        QTest::newRow("heading") << "\\title Manual" << 0 << "«H»«13»\\title«14» Manual" << 0;
        // The heading marker is written where the command stands, not at the start of the line.
        QTest::newRow("heading later in the line") << "x \\title" << 0 << "«2»x «H»«13»\\title«14»" << 0;
        QTest::newRow("entity and tag") << "&amp;<b>" << 0 << "«5»&amp;«5»<b>" << 0;
        // Opening a code block moves to state 4. The next two rows follow the block on: a line
        // inside it is coloured as a whole in style 15 and stays in state 4, and \endcode goes
        // back to 0.
        QTest::newRow("code block opens") << "\\code{c}" << 0 << "«13»\\code{«14»c«13»}«0»" << 4;
        QTest::newRow("code block line") << "int x;" << 4 << "«15»int x;" << 4;
        QTest::newRow("code block closes") << "\\endcode" << 4 << "«13»\\endcode" << 0;
        QTest::newRow("ref at end") << "\\ref{" << 0 << "«13»\\ref{«1»" << 0;
        QTest::newRow("table row") << "||-a|b" << 0 << "«13»||-«1»a|b" << 0;
        QTest::newRow("escaped brace") << "\\{" << 0 << "«13»\\{" << 0;
        // The argument ends at the brace that balances the first one: {a{b}} is taken whole, and
        // the text after it returns to style 2.
        QTest::newRow("task with argument") << "\\fixme{a{b}} c" << 0 << "«13»\\«10»fixme«13»{a{b}}«0»«2» c" << 0;
    }

    void docGenDocument()
    {
        QFETCH(QString, text);
        QFETCH(int, startState);
        CodeEditDocGenParser parser;
        const auto result = colour(parser, text, startState);
        QTEST(result.rendered, "expected");
        QTEST(result.state, "endState");
    }

    // Columns count from 0. In the first text the quotes stand at 4 and 6 and the b at 10, so
    // column 10 is code and column 5, the x between the quotes, is not.
    void isCode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("startState");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("code");
        QTest::newRow("after closed string and operator") << "a = \"x\" + b" << 0 << 10 << true;
        QTest::newRow("inside a quoted text") << "a = \"x\" + b" << 0 << 5 << false;
        // Column 8 is the closing parenthesis inside the comment, which must not count as code.
        QTest::newRow("after line comment") << "a; // (x)" << 0 << 8 << false;
        QTest::newRow("line comment inside quotes") << "s = \"//\"; x" << 0 << 10 << false;
        // The text is "a\"b" c, and column 4 is the b. The escaped quote at column 3 must not end
        // the string.
        QTest::newRow("escaped quote keeps string") << "\"a\\\"b\" c" << 0 << 4 << false;
        QTest::newRow("comment from the line before") << "a */ b" << 1 << 1 << false;
        // The line starts inside a comment that ends at columns 2 and 3, so column 1 is still
        // comment and column 5 is code again.
        QTest::newRow("after the comment's end") << "a */ b" << 1 << 5 << true;
        // A column beyond the text is allowed and gets the answer that holds at the end of the
        // line.
        QTest::newRow("column past the end") << "x" << 0 << 40 << true;
    }

    // The start state is taken from the line itself, so parserState has to hold the state before
    // the line's first character. A null line is answered with false.
    void isCode()
    {
        QFETCH(QString, text);
        QFETCH(int, startState);
        QFETCH(int, column);
        CodeEditLine line(text);
        line.parserState = startState;
        CodeEditCParser parser(false);
        QTEST(parser.isCode(&line, column), "code");
        QVERIFY(!parser.isCode(nullptr, column));
    }

    // Each delimiter is preceded by a backslash, ready for use in a regular expression. The
    // characters themselves therefore stand at odd positions, { at 1 and } at 3, with a closing
    // delimiter 2 behind its opening one.
    void answers()
    {
        CodeEditCParser parser(false);
        QVERIFY(parser.supportsFolding());
        QVERIFY(parser.supportsSmartIndent());
        const QString delimiters = parser.delimiters();
        QCOMPARE(delimiters, QStringLiteral("\\{\\}\\[\\]\\(\\)"));
        QCOMPARE(delimiters.indexOf('}'), 3);
    }

    // This check is stricter than the colouring: the name has to follow the hash directly and be
    // followed by a blank, a tab or the end of the text. So "# if x" is refused here, while
    // cLine() colours "# define" as a directive.
    void preprocessorLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("directive");
        QTest::newRow("include") << "#include <a.h>" << true;
        QTest::newRow("if at end") << "#if" << true;
        QTest::newRow("endif and tab") << "#endif\t" << true;
        QTest::newRow("blank after hash") << "# if x" << false;
        QTest::newRow("longer word") << "#iffy" << false;
        QTest::newRow("no blank after name") << "#include<a.h>" << false;
        QTest::newRow("elif") << "#elif x" << false;
        QTest::newRow("empty") << "" << false;
    }

    void preprocessorLine()
    {
        QFETCH(QString, text);
        // No length is passed; the function relies on the terminating zero that utf16() provides.
        QTEST(isPreprocessorLine(text.utf16()), "directive");
    }

    void wordAt()
    {
        // The temporary QString lives until the whole expression has been evaluated, so the
        // pointer from utf16() stays valid during the call. Storing that pointer first and calling
        // afterwards would leave it dangling.
        auto wordAt = [](const char *text, const char *word) { return isWordAt(QString::fromLatin1(text).utf16(), word); };
        QVERIFY(wordAt("int x", "int"));
        QVERIFY(wordAt("int", "int"));
        QVERIFY(!wordAt("integer", "int"));
        // The text ends before the word does, so the comparison has to stop at the terminating
        // zero.
        QVERIFY(!wordAt("in", "int"));
    }

    void urlPrefix_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("length");
        QTest::newRow("http") << "http://a" << 8;
        QTest::newRow("upper case file") << "FILE://x" << 8;
        QTest::newRow("https") << "https://a" << 9;
        QTest::newRow("one slash") << "http:/a" << 0;
        QTest::newRow("blank after slashes") << "http:// a" << 0;
        QTest::newRow("no colon") << "https//a" << 0;
        QTest::newRow("end after slashes") << "http://" << 0;
    }

    void urlPrefix()
    {
        QFETCH(QString, text);
        QTEST(urlPrefixLength(text.utf16()), "length");
    }

    // Fixed tables, not the process locale: a German locale changes nothing.
    void characterClasses()
    {
        const char *old = std::setlocale(LC_ALL, nullptr);
        // The text setlocale() returns may be overwritten by the next call, so it is copied before
        // the locale changes.
        const QByteArray saved = old ? QByteArray(old) : QByteArray("C");
        // If the system lacks this locale, the call fails and leaves the current one in place; the
        // checks below then run under that one.
        std::setlocale(LC_ALL, "de_DE.UTF-8");
        for (ushort c = 0x80; c < 0x100; ++c) {
            QVERIFY(!CodeEditCharClass::isLetterOrDigit(c));
            QVERIFY(!CodeEditCharClass::isSpace(c));
            QVERIFY(!CodeEditCharClass::isPunct(c));
        }
        for (ushort c = 0; c < 0x80; ++c) {
            QCOMPARE(CodeEditCharClass::isLetter(c), (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
            // The codes 9 to 13 are tab, line feed, vertical tab, form feed and carriage return.
            QCOMPARE(CodeEditCharClass::isSpace(c), c == ' ' || (c >= 9 && c <= 13));
            // Punctuation is every printable ASCII character that is neither blank, letter nor
            // digit, so the underscore belongs to it as well.
            QCOMPARE(CodeEditCharClass::isPunct(c), c > 32 && c < 127 && !CodeEditCharClass::isLetterOrDigit(c));
        }
        CodeEditCParser parser(false);
        // The é is not a letter in these tables, yet the output keeps it and writes no further
        // style marker before it.
        QCOMPARE(colour(parser, QStringLiteral("caf\u00e9")).rendered, QStringLiteral("«0»caf\u00e9"));
        std::setlocale(LC_ALL, saved.constData());
    }

    void wordLists()
    {
        QCOMPARE(cppKeywordList(), expectedCppWords);
        QCOMPARE(CodeEditDocGenParser::inlineCommands, expectedInline);
        QCOMPARE(CodeEditDocGenParser::itemCommands, QStringList{QStringLiteral("item")});
        QCOMPARE(CodeEditDocGenParser::blockCommands, expectedBlock);
    }

    void colourTextWithoutParser()
    {
        const CodeEditStyledText &plain = colourText(nullptr, QStringLiteral("a/*b"));
        QCOMPARE(plain.toString(), QStringLiteral("a/*b"));
        // The unit behind the last character has to be zero, also for empty text, since readers of
        // the buffer may go by the terminator instead of the length.
        QCOMPARE(plain.data()[plain.length()], ushort(0));
        const CodeEditStyledText &empty = colourText(nullptr, QString());
        QCOMPARE(empty.length(), 0);
        QCOMPARE(empty.data()[0], ushort(0));
        CodeEditCParser parser(false);
        // An empty text resets the parser to state 0 even from inside a comment. A line of blanks
        // behaves differently: the "blank line keeps state" row of cLine_data() stays in state 1.
        parser.state = 1;
        const CodeEditStyledText &line = colourText(&parser, QString());
        QCOMPARE(line.length(), 0);
        QCOMPARE(parser.state, 0);
    }

    void bufferGrowsAndIsReused()
    {
        CodeEditCParser parser(false);
        const QString longLine(5000, QLatin1Char('x'));
        colourText(&parser, longLine);
        const int grown = CodeEditStyledText::shared().capacity();
        // Four units for each character and 10 more make 20010 here. The same sum gives the buffer
        // of 90 for the twenty hashes in cLine_data(): 4 * 20 + 10.
        QVERIFY(grown >= 4 * 5000 + 10);
        const ushort *units = CodeEditStyledText::shared().data();
        const CodeEditStyledText &shorter = colourText(&parser, QStringLiteral("int x;"));
        // The short text would need only 4 * 6 + 10 = 34 units, but the buffer neither shrinks nor
        // moves, so colouring line after line does not allocate each time.
        QCOMPARE(shorter.capacity(), grown);
        QCOMPARE(shorter.data(), units);
        QCOMPARE(parsertest::render(shorter.data(), shorter.length()), QStringLiteral("«3»int«0» «0»x«7»;"));
    }

    void commentTags_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("fixme") << "/* FIXME: later" << "«2»/* «10»FIXME«2»: later";
        QTest::newRow("attention") << "// NOTE x" << "«2»// «11»NOTE«2» x";
        QTest::newRow("lint") << "// LINT" << "«2»// «12»LINT«2»";
        QTest::newRow("plural is no tag") << "/* FIXMEs */" << "«2»/* FIXMEs */";
        QTest::newRow("tag only at the start") << "// a FIXME" << "«2»// a FIXME";
    }

    void commentTags()
    {
        QFETCH(QString, text);
        editortest::TemporarySettings settings;
        editortest::setSetting("Text Editor/FIXME Tags", QStringLiteral("FIXME"));
        editortest::setSetting("Text Editor/ATTENTION Tags", QStringLiteral("NOTE"));
        editortest::setSetting("Text Editor/LINT Tags", QStringLiteral("LINT"));
        resetCommentTagListsForTesting();
        CodeEditCParser parser(false);
        QTEST(colour(parser, text).rendered, "expected");
        resetCommentTagListsForTesting();
    }

    // With no settings object at all, neither tags nor spelling are active.
    void noSettingsNoTagsNoSpelling()
    {
        resetCommentTagListsForTesting();
        QVERIFY(!environmentSettings);
        HunspellWords *words = dictionary();
        if (!words)
            return;
        // A dictionary is installed on purpose, so it is the missing settings alone that keep
        // "teh" from being underlined.
        setSpellingDictionary(words);
        CodeEditCParser parser(false);
        QCOMPARE(colour(parser, QStringLiteral("// FIXME teh")).rendered, QStringLiteral("«2»// FIXME teh"));
        setSpellingDictionary(nullptr);
        // The count is compared without being reset first. This is the first slot to use the
        // shared dictionary, so it starts from 0; a test placed before it that looks words up
        // would change that.
        QCOMPARE(words->lookups, 0);
    }

    // Misspelt words are wrapped in «+u» and «-u». The withdrawn column switches the dictionary
    // off for the duration of the colouring only, and the checking column sets the user's setting.
    void spelling_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("checking");
        QTest::addColumn<bool>("withdrawn");
        QTest::addColumn<QString>("expected");
        QTest::newRow("misspelt") << "// the teh" << true << false << "«2»// the «+u»teh«-u»";
        QTest::newRow("capitals not looked up") << "// NASA" << true << false << "«2»// NASA";
        QTest::newRow("apostrophe word") << "// don't" << true << false << "«2»// don't";
        // The word ends before the é, so "caf" is judged alone and underlined.
        QTest::newRow("e acute ends the word") << "// caf\u00e9" << true << false << "«2»// «+u»caf«-u»\u00e9";
        QTest::newRow("block comment") << "/* teh */" << true << false << "«2»/* «+u»teh«-u» */";
        QTest::newRow("doc comment") << "/// teh" << true << false << "«2»/// «+u»teh«-u»";
        QTest::newRow("withdrawn") << "// teh" << true << true << "«2»// teh";
        QTest::newRow("checking off") << "// teh" << false << false << "«2»// teh";
        // The 100 letters are underlined without the dictionary being asked; spelling() checks
        // that the count stays at 0.
        QTest::newRow("long word") << "// " + QString(100, QLatin1Char('a')) << true << false
                                   << "«2»// «+u»" + QString(100, QLatin1Char('a')) + "«-u»";
    }

    void spelling()
    {
        QFETCH(QString, text);
        QFETCH(bool, checking);
        QFETCH(bool, withdrawn);
        HunspellWords *words = dictionary();
        if (!words)
            return;
        editortest::TemporarySettings settings;
        editortest::setSetting("Text Editor/Spell Checking", checking ? QStringLiteral("Yes") : QStringLiteral("No"));
        setSpellingDictionary(words);
        CodeEditCParser parser(false);
        // The dictionary object is shared with other rows and tests, so the count starts afresh
        // for each row.
        words->lookups = 0;
        QString rendered;
        if (withdrawn) {
            // The withdrawal lasts as long as this object. It ends with the block, and the
            // comparison after the branches checks that the same dictionary is installed again.
            const SpellingDictionaryWithdrawal noSpelling;
            rendered = colour(parser, text).rendered;
        } else {
            rendered = colour(parser, text).rendered;
        }
        QCOMPARE(spellingDictionary(), words);
        // Uninstalled before the rendered text is compared, because a failing QTEST leaves the
        // function at once and the next test would inherit the dictionary.
        setSpellingDictionary(nullptr);
        QTEST(rendered, "expected");
        // Words in capitals and overlong words are decided without a lookup. The long row has 3 +
        // 100 = 103 characters and so meets the size condition.
        if (text.contains(QLatin1String("NASA")) || text.size() > 100)
            QCOMPARE(words->lookups, 0);
    }

    // Running text of documentation documents is spell-checked the same way.
    void documentSpelling_data()
    {
        QTest::addColumn<bool>("qxDoc");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("docgen misspelt") << false << "the teh" << "«2»the «+u»teh«-u»";
        QTest::newRow("qxdoc misspelt") << true << "the teh" << "«2»the «+u»teh«-u»";
        QTest::newRow("qxdoc capitals") << true << "ALLCAPS" << "«2»ALLCAPS";
    }

    void documentSpelling()
    {
        QFETCH(bool, qxDoc);
        QFETCH(QString, text);
        HunspellWords *words = dictionary();
        if (!words)
            return;
        editortest::TemporarySettings settings;
        editortest::setSetting("Text Editor/Spell Checking", QStringLiteral("Yes"));
        setSpellingDictionary(words);
        // Both parsers are driven through the base class, so the same rows and the same settings
        // serve for either document type.
        std::unique_ptr<CodeEditParser> parser;
        if (qxDoc)
            parser = std::make_unique<CodeEditQxDocParser>();
        else
            parser = std::make_unique<CodeEditDocGenParser>();
        const QString rendered = colour(*parser, text).rendered;
        setSpellingDictionary(nullptr);
        QTEST(rendered, "expected");
    }

    void registrations()
    {
        // The names are compared in this order, and the ampersands belong to them: rowOf() finds
        // "&C/C++" but not "C/C++".
        const QStringList languages = {"&Java",   "JavaScri&pt", "&XML",   "&HTML",       "&VHDL",   "&C/C++",
                                       "Link script", "XC",      "&Forth", "Volbrix",     "Markdown",
                                       "&Assembly Language", "&Batch File", "&DocGen", "CMake File", "Device Tree",
                                       "YAML",    "Python",      "JSON",   "&SVF",        "STAP&L"};
        const auto &rows = codeEditParserRegistrations();
        QStringList names;
        for (const auto &row : rows) {
            names << row.languageName;
            QVERIFY(row.factory);
            QVERIFY(row.factory() != nullptr);
            // Every language has its own parser: no row is left on the plain stand-in.
            QVERIFY2(!dynamic_cast<CodeEditPlainTextParser *>(row.factory().get()), qPrintable(row.languageName));
            // The flag has to be set for these two languages and clear for the others, so both a
            // missing and an extra one fail.
            QCOMPARE(row.productLayer, row.languageName == QLatin1String("&SVF")
                                           || row.languageName == QLatin1String("STAP&L"));
        }
        QCOMPARE(names, languages);
        // Returns a pointer into the registration table, or null for an unknown name. The calls
        // below use the result unchecked; they can, because the comparison of all names above ends
        // the test if one is missing.
        auto rowOf = [&rows](const char *name) {
            for (const auto &row : rows)
                if (row.languageName == QLatin1String(name))
                    return &row;
            // The cast gives this return the same type as &row, which the lambda's deduced return
            // type requires.
            return static_cast<const CodeEditParserRegistration *>(nullptr);
        };
        QCOMPARE(rowOf("&Assembly Language")->extensions, (QStringList{"asm", "s", "inc"}));
        QCOMPARE(rowOf("&XML")->extensions.last(), QStringLiteral("qxproject"));
        const QStringList cExtensions = rowOf("&C/C++")->extensions;
        QVERIFY(cExtensions.contains(QString()));
        QCOMPARE(cExtensions.size(), 14);
        QVERIFY(dynamic_cast<CodeEditCParser *>(rowOf("&C/C++")->factory().get()));
        // The registered C/C++ parser does not colour calls.
        CodeEditCParser *registered = nullptr;
        // The factory hands over ownership, so this variable has to outlive the plain pointer
        // taken from it below.
        const auto made = rowOf("&C/C++")->factory();
        registered = dynamic_cast<CodeEditCParser *>(made.get());
        // With call colouring the name would appear in style 9, as in the "function call" row of
        // cLine_data().
        QCOMPARE(colour(*registered, QStringLiteral("printf (")).rendered, QStringLiteral("«0»printf «7»("));
        QCOMPARE(rowOf("CMake File")->fileNames, QStringList{QStringLiteral("CMakeLists.txt")});
    }

    // On any text, start state and carried text every parser writes within
    // the capacity, terminates, keeps the characters and repeats itself.
    void properties_data()
    {
        // A row holds only an index into factories(), and the row's name tells in a failure report
        // which parser was at work.
        QTest::addColumn<int>("parserIndex");
        const auto &all = factories();
        for (int i = 0; i < int(all.size()); ++i)
            QTest::newRow(all[std::size_t(i)].first) << i;
    }

    void properties()
    {
        QFETCH(int, parserIndex);
        const std::unique_ptr<CodeEditParser> parser = factories()[std::size_t(parserIndex)].second();
        // The seed is fixed, so a failing text comes back on the next run, and adding the index
        // gives each parser a different sequence.
        QRandomGenerator random(0x5eed + quint32(parserIndex));
        // Mostly characters that open, close or escape something. The equals sign is listed three
        // times to make it three times as likely, and the last two are an accented letter and a
        // Cyrillic one that looks like a Latin a.
        static const char16_t pieces[] = {u' ', u'\t', 0xBB, 0xB7, u'"', u'\'', u'#', u'/', u'*', u'\\', u'{', u'}',
                                          u'(', u')', u'R', u'u', u'8', u'x', u'a', u'0', u'.', u'e', u'+', u'@',
                                          u'|', u'<', u'>', u'&', u':', u'h', u't', u'p', u'=', u'=', u'=', u';',
                                          u'$', u'%', u',', u'[', u']', u'-', u'!', u'_', u'E', u'\u00e9', u'\u0430'};
        // Openers, closers and commands of several languages, added whole because single random
        // characters would seldom form them.
        static const char *const words[] = {"/**", "*/", "\\code", "\\endcode", "\\ref{", "http://", "R\"ab(",
                                            ")ab\"", "\\section ", "\\fixme", "//!", "#include", "u8R\"(", "\\b ",
                                            "<a ", "<!--", "-->", "\\code{c}", "\\code{xml}", "\\code{basic}",
                                            "\\code{asm}", "REM", "10 ", "||=", "?>", "/>",
                                            "}}}}}}}}", "----------", "[[[[[[[[", "\"\\", "${A_${B}", "&", "/a/",
                                            "    0 <+<+>>", "{ ", "**", "    0 <><><><><>", "\"\"\"", "true",
                                            "rem", "( ", "\\ ", "--", "    "};
        for (int round = 0; round < 3000; ++round) {
            QString text;
            // Gives 0 to 23 pieces, so empty texts are tried as well.
            const int pieceCount = int(random.bounded(24));
            for (int i = 0; i < pieceCount; ++i) {
                // Of the ten values, six pick a single character, two a whole word and two any
                // 16-bit unit. That last choice adds 1 to a number from 0 to 0xFFFE, which leaves
                // out zero, since a zero would end the text early, but includes unpaired
                // surrogates.
                const int kind = int(random.bounded(10));
                if (kind < 6)
                    text.append(QChar(pieces[random.bounded(int(std::size(pieces)))]));
                else if (kind < 8)
                    text.append(QLatin1String(words[random.bounded(int(std::size(words)))]));
                else
                    text.append(QChar(char16_t(1 + random.bounded(0xFFFF))));
            }
            // Besides states that cLine_data() uses, such as 1, 4, 5 and the quote code 34, the
            // list has values like -1 and 1000. The parser has to cope with any of them, whatever
            // carried text comes with it.
            static const int states[] = {0, 1, 3, 4, 5, 34, 39, -1, 7, 1000, 0x12, 0x14, 0x25, 0x3F, 2, 256};
            const int state = states[random.bounded(int(std::size(states)))];
            // Carried texts of raw strings, of code blocks (length-prefixed
            // language, inner state and carried text) and of the JSON stack,
            // well formed or not.
            static const char *const carriedTexts[] = {"", "ab", "1:c1:", "1:c5:ab", "3:xml20:", "3:asm34:",
                                                       "9:c", "-1:c0:", "1:c:x", "5:basic0:", "03", "0+412", "+",
                                                       "4+9999999999"};
            const QString carried = QString::fromLatin1(carriedTexts[random.bounded(int(std::size(carriedTexts)))]);
            const auto first = colour(*parser, text, state, carried, int(random.bounded(4)));
            // Percent-encoding keeps control characters and non-ASCII text readable in the failure
            // message.
            const QByteArray where = text.toUtf8().toPercentEncoding() + " state " + QByteArray::number(state);
            QVERIFY2(first.terminated, where.constData());
            QVERIFY2(first.guardIntact, where.constData());
            // The disassembly parser shows every '-' of a separator line as an em dash.
            const QString kept = dynamic_cast<DisassemblyCodeEditParser *>(parser.get())
                                         && text.startsWith(QLatin1String("---"))
                                     ? QString(text).replace(QLatin1Char('-'), QChar(0x2014))
                                     : text;
            // The random units can include U+FDD0 itself. Such a text is left out of this one
            // comparison, but the other properties still have to hold for it.
            if (!text.contains(QChar(0xFDD0)))
                QVERIFY2(parsertest::stripMarkers(first.units) == kept, where.constData());
            // The same parser object colours the text again, so anything it kept from the first
            // run would show up as a difference. The first run may have had fold flags set while
            // this one has none, so the flags must not influence the units either.
            const auto second = colour(*parser, text, state, carried, 0);
            QVERIFY2(second.units == first.units, where.constData());
        }
    }

    // Every header of the C library and kernel packages coloured line by
    // line from state 0 as the editor does: what pygments' C lexer takes for
    // a comment or a string is one here too (outside directive lines).
    void cHeadersAgainstPygments()
    {
        const QString python = pygmentsoracle::pythonWithPygments();
        if (python.isEmpty())
            return;
        QElapsedTimer timer;
        timer.start();
        const auto [listing, listed] =
            pygmentsoracle::runPython(python, {pygmentsoracle::script, QStringLiteral("headers")});
        QVERIFY2(listed, "the header list could not be made");
        const QStringList headers = QString::fromUtf8(listing).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Guards against a listing that worked but found next to nothing, with which the
        // comparison would pass without testing much.
        QVERIFY(headers.size() > 100);
        bool lexed = false;
        const QJsonArray files = pygmentsoracle::spansOf(python, QStringLiteral("c"), headers, lexed);
        QVERIFY2(lexed, "pygments failed");
        // There has to be one result for each header, so a file dropped on the way is noticed.
        QCOMPARE(files.size(), headers.size());
        QStringList mismatches;
        // One parser serves all files; each file is started from state 0 by the argument of
        // colourFile(), not by a new object.
        CodeEditCParser parser(false);
        for (const QJsonValue &value : files) {
            const QJsonObject file = value.toObject();
            const QString path = file.value(QLatin1String("path")).toString();
            const auto coloured = pygmentsoracle::colourFile(parser, path, 0, mismatches);
            // A header whose comments and strings are all closed ends in state 0. Any other value
            // means that the parser missed a closing mark somewhere, and the file is reported
            // along with the span differences.
            if (coloured.endState != 0)
                mismatches << QStringLiteral("%1: ends in state %2").arg(path).arg(coloured.endState);
            // Directive lines and the lines a final backslash joins to them.
            const QStringList &lines = coloured.lines;
            std::vector<bool> directive(std::size_t(lines.size()), false);
            for (int i = 0; i < lines.size(); ++i) {
                // Looks only one line back, but because that line's own entry is already settled,
                // a chain of any length is followed: for a #define over three lines, the second
                // inherits from the first and the third from the second. The backslash has to be
                // the very last character.
                const bool continued =
                    i > 0 && directive[std::size_t(i - 1)] && lines.at(i - 1).endsWith(QLatin1Char('\\'));
                directive[std::size_t(i)] = continued || lines.at(i).trimmed().startsWith(QLatin1Char('#'));
            }
            pygmentsoracle::compareSpans(coloured, path, file.value(QLatin1String("spans")).toArray(),
                                         pygmentsoracle::commentOrStringStyle,
                                         [&directive](int line) { return directive[std::size_t(line)]; }, mismatches);
        }
        // The casts match the %lld in the format on every platform, whatever integer type size()
        // returns.
        qInfo("headers: %lld files coloured and compared in %lld ms", qlonglong(headers.size()),
              qlonglong(timer.elapsed()));
        // Differences are collected over all files instead of stopping at the first. The message
        // gives the full number but lists no more than 200 of them.
        QVERIFY2(mismatches.isEmpty(), qPrintable(QStringLiteral("%1 mismatches:\n").arg(mismatches.size())
                                                  + mismatches.mid(0, 200).join(QLatin1Char('\n'))));
    }

private:
    // Returns null if the word list is not installed, after require() has been told the reason;
    // callers then leave their test. The pointer is never owned by the caller.
    static HunspellWords *dictionary()
    {
        static const char affix[] = "/usr/share/hunspell/en_US.aff";
        static const char dic[] = "/usr/share/hunspell/en_US.dic";
        if (!testrequire::require(QFile::exists(QString::fromLatin1(dic)),
                                  QStringLiteral("the en_US dictionary is missing (Debian package hunspell-en-us, in "
                                                 "tools/packages.txt)")))
            return nullptr;
        // Constructed on the first call that gets past the check above, and only once, so the
        // files are read a single time. Because the object lives until the program ends, a parser
        // can never be left with a dangling dictionary.
        static HunspellWords words(affix, dic);
        return &words;
    }

    // Supplies the parsers for properties(), by position. Since the position also enters the
    // random seed, a new parser is best added at the end: inserting one earlier would shift the
    // random texts of all parsers behind it.
    static const std::vector<std::pair<const char *, ParserFactory>> &factories()
    {
        static const std::vector<std::pair<const char *, ParserFactory>> all = {
            {"C/C++", [] { return std::make_unique<CodeEditCParser>(false); }},
            {"C/C++ with calls", [] { return std::make_unique<CodeEditCParser>(true); }},
            {"standard, case-blind", [] { return std::make_unique<CodeEditStandardParser>(false, true); }},
            {"DocGen", [] { return std::make_unique<CodeEditDocGenParser>(); }},
            {"plain stand-in", [] { return std::make_unique<CodeEditPlainTextParser>(); }},
            {"assembly", [] { return std::make_unique<CodeEditAssemblyParser>(); }},
            {"XML", [] { return std::make_unique<CodeEditXMLParser>(); }},
            {"HTML", [] { return std::make_unique<CodeEditHTMLParser>(); }},
            {"XC", [] { return std::make_unique<CodeEditXCParser>(); }},
            {"MD", [] { return std::make_unique<CodeEditMDParser>(); }},
            {"Java", [] { return std::make_unique<CodeEditJavaParser>(); }},
            {"JavaScript", [] { return std::make_unique<CodeEditJavaScriptParser>(); }},
            {"Volbrix", [] { return std::make_unique<CodeEditVolbrixParser>(); }},
            {"QxDoc", [] { return std::make_unique<CodeEditQxDocParser>(); }},
            {"link script", [] { return std::make_unique<CodeEditIARLinkScriptParser>(); }},
            {"batch", [] { return std::make_unique<CodeEditBatchParser>(); }},
            {"STAPL", [] { return std::make_unique<CodeEditSTAPLParser>(); }},
            {"SVF", [] { return std::make_unique<CodeEditSVFParser>(); }},
            {"CMake", [] { return std::make_unique<CodeEditCMakeParser>(); }},
            {"Python", [] { return std::make_unique<CodeEditPythonParser>(); }},
            {"JSON", [] { return std::make_unique<CodeEditJSONParser>(); }},
            {"device tree", [] { return std::make_unique<CodeEditDTSParser>(); }},
            {"VHDL", [] { return std::make_unique<CodeEditVHDLParser>(); }},
            {"Markdown", [] { return std::make_unique<CodeEditMarkdownParser>(); }},
            {"YAML", [] { return std::make_unique<CodeEditYAMLParser>(); }},
            {"Forth", [] { return std::make_unique<CodeEditForthParser>(); }},
            {"disassembly", [] { return std::make_unique<DisassemblyCodeEditParser>(); }},
        };
        return all;
    }
};

// Creates a QCoreApplication and no GUI application, in keeping with staysHeadless(), which also
// needs that object for the path of the executable. The moc file is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(ParserCoreTest)
#include "tst_parsercore.moc"
