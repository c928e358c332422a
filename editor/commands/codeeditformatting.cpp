// Source formatting of the code editor: through the document's language
// server while its process runs, else through clang-format; and the on-save
// clean-ups (trailing white space, tab clean-up, format on save with
// clang-format) applied as one undo step before the document is written.
// clang-format runs by argument vector with its input on standard input,
// at most 10 s for each of starting, writing and finishing.

#include "editor/core/codeedit.h"

#include "editor/core/codeeditsettingvalues.h"
#include "editor/core/editorhost.h"
#include "editor/parsers/codeeditline.h"
#include "languageserver/server.h"
#include "project/buildlogsink.h"
#include "settings/macros/macrotable.h"
#include "settings/macros/studiomacros.h"
#include "support/diagnosticlog.h"
#include "support/gui/guihost.h"
#include "support/runcommand.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

// Named: the library is compiled in unity batches.
namespace editorformatting {

constexpr int clangFormatTimeout = 10000;

QString documentText(const CodeEditBuffer &buffer)
{
    QStringList texts;
    texts.reserve(buffer.lineCount());
    for (const auto &line : buffer.lines)
        texts.append(line->text);
    return texts.join(QLatin1Char('\n'));
}

// The standard error of clang-format: up to its first NUL, as Latin-1, in
// the Code Formatter log, and raw in the diagnostic log.
void reportErrorOutput(const QByteArray &errorOutput)
{
    if (errorOutput.isEmpty())
        return;
    const qsizetype nul = errorOutput.indexOf('\0');
    const QString text = QString::fromLatin1(nul < 0 ? errorOutput : errorOutput.left(nul));
    if (BuildLogSink *log = editorHost()->codeFormatterLog())
        log->addError(text);
    logMessage("error", LogNewline, "code format error: %s", errorOutput.constData());
}

// Line feeds wanted at the end of a fully formatted text.
void appendLinesAtEnd(QByteArray &output)
{
    const int wanted = std::clamp(codeEditSettings::integer("Text Editor/Extra Formatting/LinesAtEOF", 0), 0, 100);
    if (wanted <= 0)
        return;
    output.append(QByteArray(output.endsWith('\n') ? wanted - 1 : wanted, '\n'));
}

} // namespace editorformatting

using namespace editorformatting;

QString CodeEditToolCommands::clangFormatProgram()
{
    if (MacroTable *macros = guiHost()->macroTable()) {
        const QString installed = macros->expandMacros(QStringLiteral("$(StudioDir)/llvm/bin/clang-format"));
        const QFileInfo info(installed);
        if (info.isFile() && info.isExecutable())
            return installed;
    }
    for (const char *name : {"clang-format-16", "clang-format"}) {
        const QString found = QStandardPaths::findExecutable(QLatin1String(name));
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

bool CodeEditToolCommands::runClangFormat(bool selectionOnly)
{
    const QString program = clangFormatProgram();
    if (program.isEmpty()) {
        logMessage("error", LogNewline, "code format failed (%d)", -1);
        m_parts.status.showStatus(CodeEditStatusLine::Kind::Error, QStringLiteral("clang-format not found"));
        return false;
    }
    const QFileInfo file(m_parts.document.path().toString());
    QStringList arguments;
    if (codeEditSettings::boolean("Text Editor/Use .clang-format File", false))
        arguments << QStringLiteral("--style=file");
    else
        arguments << QStringLiteral("--style=file:") + userDataDirectory() + QStringLiteral("/studio-clang-format.yaml");
    arguments << QStringLiteral("--assume-filename=") + file.absoluteFilePath();
    if (selectionOnly) {
        const auto [first, end] = m_parts.selection.selectedLineRange(m_parts.caret.selection());
        arguments << QStringLiteral("--lines=%1:%2").arg(first + 1).arg(end);
    }
    const QByteArray input = documentText(m_parts.buffer).toUtf8();
    QByteArray output;
    QByteArray errorOutput;
    const int result = runProcessWithInput(program, arguments, file.absolutePath(), input, output, errorOutput,
                                           clangFormatTimeout);
    if (result != 0) {
        logMessage("error", LogNewline, "code format failed (%d)", result);
        reportErrorOutput(errorOutput);
        return false;
    }
    if (!selectionOnly)
        appendLinesAtEnd(output);
    if (output != input) {
        const CodeEditBufferPosition caret = m_parts.caret.position();
        const int top = m_parts.host.topLine();
        m_parts.brackets.beginTransaction(0, 0);
        m_parts.host.updateLines(QString::fromUtf8(output).split(QLatin1Char('\n')), true);
        m_parts.caret.setPosition(caret, false);
        m_parts.host.setTopLine(top);
        m_parts.brackets.endTransaction(0);
    }
    reportErrorOutput(errorOutput);
    return true;
}

bool CodeEditToolCommands::applySaveCleanups()
{
    CodeEditToolHost &host = m_parts.host;
    CodeEditBrackets &brackets = m_parts.brackets;
    const CodeEditBufferPosition caret = m_parts.caret.position();
    const int top = host.topLine();
    const bool trailingSpace = codeEditSettings::boolean("Text Editor/Delete Trailing Space On Save", false);
    const int tabs = codeEditSettings::integer("Text Editor/Cleanup Tabs On Save", 0);
    const bool format = codeEditSettings::boolean("Text Editor/Format On Save", false);
    if (!trailingSpace && tabs <= 0 && !format)
        return true;
    bool formatted = true;
    brackets.beginTransaction(0, 0);
    if (trailingSpace)
        host.deleteTrailingWhitespace();
    if (tabs == 1 || tabs == 2) {
        brackets.beginTransaction(0, 0);
        if (tabs == 2) {
            host.tabify(0, m_parts.buffer.lineCount() - 1);
        } else {
            host.selectAll();
            host.untabify(0, m_parts.buffer.lineCount() - 1);
        }
        host.setTopLine(top);
        m_parts.caret.setPosition(caret, true);
        brackets.endTransaction(0);
    }
    if (format)
        formatted = runClangFormat(false);
    brackets.endTransaction(0);
    return formatted;
}

// The server formats while its process starts or runs; its answer (kinds 7
// and 8) is applied by the editor's result handling.
void CodeEdit::sourceFormat()
{
    const bool selection = isSelecting();
    if (!server || !server->isRunning()) {
        tools.runClangFormat(selection);
        return;
    }
    const int tabSize = fields.options.tabSize;
    const bool spaces = !fields.options.useTabs;
    if (!selection) {
        languageServerState.pendingRequests[7] = server->formatting(this, tabSize, spaces);
        return;
    }
    const auto [first, end] = selectedLineRange(caret.selection());
    const int last = std::max(first, end - 1);
    const CodeEditLine *lastLine = buffer.lineAt(last);
    const int lastLength = lastLine ? int(lastLine->text.size()) : 0;
    languageServerState.pendingRequests[8] =
        server->rangeFormatting(this, {{0, first}, {lastLength, last}}, tabSize, spaces);
}
