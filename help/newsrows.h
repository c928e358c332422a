#pragma once

#include "help/historylistview.h"

#include <QTextDocument>

#include <memory>

// Rich text of downloaded news: nothing it names is ever loaded, neither
// a remote resource nor a local file (a feed must not make the IDE fetch
// or read anything).
class NewsTextDocument : public QTextDocument
{
    Q_OBJECT
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int type, const QUrl &name) override;
};

// The news row of a record in a history list's flat view: the news icon
// and the bold title, wrapped to the list's width, in the link colour; a
// grey line below it when another news row follows.
class RSSListViewItem : public HyperlinkListViewItem
{
public:
    RSSListViewItem(QTx::ListView *view, QTreeWidgetItem *after, const Bookmark &record);

    // Lays the row out for the list's width `width`: the title wraps in
    // width - icon - 32 pixels, the row is 18 pixels taller than it.
    void layout(int width);
    void setRowHeight(int height);
    int rowHeight() const { return m_rowHeight; }
    int textWidth() const { return m_textWidth; }

    int width(const QFontMetrics &metrics, const QTx::ListView *view, int column) const override;
    void setup() override;
    void paintCell(QPainter *painter, const QPalette &palette, int column, int width, int alignment) override;

private:
    QFont titleFont() const;

    int m_rowWidth = 0;
    int m_rowHeight = 0;
    int m_textWidth = 0;
};

// The content row below a news row: the record's HTML content and a grey
// footer with the publication date (the creation time for none) and the
// feed. Not selectable.
class RichTextItem : public StudioListViewItem
{
public:
    RichTextItem(QTx::ListView *view, QTreeWidgetItem *after, const Bookmark &record);
    ~RichTextItem() override;

    // Wraps the text to `width` - 40 and takes its height + 10.
    void layout(int width);
    QString richText() const;
    // The link target at a point of the laid-out text; empty off links.
    QString anchorAt(const QPoint &textPoint) const;
    int rowHeight() const { return m_rowHeight; }
    const Bookmark &bookmark() const { return m_bookmark; }

    void setup() override;
    void paintCell(QPainter *painter, const QPalette &palette, int column, int width, int alignment) override;

    // The content and its footer, as the row shows them.
    static QString contentText(Bookmark &record);

private:
    Bookmark m_bookmark;
    std::unique_ptr<NewsTextDocument> m_text;
    int m_rowWidth = -1;
    int m_rowHeight = -1;
};
