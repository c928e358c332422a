#pragma once

// The rows of the Outline window: a common base that tells the document
// line a row stands for and finds the rows around a position, the rows of an
// XML or HTML document's nodes, the rows of a documentation-markup file and
// the rows of a language server's document symbols.

#include "editor/companions/model/outlinemodel.h"
#include "editor/document/codeeditposition.h"
#include "widgets/itemviews/studiotreewidgetitem.h"

#include <QString>

class QPixmap;
class XMLNode;

class OutlineListViewItem : public StudioTreeWidgetItem
{
public:
    using StudioTreeWidgetItem::StudioTreeWidgetItem;

    // Asked of every row in document order with `before` and `exact`
    // cleared once: a row on an earlier line (not negative) becomes `before`
    // (the last one wins), the first row on the line sought becomes `exact`.
    virtual void matchLine(const CodeEditBufferPosition &position, OutlineListViewItem *&before,
                           OutlineListViewItem *&exact);
    // The document line the row stands for; negative for none.
    virtual int line() const = 0;
};

class XMLOutlineListViewItem : public OutlineListViewItem
{
public:
    enum Kind { Comment = 0, CharacterData = 1, Element = 2, Attribute = 3 };

    // A row for a comment, character data, a CDATA section or an element;
    // the node is required. The first makes a top-level row without a view.
    explicit XMLOutlineListViewItem(const XMLNode *node);
    XMLOutlineListViewItem(QTreeWidgetItem *parent, const XMLNode *node);
    // An attribute row, as the outline builder makes it.
    XMLOutlineListViewItem(QTreeWidgetItem *parent, const QString &name, const QString &text);

    int line() const override { return m_line; }
    int kind() const { return m_kind; }
    const QString &name() const { return m_name; }
    const QString &text() const { return m_text; }

    // The text content of an element as the row shows it: each piece of
    // character data below it, white space simplified, until `limit`
    // characters are reached (the piece that crosses it is kept whole).
    static void appendElementText(QString &text, int limit, const XMLNode *firstChild);

private:
    void fill(const XMLNode *node);

    int m_kind = CharacterData;
    QString m_name;
    QString m_text;
    int m_line = -1;
};

// The icon in front of an XML row: by kind, then by tag (exact, so an
// upper-case tag gets the default); null for attributes.
QPixmap *xmlOutlineItemPixmap(const XMLOutlineListViewItem *item, const QString &tag);

class DocGenOutlineListViewItem2 : public OutlineListViewItem
{
public:
    // Kind 4 a split into a new file, 3 a section, 2 a subsection, 0 a task;
    // the icon by kind (none outside 0 to 5). The text is not used: the
    // outline sets the row's display text.
    DocGenOutlineListViewItem2(QTreeWidget *view, int kind, int line, const QString &text);
    DocGenOutlineListViewItem2(QTreeWidgetItem *parent, int kind, int line, const QString &text);

    int line() const override { return m_line; }
    int kind() const { return m_kind; }

private:
    void setKindIcon();

    int m_line;
    int m_kind;
    QString m_unused;
};

// A row of a language server's document symbols, or a group row that holds
// the symbols of one kind family. The caret matches the innermost symbol
// whose range holds it (every containing row overwrites `exact`, the last in
// document order wins); a group row never matches and answers line 0.
class LanguageServerOutlineListViewItem : public OutlineListViewItem
{
public:
    LanguageServerOutlineListViewItem(QTreeWidget *view, const OutlineSymbolRow &row);
    LanguageServerOutlineListViewItem(QTreeWidgetItem *parent, const OutlineSymbolRow &row);

    void matchLine(const CodeEditBufferPosition &position, OutlineListViewItem *&before,
                   OutlineListViewItem *&exact) override;
    int line() const override { return m_row.selectionRange.start.line; }

    const OutlineSymbolRow &symbol() const { return m_row; }
    int kind() const { return m_row.kind; }
    const QString &name() const { return m_row.name; }
    const QString &detail() const { return m_row.detail; }

private:
    OutlineSymbolRow m_row;
};
