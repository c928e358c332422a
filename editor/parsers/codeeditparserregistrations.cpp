#include "editor/parsers/codeeditparserregistrations.h"

#include "editor/parsers/codeeditassemblyparser.h"
#include "editor/parsers/codeeditcparser.h"
#include "editor/parsers/codeeditdocgenparser.h"
#include "editor/parsers/codeeditjavaparser.h"
#include "editor/parsers/codeeditjavascriptparser.h"
#include "editor/parsers/codeeditvolbrixparser.h"
#include "editor/parsers/codeeditxcparser.h"
#include "editor/parsers/codeeditxmlparser.h"
#include "editor/parsers/styledlinewriter.h"
#include "settings/macros/studioutilities.h"
#include "support/productidentity.h"

void CodeEditPlainTextParser::parseLine(const ushort *text, CodeEditStyledText &out, CodeEditFoldCounts &)
{
    StyledLineWriter writer(out, text);
    currentStyle = 0;
    for (const ushort *in = text; in && *in; ++in)
        writer.put(*in);
    writer.terminate();
}

namespace {

template<typename Parser, typename... Arguments>
std::function<std::unique_ptr<CodeEditParser>()> make(Arguments... arguments)
{
    return [=] { return std::unique_ptr<CodeEditParser>(std::make_unique<Parser>(arguments...)); };
}

const auto standIn = make<CodeEditPlainTextParser>;

QStringList split(const char *list)
{
    return QString::fromLatin1(list).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The product's additional assembler suffix, when it has one, comes first.
QStringList assemblerExtensions()
{
    QStringList extensions = split("asm s S inc");
    if (const QString extra = QString::fromLatin1(extraAssemblerSuffix()); !extra.isEmpty())
        extensions.prepend(extra);
    return extensions;
}

std::vector<CodeEditParserRegistration> makeRegistrations()
{
    std::vector<CodeEditParserRegistration> rows = {
        {"&Java", split("java"), {}, false, make<CodeEditJavaParser>()},
        {"JavaScri&pt", split("js jse"), {}, false, make<CodeEditJavaScriptParser>()},
        {"&XML", split("xml xsl fo svd kwp kws qxProject"), {}, false, make<CodeEditXMLParser>()},
        {"&HTML", split("htm html"), {}, false, make<CodeEditHTMLParser>()},
        {"&VHDL", split("vhd vhdl bsd bsdl"), {}, false, standIn()},
        // C and the C++ extensions, always (the header list holds the empty
        // extension: files without one are coloured as C).
        {"&C/C++", split("c h") + cppSourceFileExtensions() + cppHeaderFileExtensions(), {}, false,
         make<CodeEditCParser>(false)},
        {"Link script", split("ld icf"), {}, false, standIn()},
        {"XC", split("xc"), {}, false, make<CodeEditXCParser>()},
        {"&Forth", split("fth f fs"), {}, false, standIn()},
        {"Volbrix", split("bas"), {}, false, make<CodeEditVolbrixParser>()},
        {"Markdown", split("md"), {}, false, standIn()},
        {"&Assembly Language", assemblerExtensions(), {}, false, make<CodeEditAssemblyParser>()},
        {"&Batch File", split("bat"), {}, false, standIn()},
        {"&DocGen", split("dg"), {}, false, make<CodeEditDocGenParser>()},
        {"CMake File", split("cmake"), {QStringLiteral("CMakeLists.txt")}, false, standIn()},
        {"Device Tree", split("dts dtsi dts_compiled overlay"), {}, false, standIn()},
        {"YAML", split("yaml"), {}, false, standIn()},
        {"Python", split("py"), {}, false, standIn()},
        {"JSON", split("json"), {}, false, standIn()},
        {"&SVF", split("svf"), {}, true, standIn()},
        {"STAP&L", split("stp stapl jam"), {}, true, standIn()},
    };
    // Extensions are keys in lower case: "S" and "s" are one.
    for (CodeEditParserRegistration &row : rows) {
        for (QString &extension : row.extensions)
            extension = extension.toLower();
        row.extensions.removeDuplicates();
    }
    return rows;
}

} // namespace

const std::vector<CodeEditParserRegistration> &codeEditParserRegistrations()
{
    static const std::vector<CodeEditParserRegistration> rows = makeRegistrations();
    return rows;
}
