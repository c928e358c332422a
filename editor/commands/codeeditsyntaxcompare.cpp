// The syntax check of a document (in memory by its checker, else by the
// solution's "Syntax Checker" tool through the editor host) and the
// comparison of the editor's copy with the file on disk.

#include "editor/core/codeedit.h"

#include "editor/commands/codesyntaxchecker.h"
#include "editor/commands/textfilelines.h"
#include "editor/companions/diffdialog.h"
#include "editor/core/editorhost.h"
#include "editor/parsers/codeeditline.h"

// Named: the library is compiled in unity batches.
namespace editorsyntaxcompare {

QStringList editorLines(const CodeEdit &editor)
{
    QStringList texts;
    texts.reserve(editor.buffer.lineCount());
    for (const auto &line : editor.buffer.lines)
        texts.append(line->text);
    return texts;
}

} // namespace editorsyntaxcompare

using namespace editorsyntaxcompare;

bool CodeEdit::canCheckSyntax() const
{
    if (syntaxChecker())
        return true;
    ProjectElement *element = editorHost()->elementForFile(path());
    return element && editorHost()->canCheckSyntax(element);
}

void CodeEditToolCommands::checkSyntax()
{
    CodeEdit &editor = m_editor;
    if (CodeSyntaxChecker *checker = editor.syntaxChecker()) {
        QString message;
        int line = 0;
        int column = 0;
        if (checker->check(editorLines(editor).join(QLatin1Char('\n')), &message, &line, &column, 0)) {
            Q_EMIT editor.message(QStringLiteral("No syntax errors detected"));
            return;
        }
        Q_EMIT editor.error(QStringLiteral("Syntax error: %1").arg(message));
        editor.gotoLine(line, -1);
        const CodeEditLine *record = editor.buffer.lineAt(editor.fields.caret.line);
        const int length = record ? int(record->text.size()) : 0;
        editor.setCaretPosition({editor.fields.caret.line, std::clamp(column - 1, 0, length)}, false);
        return;
    }
    EditorHost *host = editorHost();
    ProjectElement *element = host->elementForFile(editor.path());
    if (!element || !host->canCheckSyntax(element))
        return;
    editor.save();
    host->runSyntaxChecker(element);
}

void CodeEditToolCommands::compareToDisk()
{
    CodeEdit &editor = m_editor;
    const QString name = editor.path().fileName();
    DiffDialog dialog(&editor, name + QStringLiteral(" (in editor)"), name + QStringLiteral(" (on disk)"),
                      editorLines(editor), readTextFileLines(editor.path().toString(), editor.document.codecName()),
                      QStringLiteral("Comparing editor copy of %1 and disk copy").arg(name));
    m_editor.questions().runCompareDialog(dialog);
}
