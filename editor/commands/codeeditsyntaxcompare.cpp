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

// Gives one entry per buffer line, with no line ends in the texts put there by this function;
// callers that need a single text join the entries themselves.
QStringList editorLines(const CodeEditBuffer &buffer)
{
    QStringList texts;
    texts.reserve(buffer.lineCount());
    for (const auto &line : buffer.lines)
        texts.append(line->text);
    return texts;
}

} // namespace editorsyntaxcompare

using namespace editorsyntaxcompare;

bool CodeEdit::canCheckSyntax() const
{
    // An in-memory checker answers for the document by itself; the host is asked about the project
    // element only when there is none. checkSyntax() chooses in the same order, so the two have to
    // change together.
    if (syntaxChecker())
        return true;
    ProjectElement *element = editorHost()->elementForFile(path());
    return element && editorHost()->canCheckSyntax(element);
}

void CodeEditToolCommands::checkSyntax()
{
    if (CodeSyntaxChecker *checker = m_parts.host.syntaxChecker()) {
        QString message;
        int line = 0;
        int column = 0;
        if (checker->check(editorLines(m_parts.buffer).join(QLatin1Char('\n')), &message, &line, &column, 0)) {
            m_parts.status.showStatus(CodeEditStatusLine::Kind::Message, QStringLiteral("No syntax errors detected"));
            return;
        }
        m_parts.status.showStatus(CodeEditStatusLine::Kind::Error, QStringLiteral("Syntax error: %1").arg(message));
        // The jump comes first and the caret's line is read back afterwards, so the column is
        // clamped against the line the caret really landed on. The checker's column is lowered by
        // one to a text index: column 5 gives index 4, or 3 on a line of three characters, and
        // column 0 gives 0.
        m_parts.placement.gotoLine(line, -1);
        const int caretLine = m_parts.caret.position().line;
        const CodeEditLine *record = m_parts.buffer.lineAt(caretLine);
        const int length = record ? int(record->text.size()) : 0;
        m_parts.caret.setPosition({caretLine, std::clamp(column - 1, 0, length)}, false);
        return;
    }
    EditorHost *host = editorHost();
    ProjectElement *element = host->elementForFile(m_parts.document.path());
    if (!element || !host->canCheckSyntax(element))
        return;
    // The tool is handed the project element, not the editor's text, so the document is saved
    // before it runs.
    m_parts.host.save();
    host->runSyntaxChecker(element);
}

void CodeEditToolCommands::compareToDisk()
{
    const CodeDocument &document = m_parts.document;
    const QString name = document.path().fileName();
    // The left side comes from the buffer, unsaved edits included, and the right side is read from
    // disk with the document's own codec, so that both sides are decoded alike.
    DiffDialog dialog(&m_parts.widget, name + QStringLiteral(" (in editor)"), name + QStringLiteral(" (on disk)"),
                      editorLines(m_parts.buffer), readTextFileLines(document.path().toString(), document.codecName()),
                      QStringLiteral("Comparing editor copy of %1 and disk copy").arg(name));
    m_parts.host.questions().runCompareDialog(dialog);
}
