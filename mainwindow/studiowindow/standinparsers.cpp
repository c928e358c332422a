#include "mainwindow/studiowindow/standinparsers.h"

#include "editor/parsers/codeeditstyledtext.h"
#include "settings/macros/studioutilities.h"
#include "support/productidentity.h"

#include <memory>

namespace {

struct ParserRow
{
    const char *className;
    QStringList extensions;
    QStringList fileNames;
    const char *caption;
};

QStringList cAndCppExtensions()
{
    return QStringList{QStringLiteral("c"), QStringLiteral("h")} + cppSourceFileExtensions()
        + cppHeaderFileExtensions();
}

QStringList assemblerExtensions()
{
    QStringList extensions{QStringLiteral("asm"), QStringLiteral("s"), QStringLiteral("S"), QStringLiteral("inc")};
    const QString extra = QString::fromLatin1(extraAssemblerSuffix());
    if (!extra.isEmpty())
        extensions.prepend(extra);
    return extensions;
}

QList<ParserRow> parserRows()
{
    return {
        {"CodeEditJavaParser", {"java"}, {}, "&Java"},
        {"CodeEditJavaScriptParser", {"js", "jse"}, {}, "JavaScri&pt"},
        {"CodeEditXMLParser", {"xml", "xsl", "fo", "svd", "kwp", "kws", "qxProject"}, {}, "&XML"},
        {"CodeEditHTMLParser", {"htm", "html"}, {}, "&HTML"},
        {"CodeEditVHDLParser", {"vhd", "vhdl", "bsd", "bsdl"}, {}, "&VHDL"},
        {"CodeEditCParser", cAndCppExtensions(), {}, "&C/C++"},
        {"CodeEditIARLinkScriptParser", {"ld", "icf"}, {}, "Link script"},
        {"CodeEditXCParser", {"xc"}, {}, "XC"},
        {"CodeEditForthParser", {"fth", "f", "fs"}, {}, "&Forth"},
        {"CodeEditVolbrixParser", {"bas"}, {}, "Volbrix"},
        {"CodeEditMarkdownParser", {"md"}, {}, "Markdown"},
        {"CodeEditAssemblyParser", assemblerExtensions(), {}, "&Assembly Language"},
        {"CodeEditBatchParser", {"bat"}, {}, "&Batch File"},
        {"CodeEditDocGenParser", {"dg"}, {}, "&DocGen"},
        {"CodeEditCMakeParser", {"cmake"}, {"CMakeLists.txt"}, "CMake File"},
        {"CodeEditDTSParser", {"dts", "dtsi", "dts_compiled", "overlay"}, {}, "Device Tree"},
        {"CodeEditYAMLParser", {"yaml"}, {}, "YAML"},
        {"CodeEditPythonParser", {"py"}, {}, "Python"},
        {"CodeEditJSONParser", {"json"}, {}, "JSON"},
    };
}

// The XML checker is registered right after this row.
constexpr int checkerAfterRow = 4;

} // namespace

void StandInParser::parseLine(const ushort *text, CodeEditStyledText &out, CodeEditFoldCounts &counts)
{
    Q_UNUSED(counts);
    out.append(text);
}

bool StandInSyntaxChecker::checkSyntax(const QString &text, QString &message)
{
    Q_UNUSED(text);
    message.clear();
    return true;
}

void registerStandInParsers()
{
    const QList<ParserRow> rows = parserRows();
    for (int row = 0; row < rows.size(); ++row) {
        const ParserRow &entry = rows.at(row);
        const QString className = QString::fromLatin1(entry.className);
        registerCodeEditParser(entry.extensions, entry.fileNames, QString::fromUtf8(entry.caption),
                               std::make_unique<StandInParser>(className));
        if (row == checkerAfterRow) {
            registerSyntaxChecker({QStringLiteral("xml"), QStringLiteral("xsl"), QStringLiteral("fo"),
                                   QStringLiteral("htm"), QStringLiteral("html"), QStringLiteral("svd"),
                                   QStringLiteral("kwp"), QStringLiteral("kws"), QStringLiteral("qxProject")},
                                  std::make_unique<StandInSyntaxChecker>(QStringLiteral("CodeSyntaxXMLChecker")));
        }
    }
}
