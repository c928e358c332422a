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

QString documentText(const CodeEdit &editor)
{
    QStringList texts;
    texts.reserve(editor.buffer.lineCount());
    for (const auto &line : editor.buffer.lines)
        texts.append(line->text);
    return texts.join(QLatin1Char('\n'));
}

CodeEditSelection currentSelection(const CodeEdit &editor)
{
    return {editor.fields.selectionAnchor, editor.fields.selectionEnd};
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
    CodeEdit &editor = m_editor;
    const QString program = clangFormatProgram();
    if (program.isEmpty()) {
        logMessage("error", LogNewline, "code format failed (%d)", -1);
        Q_EMIT editor.error(QStringLiteral("clang-format not found"));
        return false;
    }
    const QFileInfo file(editor.path().toString());
    QStringList arguments;
    if (codeEditSettings::boolean("Text Editor/Use .clang-format File", false))
        arguments << QStringLiteral("--style=file");
    else
        arguments << QStringLiteral("--style=file:") + userDataDirectory() + QStringLiteral("/studio-clang-format.yaml");
    arguments << QStringLiteral("--assume-filename=") + file.absoluteFilePath();
    if (selectionOnly) {
        const auto [first, end] = editor.selectedLineRange(currentSelection(editor));
        arguments << QStringLiteral("--lines=%1:%2").arg(first + 1).arg(end);
    }
    const QByteArray input = documentText(editor).toUtf8();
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
        const CodeEditBufferPosition caret = editor.fields.caret;
        const int top = editor.topLine();
        editor.beginTransaction(0, 0);
        editor.editOperations.updateLines(QString::fromUtf8(output).split(QLatin1Char('\n')), true);
        editor.setCaretPosition(caret, false);
        editor.setTopLine(top);
        editor.endTransaction(0);
    }
    reportErrorOutput(errorOutput);
    return true;
}

bool CodeEditToolCommands::applySaveCleanups()
{
    CodeEdit &editor = m_editor;
    const CodeEditBufferPosition caret = editor.fields.caret;
    const int top = editor.topLine();
    const bool trailingSpace = codeEditSettings::boolean("Text Editor/Delete Trailing Space On Save", false);
    const int tabs = codeEditSettings::integer("Text Editor/Cleanup Tabs On Save", 0);
    const bool format = codeEditSettings::boolean("Text Editor/Format On Save", false);
    if (!trailingSpace && tabs <= 0 && !format)
        return true;
    bool formatted = true;
    editor.beginTransaction(0, 0);
    if (trailingSpace)
        editor.deleteTrailingWhitespace();
    if (tabs == 1 || tabs == 2) {
        editor.beginTransaction(0, 0);
        if (tabs == 2) {
            editor.tabify(0, editor.buffer.lineCount() - 1);
        } else {
            editor.selectAll();
            editor.untabify(0, editor.buffer.lineCount() - 1);
        }
        editor.setTopLine(top);
        editor.setCaretPosition(caret, true);
        editor.endTransaction(0);
    }
    if (format)
        formatted = runClangFormat(false);
    editor.endTransaction(0);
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
    const auto [first, end] = selectedLineRange(currentSelection(*this));
    const int last = std::max(first, end - 1);
    const CodeEditLine *lastLine = buffer.lineAt(last);
    const int lastLength = lastLine ? int(lastLine->text.size()) : 0;
    languageServerState.pendingRequests[8] =
        server->rangeFormatting(this, {{0, first}, {lastLength, last}}, tabSize, spaces);
}
