// The debugger commands of the code editor that hand the caret line or the
// expression under the caret to the debugger windows (through the editor
// host's debugger windows). Lines go out counted from 1.

#include "editor/core/codeedit.h"

#include "editor/core/editorhost.h"
#include "support/gui/guihost.h"

// Named: the library is compiled in unity batches.
namespace editordebugcommands {

// The selected text on one line, else the word at the caret.
QString expressionAtCaret(const CodeEdit &editor)
{
    return editor.search.selectionOrWordAtCaret();
}

EditorDebugWindows &debugWindows()
{
    return *editorHost()->debugWindows();
}

} // namespace editordebugcommands

using namespace editordebugcommands;

void CodeEditToolCommands::editBreakpoint()
{
    CodeEdit &editor = m_editor;
    debugWindows().editBreakpoint(editor.path(), editor.fields.caret.line + 1);
}

void CodeEditToolCommands::locateDisassembly()
{
    const qint64 address = m_editor.addressOfLine(m_editor.fields.caret.line);
    if (address != -1)
        debugWindows().locateDisassembly(address);
}

void CodeEditToolCommands::addToWatch()
{
    CodeEdit &editor = m_editor;
    const QString expression = expressionAtCaret(editor);
    if (!expression.isEmpty())
        debugWindows().addWatch(editor.path(), editor.fields.caret.line + 1, expression);
    GuiHost *host = guiHost();
    const int state = host->mainWindowState();
    if (host->isDebugging() || state == 2 || state == 3)
        debugWindows().showWatchWindow();
}

void CodeEditToolCommands::removeFromWatch()
{
    const QString expression = expressionAtCaret(m_editor);
    if (!expression.isEmpty())
        debugWindows().removeWatch(expression);
}

void CodeEditToolCommands::locateMemory()
{
    const QString expression = expressionAtCaret(m_editor);
    debugWindows().locateMemory(QLatin1Char('&') + expression, QStringLiteral("sizeof(") + expression
                                                                   + QLatin1Char(')'));
}

void CodeEditToolCommands::quickWatch()
{
    CodeEdit &editor = m_editor;
    debugWindows().quickWatch(&editor, editor.path(), editor.fields.caret.line + 1, expressionAtCaret(editor));
}

void CodeEditToolCommands::setExpressionBreakpoint()
{
    CodeEdit &editor = m_editor;
    debugWindows().setExpressionBreakpoint(editor.path(), editor.fields.caret.line + 1, expressionAtCaret(editor));
}

void CodeEditToolCommands::runScript()
{
    CodeEdit &editor = m_editor;
    debugWindows().runScript(editor.path(), editor.text({0, 0}, editor.endOfDocument()));
}
