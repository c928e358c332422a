// The commands that leave the current place: next and previous function,
// definition, declaration, references and rename through the editor host,
// and web queries on the selected text.

#include "editor/core/codeedit.h"
#include "editor/core/codeeditcaret.h"
#include "editor/core/codeeditcommandoperations.h"
#include "editor/core/codeeditlanguageserverstate.h"
#include "editor/core/codeeditnavigationoperations.h"
#include "editor/core/codeeditplacementoperations.h"
#include "editor/core/codeeditsearch.h"
#include "editor/core/codeeditselectionqueries.h"
#include "editor/core/codeeditstatusline.h"
#include "editor/document/codedocument.h"
#include "editor/core/editorhost.h"
#include "languageserver/protocolnames.h"
#include "languageserver/server.h"
#include "support/gui/guihost.h"

#include <QUrl>

#include <algorithm>

namespace {

bool serverRunning(const LanguageServer::Server *server)
{
    return server && server->isRunning();
}

} // namespace

void CodeEditNavigationOperations::placeCaretOnLine(int line)
{
    // A 0-based line of the function list, gone to as the Go To Line
    // command goes (1-based, no column).
    m_parts.placement.gotoLine(line + 1, -1);
}

void CodeEditNavigationOperations::findNextFunction()
{
    const auto &functions = m_parts.languageServerState.functionList;
    const int caretLine = m_parts.caret.position().line;
    const auto next = std::upper_bound(functions.begin(), functions.end(), caretLine,
                                       [](int line, const QPair<int, QString> &entry) { return line < entry.first; });
    if (next == functions.end()) {
        m_parts.status.showStatus(CodeEditStatusLine::Kind::Message, QStringLiteral("No next procedure"));
        return;
    }
    placeCaretOnLine(next->first);
}

void CodeEditNavigationOperations::findPrevFunction()
{
    const auto &functions = m_parts.languageServerState.functionList;
    const int caretLine = m_parts.caret.position().line;
    const auto after = std::lower_bound(functions.begin(), functions.end(), caretLine,
                                        [](const QPair<int, QString> &entry, int line) { return entry.first < line; });
    if (after == functions.begin()) {
        m_parts.status.showStatus(CodeEditStatusLine::Kind::Message, QStringLiteral("No next procedure"));
        return;
    }
    placeCaretOnLine(std::prev(after)->first);
}

void CodeEditNavigationOperations::goToDefinition()
{
    m_parts.view.goToDefinition(commandPosition());
}

void CodeEditNavigationOperations::goToDeclaration()
{
    goToDeclaration(commandPosition());
}

void CodeEditNavigationOperations::goToDeclaration(const CodeEditBufferPosition &position)
{
    editorHost()->requestDeclaration(position, m_parts.document.path(), m_parts.serverDocument.server);
}

void CodeEditNavigationOperations::findReferences()
{
    // The URI the document was opened under: one encoder for every sender.
    editorHost()->findReferences(LanguageServer::pathToUri(m_parts.document.path()), commandPosition());
}

void CodeEditNavigationOperations::renameSymbol()
{
    const LanguageServer::TextDocumentInterface &document = m_parts.serverDocument;
    if (!serverRunning(document.server))
        return;
    const std::optional<QString> name = askText(&m_parts.widget, QStringLiteral("Rename Symbol"),
                                                QStringLiteral("Enter new name"),
                                                m_parts.search.selectionOrWordAtCaret());
    if (!name || name->isEmpty())
        return;
    editorHost()->requestRename(m_parts.caret.position(), document.uri, *name, document.server);
}

void CodeEditNavigationOperations::executeQuery(const QString &query)
{
    // The word the caret is in; between two blanks there is none (the
    // nearest word of selectWord is not what the caret points at).
    if (!m_parts.caret.isSelecting())
        m_parts.commands.selectWordAt(false);
    if (!m_parts.caret.isSelecting())
        return;
    // The text goes into the address encoded, so that it cannot add
    // parameters or change the address.
    const QString text = QString::fromLatin1(QUrl::toPercentEncoding(m_parts.selection.selectedText()));
    if (GuiHost *host = guiHost())
        host->externalBrowserShowURL(query.arg(text));
}

void CodeEdit::quickFix(const CodeEditAnnotationPairs &annotations, const CodeEditBufferPosition &position,
                        bool showPosition)
{
    navigation.quickFix(annotations, position, showPosition);
}

void CodeEdit::quickFix(const CodeEditBufferPosition &position)
{
    navigation.quickFix(position);
}

void CodeEdit::quickFix()
{
    navigation.quickFix();
}

void CodeEdit::findNextFunction()
{
    navigation.findNextFunction();
}

void CodeEdit::findPrevFunction()
{
    navigation.findPrevFunction();
}

void CodeEdit::goToDefinition()
{
    navigation.goToDefinition();
}

void CodeEdit::goToDeclaration()
{
    navigation.goToDeclaration();
}

void CodeEdit::goToDeclaration(const CodeEditBufferPosition &position)
{
    navigation.goToDeclaration(position);
}

void CodeEdit::findReferences()
{
    navigation.findReferences();
}

void CodeEdit::renameSymbol()
{
    navigation.renameSymbol();
}

void CodeEdit::executeQuery(const QString &query)
{
    navigation.executeQuery(query);
}

