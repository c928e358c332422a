/*
 * Asks a language server for symbols and shows the answer as tree rows. A changed search text or a
 * refresh() sends a request and remembers its id; the answer with that id is marked against the
 * search, turned into a flat list of rows and built into items, and then refreshed reports the
 * counts. Activating a symbol or choosing a menu action passes its selection start and document to
 * the navigation host or the references window. The scope is read when the request is sent and
 * again when the answer arrives, which is why setScope() needs a refresh() after it.
 */
#include "navigation/symbols/symboltreewidget.h"

#include "editor/companions/symboltreeview.h"
#include "editor/core/codeedit.h"
#include "framework/guibuilder/guibuilder.h"
#include "languageserver/navigationrequests.h"
#include "languageserver/protocolnames.h"
#include "languageserver/server.h"
#include "navigation/navigationhost.h"
#include "navigation/references/referenceswindow.h"
#include "navigation/symbols/symboltreeitems.h"
#include "navigation/symbols/symboltreeviewadapter.h"
#include "support/gui/guihost.h"
#include "support/json.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QTreeWidgetItemIterator>

namespace {

// The fill of the tree's message badge.
constexpr int messageFill = 3873;

} // namespace

// The adapter connects to this tree's signals from within the member list, which works because the
// base classes are already built by then.
SymbolTreeWidget::SymbolTreeWidget(QWidget *parent)
    : StudioTreeWidget(parent), m_view(std::make_unique<SymbolTreeViewAdapter>(this))
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHeaderHidden(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The qualified name picks the base class's signal; the plain one means this class's slot,
    // which hides it.
    connect(this, &QTreeWidget::itemActivated, this, &SymbolTreeWidget::itemActivated);
    connect(this, &QWidget::customContextMenuRequested, this, &SymbolTreeWidget::customContextMenuRequested);
    updateMessage();
}

// A request still pending would hand its answer to a client that is gone.
SymbolTreeWidget::~SymbolTreeWidget()
{
    // The pointer is null when no request was ever sent or the server has been destroyed since.
    if (m_server)
        m_server->cancelRequests(this);
}

SymbolTreeView *SymbolTreeWidget::view()
{
    return m_view.get();
}

void SymbolTreeWidget::setQuery(const QString &text)
{
    const LanguageServer::SymbolQuery search(text);
    if (search == m_search)
        return;
    // refresh() and updateMessage() both read m_search, so it has to be stored before they run.
    m_search = search;
    refresh();
    updateMessage();
}

LanguageServer::Server *SymbolTreeWidget::runningServer()
{
    LanguageServer::Server *server = navigationHost()->languageServer();
    return server && server->isRunning() ? server : nullptr;
}

void SymbolTreeWidget::refresh()
{
    if (m_search.isEmpty()) {
        // A late answer to an earlier search then no longer matches and cannot fill the emptied
        // tree.
        m_pendingRequest = -1;
        clear();
        Q_EMIT refreshed(0, 0);
        return;
    }
    LanguageServer::Server *server = runningServer();
    // Without a running server the present rows stay and refreshed is not emitted, so a caller
    // cannot count on one signal per call. The same holds below when the document scope finds no
    // code editor.
    if (!server)
        return;
    if (m_scope == 1) {
        const auto *editor = dynamic_cast<CodeEdit *>(guiHost()->activeCodeEditor(1));
        if (!editor)
            return;
        m_pendingRequest = LanguageServer::documentSymbol(*server, this, LanguageServer::pathToUri(editor->path()));
    } else {
        m_pendingRequest = LanguageServer::workspaceSymbol(*server, this, m_search.query());
    }
    // Remembered so that the destructor cancels at the server that was asked, even if the host has
    // another one by then.
    m_server = server;
}

void SymbolTreeWidget::resultReceived(const QString &, const JSON::Value &result, int id)
{
    // Only the latest request counts: if request 5 was followed by 6, the answer to 5 is dropped
    // here.
    if (id != m_pendingRequest)
        return;
    const auto *current = dynamic_cast<SymbolTreeItem *>(currentItem());
    // The path is copied as text because clear() deletes the current item.
    const QString currentPath = current ? current->path() : QString();
    clear();
    // The marks go into the answer itself, which the server hands over as
    // const but owns as a plain value for the length of this call; the
    // rows are made before it returns.
    auto &answer = const_cast<JSON::Value &>(result);
    if (m_scope == 1)
        LanguageServer::markDocumentSymbols(answer, m_search);
    else
        LanguageServer::markWorkspaceSymbols(answer, m_search);
    addRows(LanguageServer::symbolRows(answer, m_scope == 1, m_grouping == 1));

    uint32_t symbols = 0;
    uint32_t items = 0;
    // With no earlier current row there is nothing to look for, so the search counts as done from
    // the start.
    bool found = currentPath.isEmpty();
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        ++items;
        if (dynamic_cast<SymbolTreeSymbolItem *>(*it))
            ++symbols;
        // The static cast relies on addRows() making nothing but SymbolTreeItem rows and their
        // subclass. Of several rows with the same path, the first in tree order becomes current;
        // the loop still runs on, because it also counts.
        if (!found && static_cast<SymbolTreeItem *>(*it)->path() == currentPath) {
            setCurrentItem(*it);
            found = true;
        }
    }
    // Emitted last, so receivers find the new rows and the restored current row in place.
    Q_EMIT refreshed(symbols, items);
}

void SymbolTreeWidget::addRows(const QList<LanguageServer::SymbolRow> &rows)
{
    QList<QTreeWidgetItem *> items;
    items.reserve(rows.size());
    for (const LanguageServer::SymbolRow &row : rows) {
        // row.parent is an index into the same list, and items holds only the rows made so far, so
        // a parent has to come before its children. Parents -1, 0, 1 give three nested levels.
        QTreeWidgetItem *parent = row.parent >= 0 ? items.at(row.parent) : nullptr;
        QTreeWidgetItem *item = nullptr;
        if (row.group) {
            item = parent ? new SymbolTreeItem(parent) : new SymbolTreeItem(this);
            item->setText(0, row.name);
            setSymbolKindIcon(item, row.kind);
        } else {
            auto *symbol = parent ? new SymbolTreeSymbolItem(row, parent) : new SymbolTreeSymbolItem(row, this);
            // The constructor has already put the item into the tree, which setItemWidget() needs
            // to find its place; the view takes ownership of the widget.
            if (row.documentSymbol)
                setItemWidget(symbol, 0, new SymbolTreeSymbolItemWidget(symbol, this));
            item = symbol;
        }
        items.append(item);
    }
    // A second pass, so that rows are expanded once their children are in.
    for (int index = 0; index < rows.size(); ++index)
        if (rows.at(index).expanded)
            items.at(index)->setExpanded(true);
}

SymbolTreeSymbolItem *SymbolTreeWidget::currentSymbol() const
{
    return dynamic_cast<SymbolTreeSymbolItem *>(currentItem());
}

void SymbolTreeWidget::itemActivated(QTreeWidgetItem *item, int)
{
    // A group row or a null item ends here, so goToDefinition() may pass the current item
    // unchecked.
    auto *symbol = dynamic_cast<SymbolTreeSymbolItem *>(item);
    if (!symbol)
        return;
    const LanguageServer::Position &start = symbol->selectionRange().start;
    // documentUri() is evaluated now: a row without its own URI opens in the editor active at this
    // moment, not the one active when the request was sent.
    navigationHost()->openLocation(start.line, start.character, symbol->documentUri());
    Q_EMIT symbolActivated(symbol);
}

void SymbolTreeWidget::goToDefinition()
{
    itemActivated(currentItem(), 0);
}

void SymbolTreeWidget::goToDeclaration()
{
    if (SymbolTreeSymbolItem *symbol = currentSymbol()) {
        const LanguageServer::Position &start = symbol->selectionRange().start;
        navigationHost()->goToDeclaration(start.line, start.character, symbol->documentUri());
    }
}

void SymbolTreeWidget::findReferences()
{
    SymbolTreeSymbolItem *symbol = currentSymbol();
    ReferencesWindow *window = navigationHost()->referencesWindow();
    if (symbol && window)
        window->findReferences(symbol->documentUri(), symbol->selectionRange().start);
}

std::unique_ptr<QMenu> SymbolTreeWidget::contextMenu(const QPoint &pos)
{
    auto menu = std::make_unique<StudioPopupMenu>(this);
    // The point only decides which entries appear; the actions themselves work on the current row.
    if (dynamic_cast<SymbolTreeSymbolItem *>(itemAt(pos))) {
        menu->addAction(iconFromText(QStringLiteral("ActionGoToDefinition")), tr("&Go To Definition"), this,
                        &SymbolTreeWidget::goToDefinition);
        menu->addAction(iconFromText(QStringLiteral("ActionGoToDeclaration")), tr("Go To &Declaration"), this,
                        &SymbolTreeWidget::goToDeclaration);
        menu->addAction(iconFromText(QStringLiteral("EditFindReferences")), tr("&Find References"), this,
                        &SymbolTreeWidget::findReferences);
        menu->addSeparator();
    }
    menu->addAction(iconFromText(QStringLiteral("Refresh")), tr("&Refresh"), this, &SymbolTreeWidget::refresh);
    return menu;
}

void SymbolTreeWidget::customContextMenuRequested(const QPoint &pos)
{
    // exec() returns once the menu is closed, and only then is it destroyed. The point is in
    // viewport coordinates, hence the mapping through viewport().
    const std::unique_ptr<QMenu> menu = contextMenu(pos);
    menu->exec(viewport()->mapToGlobal(pos));
}

void SymbolTreeWidget::updateMessage()
{
    setEmptyMessage(m_search.isEmpty() ? tr("No search filter specified") : QString(), messageFill, -1);
}

void installSymbolTreeFactory()
{
    // The returned view belongs to the new tree and the tree to the parent widget, so the receiver
    // of the view deletes neither.
    setSymbolTreeFactory([](QWidget *parent) { return (new SymbolTreeWidget(parent))->view(); });
}
