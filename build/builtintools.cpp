#include "build/builtintools.h"

#include "icons/images.h"

#include <QPixmap>

namespace {

QPixmap imageOrNone(QPixmap *image)
{
    return image ? *image : QPixmap();
}

} // namespace

DisassemblerTool::DisassemblerTool(QObject *parent)
        : InternalTool(imageOrNone(disassemblyPixmap()), parent, "Tool.Disassembler")
{
}

CodeEditorTool::CodeEditorTool(QObject *parent)
        : InternalTool(imageOrNone(codeEditorToolPixmap()), parent, "Tool.CodeEditor")
{
}

bool CodeEditorTool::isApplicable() const
{
    return targetIsElementOrLocalFile();
}

BinaryEditorTool::BinaryEditorTool(QObject *parent)
        : InternalTool(imageOrNone(binaryEditorToolPixmap()), parent, "Tool.BinaryEditor")
{
}

bool BinaryEditorTool::isApplicable() const
{
    return targetIsElementOrLocalFile();
}

ExternalEditorTool::ExternalEditorTool(QObject *parent)
        : InternalTool(imageOrNone(externalEditorToolPixmap()), parent, "Tool.ExternalEditor")
{
}

bool ExternalEditorTool::isApplicable() const
{
    // Which external editor is set is the main window's to say; until it
    // can be asked, a file target is enough.
    return targetIsElementOrLocalFile();
}

DefaultBrowserTool::DefaultBrowserTool(QObject *parent)
        : InternalTool(imageOrNone(webBrowserToolPixmap()), parent, "Tool.SystemWebBrowser")
{
}

bool DefaultBrowserTool::isApplicable() const
{
    return targetElement() == nullptr && !targetFile().isEmpty();
}

PreprocessorTool::PreprocessorTool(QObject *parent, bool showDefines)
        : PreprocessorTool(parent, "Tool.Preprocessor", showDefines)
{
}

PreprocessorTool::PreprocessorTool(QObject *parent, const char *name, bool showDefines)
        : InternalTool(QPixmap(), parent, name), m_showDefines(showDefines)
{
}

ShowDefinesTool::ShowDefinesTool(QObject *parent) : PreprocessorTool(parent, "Tool.ShowDefines", true) {}

SyntaxCheckerTool::SyntaxCheckerTool(QObject *parent)
        : InternalBuildTool(QPixmap(), parent, "Tool.SyntaxChecker", QStringLiteral("Syntax Checker"),
                            QStringLiteral("Checking Syntax"))
{
}

CodeFormatterTool::CodeFormatterTool(QObject *parent)
        : InternalBuildTool(QPixmap(), parent, "Tool.CodeFormatter", QStringLiteral("Code Formatter"),
                            QStringLiteral("Formatting Code"))
{
}
