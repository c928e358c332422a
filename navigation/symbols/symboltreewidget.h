#pragma once

// The tree of the symbols a language server reports. In the document scope
// it asks for the symbols of the active code editor's document and filters
// them by its query itself; in the workspace scope the server filters by
// the query and the tree by the further words. Symbols are ranked (names
// starting with the query first), listed flat or under one row per kind
// group, and the current row is kept across refreshes by its dotted path.
// The source navigator and the symbol search pop-up embed it.

#include "languageserver/clientinterface.h"
#include "languageserver/symbolmatch.h"
#include "widgets/itemviews/studiotreewidget.h"

#include <QPointer>

#include <cstdint>
#include <memory>

class QMenu;
class SymbolTreeSymbolItem;
class SymbolTreeView;
class SymbolTreeViewAdapter;

namespace LanguageServer {
class Server;
}

class SymbolTreeWidget : public StudioTreeWidget, public LanguageServer::ClientInterface
{
    Q_OBJECT

public:
    explicit SymbolTreeWidget(QWidget *parent = nullptr);
    ~SymbolTreeWidget() override;

    // 1: the symbols of the active document; 0: of the workspace. Set by
    // the owner, then refresh().
    int scope() const { return m_scope; }
    void setScope(int scope) { m_scope = scope; }
    // 1: grouped under one row per kind; 0: flat.
    int grouping() const { return m_grouping; }
    void setGrouping(int grouping) { m_grouping = grouping; }

    // The id of the request whose answer is awaited; -1 for none.
    int pendingRequest() const { return m_pendingRequest; }
    const QString &query() const { return m_search.query(); }
    const QStringList &filterWords() const { return m_search.filterWords(); }
    // The context menu for a point of the viewport (entries for a symbol
    // row under it, then Refresh); the caller owns it.
    std::unique_ptr<QMenu> contextMenu(const QPoint &pos);
    // The tree as the symbol search pop-up sees it; owned by the tree.
    SymbolTreeView *view();

    void resultReceived(const QString &method, const JSON::Value &result, int id) override;

Q_SIGNALS:
    void refreshed(uint32_t symbols, uint32_t items);
    void symbolActivated(SymbolTreeSymbolItem *item);

public Q_SLOTS:
    // A search text; a new request only when its words changed.
    void setQuery(const QString &text);
    // Sends the request for the query again (clears the tree when empty).
    void refresh();
    void goToDefinition();
    void goToDeclaration();
    void findReferences();
    void itemActivated(QTreeWidgetItem *item, int column);
    void customContextMenuRequested(const QPoint &pos);

private:
    SymbolTreeSymbolItem *currentSymbol() const;
    void updateMessage();
    void addRows(const QList<LanguageServer::SymbolRow> &rows);
    LanguageServer::Server *runningServer();

    int m_scope = 0;
    int m_grouping = 0;
    int m_pendingRequest = -1;
    LanguageServer::SymbolQuery m_search;
    // The server the requests went to, whose pending list names this tree.
    QPointer<LanguageServer::Server> m_server;
    std::unique_ptr<SymbolTreeViewAdapter> m_view;
};

// Installs the factory through which the symbol search pop-up makes its
// symbol tree. The main window calls it once at start.
void installSymbolTreeFactory();
