#include "editor/parsers/codeeditparserregistrations.h"

#include "editor/parsers/codeeditcparser.h"
#include "editor/parsers/codeeditdocgenparser.h"
#include "editor/parsers/styledlinewriter.h"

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

std::vector<CodeEditParserRegistration> makeRegistrations()
{
    std::vector<CodeEditParserRegistration> rows = {
        {"&Java", split("java"), {}, false, standIn()},
        {"JavaScri&pt", split("js jse"), {}, false, standIn()},
        {"&XML", split("xml xsl fo svd kwp kws qxProject"), {}, false, standIn()},
        {"&HTML", split("htm html"), {}, false, standIn()},
        {"&VHDL", split("vhd vhdl bsd bsdl"), {}, false, standIn()},
        // Files without an extension are coloured as C.
        {"&C/C++", split("c h cpp cxx cc cppm cxxm ccm ixx hpp hxx hh") << QString() << QStringLiteral("ipp"), {},
         false, make<CodeEditCParser>(false)},
        {"Link script", split("ld icf"), {}, false, standIn()},
        {"XC", split("xc"), {}, false, standIn()},
        {"&Forth", split("fth f fs"), {}, false, standIn()},
        {"Volbrix", split("bas"), {}, false, standIn()},
        {"Markdown", split("md"), {}, false, standIn()},
        {"&Assembly Language", split("asm s S inc"), {}, false, standIn()},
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
