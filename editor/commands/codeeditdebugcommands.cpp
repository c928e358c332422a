// The debugger commands of the code editor that hand the caret line or the
// expression under the caret to the debugger windows (through the editor
// host's debugger windows). Lines go out counted from 1.

#include "editor/core/codeedittoolcommands.h"

#include "editor/core/codeeditcaret.h"
#include "editor/core/codeeditsearch.h"
#include "editor/core/codeeditselectionqueries.h"
#include "editor/core/codeeditstate.h"
#include "editor/core/editorhost.h"
#include "editor/document/codedocument.h"
#include "support/gui/guihost.h"

// Named: the library is compiled in unity batches.
namespace editordebugcommands {

EditorDebugWindows &debugWindows()
{
    return *editorHost()->debugWindows();
}

} // namespace editordebugcommands

using namespace editordebugcommands;

// The selected text on one line, else the word at the caret.
QString CodeEditToolCommands::expressionAtCaret() const
{
    return m_parts.search.selectionOrWordAtCaret();
}

int CodeEditToolCommands::caretLine() const
{
    return m_parts.caret.position().line;
}

void CodeEditToolCommands::editBreakpoint()
{
    debugWindows().editBreakpoint(m_parts.document.path(), caretLine() + 1);
}

void CodeEditToolCommands::locateDisassembly()
{
    const qint64 address = m_parts.host.addressOfLine(caretLine());
    if (address != -1)
        debugWindows().locateDisassembly(address);
}

void CodeEditToolCommands::addToWatch()
{
    const QString expression = expressionAtCaret();
    if (!expression.isEmpty())
        debugWindows().addWatch(m_parts.document.path(), caretLine() + 1, expression);
    GuiHost *host = guiHost();
    const int state = host->mainWindowState();
    if (host->isDebugging() || state == 2 || state == 3)
        debugWindows().showWatchWindow();
}

void CodeEditToolCommands::removeFromWatch()
{
    const QString expression = expressionAtCaret();
    if (!expression.isEmpty())
        debugWindows().removeWatch(expression);
}

void CodeEditToolCommands::locateMemory()
{
    const QString expression = expressionAtCaret();
    debugWindows().locateMemory(QLatin1Char('&') + expression, QStringLiteral("sizeof(") + expression
                                                                   + QLatin1Char(')'));
}

void CodeEditToolCommands::quickWatch()
{
    m_parts.host.quickWatch(caretLine() + 1, expressionAtCaret());
}

void CodeEditToolCommands::setExpressionBreakpoint()
{
    debugWindows().setExpressionBreakpoint(m_parts.document.path(), caretLine() + 1, expressionAtCaret());
}

void CodeEditToolCommands::runScript()
{
    const CodeEditSelectionQueries &selection = m_parts.selection;
    debugWindows().runScript(m_parts.document.path(), selection.text({0, 0}, selection.endOfDocument()));
}
