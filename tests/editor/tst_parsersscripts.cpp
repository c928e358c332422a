// The script and data parsers: link scripts, batch files, STAPL, SVF, CMake,
// Python and JSON, line by line and on real files.

#include "editor/parsers/codeeditbatchparser.h"
#include "editor/parsers/codeeditcmakeparser.h"
#include "editor/parsers/codeeditiarlinkscriptparser.h"
#include "editor/parsers/codeeditjsonparser.h"
#include "editor/parsers/codeeditparserregistrations.h"
#include "editor/parsers/codeeditpythonparser.h"
#include "editor/parsers/codeeditstaplparser.h"
#include "editor/parsers/codeeditsvfparser.h"
#include "parserrows.h"
#include "stapl/staplparser.h"
#include "stapl/staplrecordinglog.h"
#include "tests/testrequire.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

using parserrows::add;
using parserrows::Row;

namespace {

// Each entry pairs the short key that opens a row in lines_data() with a function that makes a new
// parser on every call. The map is a function-local static, built on the first call, so the
// returned reference stays valid for the rest of the run. A parser added to the row table needs an
// entry here under the same key.
const std::map<QString, parserrows::Factory> &factories()
{
    static const std::map<QString, parserrows::Factory> all = {
        {"link", [] { return std::make_unique<CodeEditIARLinkScriptParser>(); }},
        {"batch", [] { return std::make_unique<CodeEditBatchParser>(); }},
        {"stapl", [] { return std::make_unique<CodeEditSTAPLParser>(); }},
        {"svf", [] { return std::make_unique<CodeEditSVFParser>(); }},
        {"cmake", [] { return std::make_unique<CodeEditCMakeParser>(); }},
        {"python", [] { return std::make_unique<CodeEditPythonParser>(); }},
        {"json", [] { return std::make_unique<CodeEditJSONParser>(); }},
    };
    return all;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// is not a test itself: it fills the table for the slot it is named after, which then runs once
// per row. So lines() and brokenJson() each depend on their _data partner.
class ParsersScriptsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lines_data();
    void lines() { parserrows::check(factories()); }
    void wordLists();
    void registered();
    void jsonStackAcrossLines();
    void jsonDeepNestingIsBounded();
    void staplFixtureIsARealScript();
    void realPython();
    void realJson();
    void brokenJson_data();
    void brokenJson();
    void realCMake();
};

// A row holds the parser key, the input line and the expected rendering, then optionally the state
// before and after, the carried string before and after, and two counts. In the rendering, «n»
// marks a place where style n is set. A mark may repeat the style already in force, as in
// "«0»Define «0»DEFINE", so the rows pin where the parser starts a run as well as the colours.
void ParsersScriptsTest::lines_data()
{
    parserrows::addColumns();
    // Link scripts: the standard parser with case-sensitive words and calls.
    add("link keyword", {"link", "define", "«3»define"});
    add("link case-sensitive", {"link", "Define DEFINE", "«0»Define «0»DEFINE"});
    add("link place", {"link", "place in ROM_region { readonly };",
                       "«3»place«0» «3»in«0» «0»ROM_region «7»{«0» «3»readonly«0» «7»};"});
    // The state and the carried string stay empty here; the one '{' shows only in the last two
    // numbers, which go up by 1 each.
    add("link block opens a fold", {"link", "block A {", "«3»block«0» «0»A «7»{", 0, 0, {}, {}, 1, 1});
    add("link call", {"link", "isdefinedsymbol (", "«9»isdefinedsymbol «7»("});
    // A word before '(' takes the call style 9, as in the isdefinedsymbol row, but the keyword
    // look-up wins: "end" is in the word list, so it stays 3.
    add("link keyword before paren", {"link", "end(", "«3»end«7»("});
    // Only sizes in the word list are coloured. It has u8 and i32 but no 64-bit words, so u64
    // comes out as plain text.
    add("link sized words", {"link", "u8 i32 u64", "«3»u8«0» «3»i32«0» «0»u64"});
    // Batch files: three letters make a REM line, the keywords stay exact.
    add("batch rem", {"batch", "rem note", "«2»rem note"});
    add("batch REM", {"batch", "REM note", "«2»REM note"});
    add("batch Rem alone", {"batch", "Rem", "«2»Rem"});
    // Only the first three letters are compared, without a check that the word ends there, so
    // "remove" turns the whole line into a comment.
    add("batch remove is a comment", {"batch", "remove x", "«2»remove x"});
    add("batch echo", {"batch", "echo off", "«3»echo«0» «0»off"});
    add("batch ECHO", {"batch", "ECHO off", "«0»ECHO «0»off"});
    add("batch indented rem", {"batch", "  rem x", "  «2»rem x"});
    // The comment rule holds only at the start of a line, after optional blanks. Further along,
    // "rem" is an ordinary keyword in style 3 and the text after it is coloured word by word.
    add("batch rem after &", {"batch", "echo x & rem note", "«3»echo«0» «0»x «7»&«0» «3»rem«0» «0»note"});
    add("batch call colour", {"batch", "mylabel(", "«9»mylabel«7»("});
    // State 1 goes in and comes out again: a comment line must hand on the state it was given and
    // not reset it to 0.
    add("batch rem keeps state", {"batch", "rem x", "«2»rem x", 1, 1});
    // STAPL: upper-case words, case-sensitive.
    add("stapl drscan", {"stapl", "DRSCAN 8, $FF;", "«3»DRSCAN«0» «1»8«7»,«0» $«0»FF«7»;"});
    add("stapl lower case", {"stapl", "drscan DrScan", "«0»drscan «0»DrScan"});
    add("stapl states", {"stapl", "IRSTOP IDLE;", "«3»IRSTOP«0» «3»IDLE«7»;"});
    add("stapl CHR$ never matches", {"stapl", "CHR$", "«0»CHR$"});
    add("stapl call", {"stapl", "MYPROC (", "«9»MYPROC «7»("});
    add("stapl keyword before paren", {"stapl", "INT(", "«3»INT«7»("});
    // SVF: lower-cased look-up, no state.
    add("svf sir", {"svf", "SIR 8 TDI (0F);", "«3»SIR «1»8 «3»TDI «7»(«1»0F«7»);"});
    // SVF has two word lists with a colour each: commands such as STATE get 3, state names such as
    // IDLE get 6. The lists are lower case, so these upper-case words match only because the
    // look-up lowers them first.
    add("svf state", {"svf", "STATE IDLE;", "«3»STATE «6»IDLE«7»;"});
    add("svf runtest", {"svf", "RUNTEST 100 TCK ENDSTATE RESET;", "«3»RUNTEST «1»100 «6»TCK «3»ENDSTATE «6»RESET«7»;"});
    // A word made up of hexadecimal digits counts as a number. That is also why the single letters
    // in the "a/b" row below get style 1.
    add("svf hex word", {"svf", "DEADBEEF", "«1»DEADBEEF"});
    add("svf exponent", {"svf", "1E-3", "«1»1E«7»-«1»3"});
    add("svf bang comment", {"svf", "! comment", "«2»! comment"});
    add("svf slash comment", {"svf", "// comment", "«2»// comment"});
    add("svf single slash", {"svf", "a/b", "«1»a«7»/«1»b"});
    // A tab ends the run and sets style 0, while a space, as in the next row, simply goes on in
    // the style of the word before it. The CMake parser makes the same distinction in its own tab
    // and space rows.
    add("svf tab switches", {"svf", "SIR\tTDI", "«3»SIR«0»\t«3»TDI"});
    add("svf space keeps", {"svf", "SIR  TDI", "«3»SIR  TDI"});
    // The incoming 34 is neither used nor cleared: SIR is still coloured as a command, and 34
    // comes out unchanged.
    add("svf keeps no state", {"svf", "SIR", "«3»SIR", 34, 34});
    // CMake.
    add("cmake if", {"cmake", "if(FOO)", "«3»if«0»(FOO)"});
    add("cmake IF", {"cmake", "IF(FOO)", "IF(FOO)"});
    add("cmake reference in string", {"cmake", "set(X \"a ${B} c\")", "«3»set«0»(X «1»\"a ${B} c\"«0»)"});
    // The reference ends at the brace that matches its first one. In "${A_${B}} x" the first '}'
    // closes only the inner reference, so style 6 runs on to the second. In the next row that
    // second brace is absent and the colour reaches the end of the line.
    add("cmake nested reference", {"cmake", "${A_${B}} x", "«6»${A_${B}} «0»x"});
    add("cmake unclosed reference", {"cmake", "${A_${B}", "«6»${A_${B}"});
    // A backslash at the end of the line keeps the string open, and the state handed on is the
    // code of the quote character itself. The next row starts from that value and returns to 0 at
    // the closing quote.
    add("cmake string continued", {"cmake", "\"abc\\", "«1»\"abc\\", 0, '"'});
    add("cmake string goes on", {"cmake", "def\" x", "«1»def\" «0»x", '"', 0});
    // A line of blanks must pass the open-string state through. If it reset the state, the rest of
    // a continued string would be coloured as code.
    add("cmake blank line keeps state", {"cmake", "  ", "  ", '"', '"'});
    add("cmake comment", {"cmake", "  # note", "  «2»# note"});
    add("cmake number", {"cmake", "3rd", "«1»3rd"});
    add("cmake fraction", {"cmake", "1.5", "«1»1«0».«1»5"});
    add("cmake tab switches", {"cmake", "set\tx", "«3»set«0»\tx"});
    add("cmake space keeps", {"cmake", "set x", "«3»set «0»x"});
    // The underscore does not belong to the word here, so the "if" after it is looked up by itself
    // and found.
    add("cmake underscore", {"cmake", "set _if", "«3»set «0»_«3»if"});
    add("cmake lone dollar", {"cmake", "set $x", "«3»set «0»$x"});
    // Python.
    add("python def", {"python", "def f(x):", "«3»def «0»f(x):"});
    add("python keyword case", {"python", "Def TRUE True None print exec", "Def TRUE «3»True None print exec"});
    // State 256 means an open """ string. It lies above the codes of both quote characters, which
    // are 39 and 34, so it can't be mistaken for a string continued by a backslash.
    add("python long string opens", {"python", "\"\"\"doc", "«1»\"\"\"doc", 0, 256});
    add("python long string closes", {"python", "more\"\"\" x", "«1»more\"\"\" «0»x", 256, 0});
    add("python long string blank line", {"python", "   ", "   ", 256, 256});
    // Inside a """ string a backslash does not protect the quotes after it: the three quotes in
    // a\"""b close the string, and b is plain again. The short string in the "escaped quote" row
    // does honour the backslash.
    add("python no escapes in long string", {"python", "a\\\"\"\"b", "«1»a\\\"\"\"«0»b", 256, 0});
    add("python fraction", {"python", "x = 1.5e3", "x = «1»1«0».«1»5e3"});
    add("python word with underscore", {"python", "a_b", "a_b"});
    add("python leading underscore", {"python", "if _init", "«3»if «0»_init"});
    add("python string continued", {"python", "'abc\\", "«1»'abc\\", 0, '\''});
    add("python continued takes first quote", {"python", "'x' y", "«1»'x' «0»y", '\'', 0});
    // The first quote is string text, the second closes, the third opens anew.
    add("python continued ignores triple quote", {"python", "\"\"\" y", "«1»\"\"\" y", '"', 0});
    add("python comment", {"python", "x # note", "x «2»# note"});
    add("python hash in string", {"python", "'#' x", "«1»'#' «0»x"});
    // Three single quotes do not open a long string as """ does: the line is coloured as string
    // text, but no state 256 is expected after it.
    add("python three single quotes", {"python", "'''", "«1»'''"});
    add("python escaped quote", {"python", "\"a\\\"b\" c", "«1»\"a\\\"b\" «0»c"});
    add("python wide character", {"python", "x\u00ffy", "x\u00ffy"});
    // JSON.
    add("json object", {"json", "{\"a\": \"b\", \"c\": -12}",
                        "{«5»\"a\"«0»: «1»\"b\"«0», «5»\"c\"«0»: «1»-12«0»}"});
    // Mended: an empty object's '}' used to show as an error and leave the fold open.
    add("json empty object accepted (mended)", {"json", "{}", "{}"});
    add("json empty object with blanks (mended)", {"json", "{ \t}", "{ \t}"});
    // State 5 stands for an object that has just been opened, where '}' is still allowed. The
    // carried "0" is the state to go back to when the object closes. The next row feeds both
    // values back in and expects 0 and an empty string.
    add("json empty object opens", {"json", "{", "{", 0, 5, {}, "0", 1, 1});
    add("json empty object closes on a later line (mended)", {"json", "  }", "  }", 5, 0, "0", {}, -1, -1});
    add("json empty array", {"json", "[]", "[]"});
    add("json array", {"json", "[1, 2]", "[«1»1«0», «1»2«0»]"});
    add("json string in array", {"json", "[\"s\"]", "[«1»\"s\"«0»]"});
    add("json literals", {"json", "{\"k\": [true, null]}", "{«5»\"k\"«0»: [«3»true«0», «3»null«0»]}"});
    // The word gets no literal style because a colon follows it, unlike the comma and the bracket
    // in the "literals" row. The colon still moves the parser to state 3, the one in which it
    // expects a value.
    add("json true colon is text", {"json", "true:", "true:", 0, 3});
    add("json literal needs a follower", {"json", "[nullx]", "[nullx]"});
    add("json numbers are digits only", {"json", "1.5e3", "«1»1«0».«1»5«0»e«1»3«0»"});
    add("json link", {"json", "\"see http://a.b/c x\"", "«1»\"see «73»http://a.b/c«1» x\"«0»"});
    add("json link stops at quote", {"json", "\"http://a.b/c\"", "«1»\"«73»http://a.b/c«1»\"«0»"});
    // Each opener appends the state it interrupts to the carried string. '{' pushes 0, the colon
    // after "a" sets state 3, and '[' pushes that 3, which gives "03" and two open levels. The
    // next row pops them in reverse order.
    add("json stack handed on", {"json", "{\"a\": [", "{«5»\"a\"«0»: [", 0, 4, {}, "03", 2, 2});
    add("json stack closes", {"json", "]}", "]}", 4, 0, "03", {}, -2, -2});
    // Mended: a backslash takes the next character, so \" stays in the string.
    add("json escaped quote (mended)", {"json", "{\"a\\\"b\": 1}", "{«5»\"a\\\"b\"«0»: «1»1«0»}"});
    // After a comma the object needs another key, so '}' is an error here although it is accepted
    // directly after '{'. The two situations therefore can't share one state.
    add("json trailing comma is an error", {"json", "{\"a\": 1,}", "{«5»\"a\"«0»: «1»1«0»,«37»}«0»"});
    add("json wrong closer is an error", {"json", "[}", "[«37»}«0»"});
    add("json extra closer", {"json", "]", "«37»]«0»"});
    // Each brace gets its own error mark and a return to 0, so a run of errors is not merged into
    // a single span. The row of minus signs below expects the same for numbers.
    add("json errors in a row", {"json", "}}}}", "«37»}«0»«37»}«0»«37»}«0»«37»}«0»"});
    add("json negative numbers", {"json", "----", "«1»-«0»«1»-«0»«1»-«0»«1»-«0»"});
    // A JSON string never continues on the next line. Even with a backslash at the end, the style
    // goes back to 0 and no state is carried.
    add("json string ends with line", {"json", "\"abc\\", "«1»\"abc\\«0»"});
}

// The lists are compared as whole QStringLists, so order and repeats count as well as content. A
// word added to a parser has to be added here at the same position.
void ParsersScriptsTest::wordLists()
{
    // "auto", "size" and "maximum" each appear twice, and the comparison needs both copies.
    // Tidying up the duplicates on one side alone makes the test fail.
    const QStringList link = {
        "define", "simple", "complex", "ranges", "place", "at", "in", "memory", "block", "section", "exported",
        "symbol", "movable", "with", "packing", "none", "zeros", "packbits", "lzss", "lz77", "smash", "auto",
        "smallest", "then", "except", "access", "elastic", "size", "unitbitsize", "unitbytesize", "region", "from",
        "to", "of", "by", "do", "not", "initialize", "auto", "copy", "repeat", "displacement", "maximum",
        "alignment", "fixed", "order", "first", "last", "start", "end", "address", "size", "minimum", "maximum",
        "reverse", "alphabetical", "static", "base", "root", "overlay", "keep", "fill", "expandable", "readonly",
        "ro", "readwrite", "rw", "readexec", "rx", "zeroinit", "zi", "udata8", "u8", "sdata8", "i8", "udata16",
        "u16", "sdata16", "i16", "udata32", "u32", "sdata32", "i32", "default", "algorithm", "integrity", "check",
        "after", "if", "else", "calling", "option", "random", "unwindable", "remark", "warning", "error", "assert",
        "linked", "print", "value"};
    const QStringList batch = {"break", "call", "chcp", "chdir", "cd", "cls", "copy", "ctty", "date", "del", "dir",
                               "echo", "erase", "exit", "for", "goto", "if", "md", "mkdir", "path", "pause",
                               "prompt", "rem", "ren", "rename", "rd", "rmdir", "set", "shift", "time", "type", "ver",
                               "verify", "vol"};
    const QStringList stapl = {
        "ACTION", "BOOLEAN", "CALL", "CRC", "DATA", "DRSCAN", "DRSTOP", "ENDDATA", "ENDPROC", "EXIT", "EXPORT",
        "FOR", "GOTO", "IF", "INTEGER", "IRSCAN", "IRSTOP", "NEXT", "NOTE", "POP", "POSTDR", "POSTIR", "PREDR",
        "PREIR", "PRINT", "PROCEDURE", "PUSH", "STATE", "TRST", "WAIT", "BOOL", "CAPTURE", "CHR$", "COMPARE",
        "CYCLES", "INT", "MAX", "OPTIONAL", "RECOMMENDED", "STEP", "THEN", "TO", "USES", "USEC", "VECTOR", "VMAP",
        "FREQUENCY", "ELSE", "BEGIN", "END", "WHILE", "WEND", "REPEAT", "UNTIL", "RESET", "IDLE", "DRSELECT",
        "DRCAPTURE", "DRSHIFT", "DREXIT1", "DRPAUSE", "DREXIT2", "DRUPDATE", "IRSELECT", "IRCAPTURE", "IRSHIFT",
        "IREXIT1", "IRPAUSE", "IREXIT2", "IRUPDATE"};
    // These words get style 3 and those in svfStates get style 6, so moving a word from one list
    // to the other changes its colour. TCK, for example, is in the second list and is coloured 6
    // in the "runtest" row.
    const QStringList svfCommands = {"enddr", "endir", "frequency", "hdr", "hir", "pio", "piomap",
                                     "runtest", "sdr", "sir", "state", "tdr", "tir", "trst",
                                     "tdi", "tdo", "mask", "smask", "endstate", "maximum"};
    const QStringList svfStates = {"reset", "idle", "drselect", "drcapture", "drshift", "drpause", "drexit1",
                                   "drexit2", "drupdate", "irselect", "ircapture", "irshift", "irpause", "irexit1",
                                   "irexit2", "irupdate", "hz", "in", "out", "tck", "inout", "sec", "on", "off", "z",
                                   "absent"};
    const QStringList cmake = {
        "add_custom_command", "add_custom_target", "add_definitions", "add_dependencies", "add_executable",
        "add_library", "add_subdirectory", "add_test", "aux_source_directory", "break", "build_command",
        "cmake_host_system_information", "cmake_minimum_required", "cmake_parse_arguments", "cmake_policy",
        "configure_file", "continue", "create_test_sourcelist", "ctest_build", "ctest_configure", "ctest_coverage",
        "ctest_empty_binary_directory", "ctest_memcheck", "ctest_read_custom_files", "ctest_run_script",
        "ctest_sleep", "ctest_start", "ctest_submit", "ctest_test", "ctest_update", "ctest_upload",
        "define_property", "enable_language", "enable_testing", "endfunction", "endmacro", "execute_process",
        "export", "file", "find_file", "find_library", "find_package", "find_path", "find_program", "fltk_wrap_ui",
        "function", "get_cmake_property", "get_directory_property", "get_filename_component", "get_property",
        "get_source_file_property", "get_target_property", "get_test_property", "include", "include_directories",
        "include_external_msproject", "include_guard", "include_regular_expression", "install", "link_directories",
        "list", "load_cache", "load_command", "macro", "mark_as_advanced", "math", "message", "option", "project",
        "qt_wrap_cpp", "qt_wrap_ui", "remove_definitions", "return", "separate_arguments", "set",
        "set_directory_properties", "set_property", "set_source_files_properties", "set_target_properties",
        "set_tests_properties", "site_name", "source_group", "string", "target_compile_definitions",
        "target_compile_features", "target_compile_options", "target_include_directories", "target_link_libraries",
        "target_sources", "try_compile", "try_run", "unset", "variable_watch", "build_name", "exec_program",
        "export_library_dependencies", "install_files", "install_programs", "install_targets", "link_libraries",
        "make_directory", "output_required_files", "remove", "subdir_depends", "subdirs", "use_mangled_mesa",
        "utility_source", "variable_requires", "write_file", "else", "elseif", "endif", "if", "endforeach",
        "endwhile", "foreach", "while"};
    const QStringList python = {"and", "as", "assert", "async", "await", "break", "class", "continue", "def", "del",
                                "elif", "else", "except", "exec", "False", "finally", "for", "from", "global", "if",
                                "import", "in", "is", "lambda", "None", "nonlocal", "not", "or", "pass", "print",
                                "raise", "return", "True", "try", "while", "with", "yield"};
    QCOMPARE(CodeEditIARLinkScriptParser().keywords, link);
    QCOMPARE(CodeEditBatchParser().keywords, batch);
    QCOMPARE(CodeEditSTAPLParser().keywords, stapl);
    // This parser keeps its words in commandWords and stateWords, and its general keyword list has
    // to stay empty.
    const CodeEditSVFParser svf;
    QCOMPARE(svf.commandWords, svfCommands);
    QCOMPARE(svf.stateWords, svfStates);
    QVERIFY(svf.keywords.isEmpty());
    QCOMPARE(CodeEditCMakeParser().keywords, cmake);
    QCOMPARE(CodeEditPythonParser().keywords, python);
    const CodeEditJSONParser json;
    // The braces and brackets are expected with a backslash before each, in the form a regular
    // expression takes literally.
    QCOMPARE(json.delimiters(), QStringLiteral("\\{\\}\\[\\]"));
    QVERIFY(json.supportsFolding() && json.supportsSmartIndent());
}

// The registry makes these parsers for their languages, no stand-in.
void ParsersScriptsTest::registered()
{
    // The '&' is part of the key: Qt uses it in menu texts to mark the shortcut letter, and a name
    // without it is a different key.
    const std::map<QString, std::function<bool(CodeEditParser *)>> expected = {
        {"Link script", parserrows::isA<CodeEditIARLinkScriptParser>},
        {"&Batch File", parserrows::isA<CodeEditBatchParser>},
        {"CMake File", parserrows::isA<CodeEditCMakeParser>},
        {"Python", parserrows::isA<CodeEditPythonParser>},
        {"JSON", parserrows::isA<CodeEditJSONParser>},
        {"&SVF", parserrows::isA<CodeEditSVFParser>},
        {"STAP&L", parserrows::isA<CodeEditSTAPLParser>},
    };
    parserrows::checkRegistered(expected);
}

// Colours a small document whose nesting spans several lines, so every closer has to find the
// state that an earlier line left on the stack. It includes an empty object inside an array and an
// escaped quote in a string. A correct run ends in state 0 with an empty stack, both sums at 0 and
// no character in the error style.
void ParsersScriptsTest::jsonStackAcrossLines()
{
    CodeEditJSONParser parser;
    const QStringList lines = {"{", "  \"a\": [", "    {\"b\": {}},", "    [1, {\"c\": true}]", "  ],",
                               "  \"d\": \"x\\\"y\"", "}"};
    const auto file = parserrows::colourLines(parser, lines);
    QCOMPARE(file.endState, 0);
    QCOMPARE(file.endCarried, QString());
    QCOMPARE(file.foldSum, 0);
    QCOMPARE(file.braceSum, 0);
    for (const auto &styles : file.styles)
        QVERIFY(std::find(styles.begin(), styles.end(), CodeEditJSONParser::errorStyle) == styles.end());
}

// 100,000 lines of '[' store at most 1,024 stack entries and the count of
// the deeper ones on every line; as many ']' bring it back to state 0.
void ParsersScriptsTest::jsonDeepNestingIsBounded()
{
    CodeEditJSONParser parser;
    constexpr int depth = 100000;
    int state = 0;
    QString carried;
    int longest = 0;
    for (int i = 0; i < depth; ++i) {
        // The caller keeps the state and the stack: each call receives the values that the
        // previous line returned. Without this hand-over every line would start again at the top
        // level.
        const auto line = parsertest::colour(parser, QStringLiteral("["), state, carried);
        state = line.state;
        carried = line.carried;
        // The stored entries come before a '+' and the count of deeper levels after it. Until the
        // limit is passed there is no '+', so the whole string consists of entries.
        const qsizetype mark = carried.indexOf(QLatin1Char('+'));
        const qsizetype entries = mark < 0 ? carried.size() : mark;
        longest = std::max(longest, int(entries));
        QVERIFY(entries <= CodeEditJSONParser::maximumStoredDepth);
        // Checks the full length too, so that the count can't grow with the depth. With 1,024
        // entries stored, 100,000 openers leave 98,976 to be counted, which is five digits and
        // fits in the eight characters allowed beyond the entries.
        QVERIFY(carried.size() <= CodeEditJSONParser::maximumStoredDepth + 1 + 1 + 6);
    }
    // The checks in the loop would also pass for a parser that stored nothing. This one makes sure
    // the stack was really filled up to its limit.
    QCOMPARE(longest, CodeEditJSONParser::maximumStoredDepth);
    QCOMPARE(state, int(CodeEditJSONParser::Array));
    for (int i = 0; i < depth; ++i) {
        const auto line = parsertest::colour(parser, QStringLiteral("]"), state, carried);
        // A closer without a matching opener would render as "«37»]«0»". The bare bracket thus
        // shows that the level was still known, including the levels that exist only as a count.
        // On failure the message gives the index of the closer.
        QVERIFY2(line.rendered == QStringLiteral("]"), qPrintable(QString::number(i)));
        state = line.state;
        carried = line.carried;
    }
    QCOMPARE(state, 0);
    QCOMPARE(carried, QString());
}

// First runs the fixture through the real STAPL parser, which must report no errors, and only then
// colours it. This way the expected colours rest on a script the language accepts. Four lines are
// then compared exactly, by their zero-based index in the file.
void ParsersScriptsTest::staplFixtureIsARealScript()
{
    const QString path = QStringLiteral(TESSARY_TEST_DATA "/scripts/fixture.stapl");
    const QStringList lines = parserrows::fileLines(path);
    QVERIFY(!lines.isEmpty());
    // The parser works on this log, so the log is declared first: locals are destroyed in reverse
    // order, and it outlives the parser.
    STAPLRecordingLog log;
    STAPLParser stapl(log);
    stapl.setUp();
    stapl.setFileName(path);
    stapl.setText(lines.join(QLatin1Char('\n')));
    stapl.parseProgram();
    stapl.checkProgram();
    QCOMPARE(log.errorCount(), 0);
    CodeEditSTAPLParser parser;
    const auto file = parserrows::colourLines(parser, lines);
    QCOMPARE(file.endState, 0);
    QCOMPARE(file.foldSum, 0);
    // Colours one line by itself, with no state passed in from the line before.
    auto rendered = [&](int index) { return parsertest::colour(parser, lines.at(index)).rendered; };
    QCOMPARE(rendered(0), QStringLiteral("«3»ACTION«0» «0»PROGRAM «7»=«0» «0»DO_IT«7»;"));
    QCOMPARE(rendered(3), QStringLiteral("  «3»IRSCAN«0» «1»4«7»,«0» «6»#0101«0»«7»;"));
    QCOMPARE(rendered(4), QStringLiteral("  «3»DRSCAN«0» «1»8«7»,«0» $«0»A5«7»;"));
    QCOMPARE(rendered(5), QStringLiteral("  «3»STATE«0» «3»IDLE«7»;"));
}

// Compares the colours with Python's own tokenizer on real source files. The helper script returns
// JSON with a "files" array, and each entry names a path and the spans found in it. Mismatches are
// collected over all files and reported together at the end, so one run shows more than the first
// difference.
void ParsersScriptsTest::realPython()
{
    if (testrequire::requireProgram(QStringLiteral("python3"), QStringLiteral("python3")).isEmpty())
        return;
    QElapsedTimer timer;
    timer.start();
    bool ok = false;
    const QString json = parserrows::runPython({QStringLiteral(TESSARY_TEST_DATA "/scriptspans.py"), "python"}, ok);
    QVERIFY2(ok, "tokenize failed");
    const QJsonArray files = QJsonDocument::fromJson(json.toUtf8()).object().value(QLatin1String("files")).toArray();
    // Output that can't be read as JSON yields an empty array, and the loop below would then pass
    // without comparing anything. The lower bound rules that out.
    QVERIFY(files.size() > 100);
    QStringList mismatches;
    CodeEditPythonParser parser;
    for (const QJsonValue &value : files) {
        const QJsonObject file = value.toObject();
        const QStringList lines = parserrows::fileLines(file.value(QLatin1String("path")).toString());
        const auto coloured = parserrows::colourLines(parser, lines);
        // The first callback gives the style a span must have: kind 0 is expected in the comment
        // style 2, every other kind in the string style 1. The second one returns false for every
        // line; the CMake test uses it to pick out particular lines.
        parserrows::compareSpans(
            file, coloured, lines,
            [](int kind, int style) { return style == (kind == 0 ? 2 : 1); },
            [](const QString &) { return false; }, mismatches);
    }
    qInfo("python: %lld files in %lld ms", qlonglong(files.size()), qlonglong(timer.elapsed()));
    QVERIFY2(mismatches.isEmpty(), qPrintable(parserrows::mismatchReport(mismatches)));
}

// The helper prints one path per line for files that Python's json module can load. Since these
// are valid JSON, the parser must finish each of them in state 0 with an empty stack and balanced
// sums, and must not use the error style anywhere.
void ParsersScriptsTest::realJson()
{
    if (testrequire::requireProgram(QStringLiteral("python3"), QStringLiteral("python3")).isEmpty())
        return;
    bool ok = false;
    const QStringList paths =
        parserrows::runPython({QStringLiteral(TESSARY_TEST_DATA "/scriptspans.py"), "json"}, ok).split('\n', Qt::SkipEmptyParts);
    QVERIFY2(ok, "json.load failed");
    QVERIFY(!paths.isEmpty());
    QStringList mismatches;
    CodeEditJSONParser parser;
    for (const QString &path : paths) {
        const auto file = parserrows::colourLines(parser, parserrows::fileLines(path));
        // A single wrong step in the nesting usually shows up here even if no character was
        // marked. The report cuts the stack to 20 characters, because it can hold over a thousand.
        if (file.endState != 0 || !file.endCarried.isEmpty() || file.foldSum != 0 || file.braceSum != 0)
            mismatches << QStringLiteral("%1: ends in state %2, stack '%3', folds %4, braces %5")
                              .arg(path)
                              .arg(file.endState)
                              .arg(file.endCarried.left(20))
                              .arg(file.foldSum)
                              .arg(file.braceSum);
        for (std::size_t line = 0; line < file.styles.size(); ++line) {
            const auto &styles = file.styles[line];
            const auto error = std::find(styles.begin(), styles.end(), CodeEditJSONParser::errorStyle);
            // Reports only the first error on each line, since others on the same line often
            // follow from it. Line and column are turned from zero-based indexes into 1-based
            // numbers.
            if (error != styles.end()) {
                mismatches << QStringLiteral("%1:%2:%3: error style").arg(path).arg(line + 1).arg(error - styles.begin() + 1);
                break;
            }
        }
    }
    qInfo("json: %lld files", qlonglong(paths.size()));
    QVERIFY2(mismatches.isEmpty(), qPrintable(parserrows::mismatchReport(mismatches)));
}

// Each file contains one mistake, and the second column names the one character that must carry
// the error style. "3:3" is the third character of the third line.
void ParsersScriptsTest::brokenJson_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("errors"); // line:column of each error character, 1-based
    QTest::newRow("extra closer") << "extra-closer.json" << "5:1";
    QTest::newRow("wrong closer") << "wrong-closer.json" << "3:3";
    QTest::newRow("trailing comma") << "trailing-comma.json" << "4:1";
}

// Collects the position of every character in the error style and compares the joined list with
// the expected one. An error that is missing, misplaced or additional fails the test, so the
// parser also has to recover after the mistake.
void ParsersScriptsTest::brokenJson()
{
    QFETCH(QString, file);
    QFETCH(QString, errors);
    const QStringList lines = parserrows::fileLines(QStringLiteral(TESSARY_TEST_DATA "/scripts/") + file);
    QVERIFY(!lines.isEmpty());
    CodeEditJSONParser parser;
    const auto coloured = parserrows::colourLines(parser, lines);
    QStringList found;
    for (std::size_t line = 0; line < coloured.styles.size(); ++line)
        for (std::size_t column = 0; column < coloured.styles[line].size(); ++column)
            if (coloured.styles[line][column] == CodeEditJSONParser::errorStyle)
                found << QStringLiteral("%1:%2").arg(line + 1).arg(column + 1);
    QCOMPARE(found.join(QLatin1Char(' ')), errors);
}

// Colours the modules installed with CMake and compares the comments with the spans that Pygments
// finds. As in the Python test, all differences are gathered before the final check.
void ParsersScriptsTest::realCMake()
{
    if (testrequire::requireProgram(QStringLiteral("python3"), QStringLiteral("python3")).isEmpty())
        return;
    QStringList modules;
    // A directory that does not exist gives an empty list and not an error, which is why the list
    // is tested right after the loop. Sorting by name keeps the order of the report stable.
    for (const QFileInfo &info :
         QDir(QStringLiteral("/usr/share/cmake-3.25/Modules")).entryInfoList({"*.cmake"}, QDir::Files, QDir::Name))
        modules << info.absoluteFilePath();
    if (!testrequire::require(!modules.isEmpty(),
                              QStringLiteral("the CMake modules are missing (Debian package cmake-data, with cmake)")))
        return;
    bool ok = false;
    const QString json =
        parserrows::runPython(QStringList{QStringLiteral(TESSARY_TEST_DATA "/scriptspans.py"), "cmake"} + modules, ok);
    QVERIFY2(ok, "pygments failed (Debian package python3-pygments)");
    const QJsonArray files = QJsonDocument::fromJson(json.toUtf8()).object().value(QLatin1String("files")).toArray();
    // The helper must return one entry for each module passed to it; otherwise a skipped file
    // would go unnoticed.
    QCOMPARE(files.size(), modules.size());
    QStringList mismatches;
    CodeEditCMakeParser parser;
    for (const QJsonValue &value : files) {
        const QJsonObject file = value.toObject();
        const QString path = file.value(QLatin1String("path")).toString();
        const QStringList lines = parserrows::fileLines(path);
        const auto coloured = parserrows::colourLines(parser, lines);
        // A state other than 0 at the end means the parser still believes it is inside a string,
        // so a quote was paired wrongly somewhere in the file.
        if (coloured.endState != 0)
            mismatches << QStringLiteral("%1: ends in state %2").arg(path).arg(coloured.endState);
        // Every span is expected in the comment style 2, whatever its kind. The second callback
        // picks out lines containing "#[", which is how a CMake bracket comment begins.
        parserrows::compareSpans(
            file, coloured, lines, [](int, int style) { return style == 2; },
            [](const QString &line) { return line.contains(QLatin1String("#[")); }, mismatches);
    }
    QVERIFY2(mismatches.isEmpty(), qPrintable(parserrows::mismatchReport(mismatches)));
}

// Creates a QCoreApplication, so the tests run without a display. The .moc file is included below
// because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(ParsersScriptsTest)
#include "tst_parsersscripts.moc"
