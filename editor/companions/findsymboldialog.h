#pragma once

// The symbol search pop-up: a search field and, below it, the matching
// symbols (at most 20 rows high); the keyboard moves through the list while
// the typing cursor stays in the field, and choosing a symbol opens it and
// closes the pop-up. "Windows/Find Symbol Dialog/Scope" ("Document": the
// active document, else the workspace) and ".../Group Symbols" set the
// list's options.

#include "languageserver/clientinterface.h"

#include <QFrame>

#include <cstdint>

class SearchBox;
class SymbolTreeView;

class FindSymbolDialog : public QFrame, public LanguageServer::ClientInterface
{
    Q_OBJECT

public:
    explicit FindSymbolDialog(QWidget *parent = nullptr);

    SearchBox *searchBox() const { return m_searchBox; }
    // Null while no symbol tree is installed.
    SymbolTreeView *symbolTree() const { return m_symbolTree; }

    // Hiding also empties the search text and clears the list.
    void setVisible(bool visible) override;

public Q_SLOTS:
    // Sizes the list and the pop-up to the rows, picks the current row and
    // shows the count as the search field's badge.
    void refreshed(uint32_t symbolCount, uint32_t itemCount);
    void scopeChanged();
    void styleChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyScope();
    void chooseCurrentRow();
    void updateBadge(uint32_t symbolCount);
    // Moves the current row by `steps` visible rows (negative: up),
    // stopping at the ends.
    void moveCurrent(int steps);
    void moveToEnd(bool last);

    SearchBox *m_searchBox = nullptr;
    SymbolTreeView *m_symbolTree = nullptr;
};
