#pragma once

// The rows of the symbol tree: kind group rows, symbol rows with their
// place in a document, and the widget that draws a document symbol's name
// with its detail.

#include "languageserver/position.h"
#include "languageserver/symbolmatch.h"
#include "widgets/itemviews/studiotreewidgetitem.h"

#include <QWidget>

class Path;

// A row of the symbol tree; a kind group row as it is.
class SymbolTreeItem : public StudioTreeWidgetItem
{
public:
    using StudioTreeWidgetItem::StudioTreeWidgetItem;

    // The name the row's dotted path is made of: the display text of
    // column 0 unless a row type says otherwise.
    virtual QString name() const;
    // The row's name after its parent's path and ".".
    QString path() const;
};

// One symbol of a server's answer.
class SymbolTreeSymbolItem : public SymbolTreeItem
{
public:
    SymbolTreeSymbolItem(const LanguageServer::SymbolRow &row, QTreeWidget *tree);
    SymbolTreeSymbolItem(const LanguageServer::SymbolRow &row, QTreeWidgetItem *parent);

    QString name() const override { return m_name; }
    const QString &uri() const { return m_uri; }
    const LanguageServer::Range &range() const { return m_range; }
    const LanguageServer::Range &selectionRange() const { return m_selectionRange; }
    const QString &detail() const { return m_detail; }
    // The document the symbol is in: its URI, else the active code editor's
    // (empty without one), and the same as a path.
    QString documentUri() const;
    Path documentPath() const;

    // Column 0's tool tip: the document path (escaped: a file name is no
    // markup), the column and the line counted from 1.
    QVariant data(int column, int role) const override;

private:
    void setUp(const LanguageServer::SymbolRow &row);

    QString m_name;
    QString m_uri;
    LanguageServer::Range m_range;
    LanguageServer::Range m_selectionRange;
    QString m_detail;
};

// Draws a document symbol's row: its name, then its detail at 60 % opacity
// elided to the width left. A child of the tree; the row is not owned.
class SymbolTreeSymbolItemWidget : public QWidget
{
public:
    SymbolTreeSymbolItemWidget(SymbolTreeSymbolItem *item, QWidget *parent);

    SymbolTreeSymbolItem *item() const { return m_item; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    SymbolTreeSymbolItem *m_item;
};

// Sets the kind icon of a row's column 0 (none for kinds without one).
void setSymbolKindIcon(QTreeWidgetItem *item, int kind);
