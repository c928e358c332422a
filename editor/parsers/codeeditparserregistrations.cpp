/*
 * Builds the table that ties each language's name, extensions and file names to a factory for its
 * parser, and defines a parser that writes no style markers. The rows are made and normalised on
 * the first call of codeEditParserRegistrations() and shared by reference afterwards. Building
 * them makes no parser object: one comes into being when a row's factory is called, and the caller
 * owns it.
 */
#include "editor/parsers/codeeditparserregistrations.h"

#include "editor/parsers/codeeditassemblyparser.h"
#include "editor/parsers/codeeditbatchparser.h"
#include "editor/parsers/codeeditcmakeparser.h"
#include "editor/parsers/codeeditcparser.h"
#include "editor/parsers/codeeditdocgenparser.h"
#include "editor/parsers/codeeditdtsparser.h"
#include "editor/parsers/codeeditforthparser.h"
#include "editor/parsers/codeeditiarlinkscriptparser.h"
#include "editor/parsers/codeeditjavaparser.h"
#include "editor/parsers/codeeditjavascriptparser.h"
#include "editor/parsers/codeeditjsonparser.h"
#include "editor/parsers/codeeditmarkdownparser.h"
#include "editor/parsers/codeeditpythonparser.h"
#include "editor/parsers/codeeditstaplparser.h"
#include "editor/parsers/codeeditsvfparser.h"
#include "editor/parsers/codeeditvhdlparser.h"
#include "editor/parsers/codeeditvolbrixparser.h"
#include "editor/parsers/codeeditxcparser.h"
#include "editor/parsers/codeeditxmlparser.h"
#include "editor/parsers/codeedityamlparser.h"
#include "editor/parsers/styledlinewriter.h"
#include "settings/macros/studioutilities.h"
#include "support/productidentity.h"

void CodeEditPlainTextParser::parseLine(const ushort *text, CodeEditStyledText &out, CodeEditFoldCounts &)
{
    StyledLineWriter writer(out, text);
    currentStyle = 0;
    // A null text skips the loop and still gets its terminator.
    for (const ushort *in = text; in && *in; ++in)
        writer.put(*in);
    writer.terminate();
}

namespace {

// The arguments are captured by value, so the factory can outlive this call and be run many times.
// With `make<CodeEditCParser>(false)` every run passes false to the constructor.
template<typename Parser, typename... Arguments>
std::function<std::unique_ptr<CodeEditParser>()> make(Arguments... arguments)
{
    return [=] { return std::unique_ptr<CodeEditParser>(std::make_unique<Parser>(arguments...)); };
}

// Doubled or trailing spaces give no empty entry. That matters because an empty extension stands
// for files without one.
QStringList split(const char *list)
{
    return QString::fromLatin1(list).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The product's additional assembler suffix, when it has one, comes first.
QStringList assemblerExtensions()
{
    QStringList extensions = split("asm s S inc");
    // An empty suffix must not be prepended: it would register the assembler for files without an
    // extension.
    if (const QString extra = QString::fromLatin1(extraAssemblerSuffix()); !extra.isEmpty())
        extensions.prepend(extra);
    return extensions;
}

std::vector<CodeEditParserRegistration> makeRegistrations()
{
    // The order of the rows is the order of registration. The flag before the factory is
    // productLayer, true for the last two rows only.
    std::vector<CodeEditParserRegistration> rows = {
        {"&Java", split("java"), {}, false, make<CodeEditJavaParser>()},
        {"JavaScri&pt", split("js jse"), {}, false, make<CodeEditJavaScriptParser>()},
        {"&XML", split("xml xsl fo svd kwp kws qxProject"), {}, false, make<CodeEditXMLParser>()},
        {"&HTML", split("htm html"), {}, false, make<CodeEditHTMLParser>()},
        {"&VHDL", split("vhd vhdl bsd bsdl"), {}, false, make<CodeEditVHDLParser>()},
        // C and the C++ extensions, always (the header list holds the empty
        // extension: files without one are coloured as C).
        {"&C/C++", split("c h") + cppSourceFileExtensions() + cppHeaderFileExtensions(), {}, false,
         make<CodeEditCParser>(false)},
        {"Link script", split("ld icf"), {}, false, make<CodeEditIARLinkScriptParser>()},
        {"XC", split("xc"), {}, false, make<CodeEditXCParser>()},
        {"&Forth", split("fth f fs"), {}, false, make<CodeEditForthParser>()},
        {"Volbrix", split("bas"), {}, false, make<CodeEditVolbrixParser>()},
        {"Markdown", split("md"), {}, false, make<CodeEditMarkdownParser>()},
        {"&Assembly Language", assemblerExtensions(), {}, false, make<CodeEditAssemblyParser>()},
        {"&Batch File", split("bat"), {}, false, make<CodeEditBatchParser>()},
        {"&DocGen", split("dg"), {}, false, make<CodeEditDocGenParser>()},
        {"CMake File", split("cmake"), {QStringLiteral("CMakeLists.txt")}, false, make<CodeEditCMakeParser>()},
        {"Device Tree", split("dts dtsi dts_compiled overlay"), {}, false, make<CodeEditDTSParser>()},
        {"YAML", split("yaml"), {}, false, make<CodeEditYAMLParser>()},
        {"Python", split("py"), {}, false, make<CodeEditPythonParser>()},
        {"JSON", split("json"), {}, false, make<CodeEditJSONParser>()},
        {"&SVF", split("svf"), {}, true, make<CodeEditSVFParser>()},
        {"STAP&L", split("stp stapl jam"), {}, true, make<CodeEditSTAPLParser>()},
    };
    // Extensions are keys in lower case: "S" and "s" are one.
    for (CodeEditParserRegistration &row : rows) {
        // Turns "qxProject" into "qxproject". The exact names in fileNames, such as
        // "CMakeLists.txt", keep their case.
        for (QString &extension : row.extensions)
            extension = extension.toLower();
        // Has to follow the lower-casing: "asm s S inc" first becomes "asm s s inc" and only then
        // loses its second "s".
        row.extensions.removeDuplicates();
    }
    return rows;
}

} // namespace

const std::vector<CodeEditParserRegistration> &codeEditParserRegistrations()
{
    // A function-local static is initialised once, even when several threads arrive together, and
    // lasts until the program ends, so callers may keep the reference.
    static const std::vector<CodeEditParserRegistration> rows = makeRegistrations();
    return rows;
}
