#pragma once

// The rows of the bookmarks window: a flag-colour swatch in column 0, the
// file name with the line ("main.c : 12") in column 1 and a free text in
// column 2. Bookmark rows sort by colour, then file, then line, then text,
// the same way in both directions of sorting.

// The row header uses the view class inline.
#include "widgets/itemviews/studiolistview.h"
#include "widgets/itemviews/studiolistviewitem.h"

#include <QList>
#include <QObject>
#include <QString>

class Bookmark;
class Path;

class BookmarkItem : public QObject, public StudioListViewItem
{
    Q_OBJECT
    Q_PROPERTY(QString extra READ extra WRITE setExtra)
    Q_PROPERTY(QString path READ path WRITE setPath)
    Q_PROPERTY(int line READ line WRITE setLine)
    Q_PROPERTY(int column READ column WRITE setColumn)
    Q_PROPERTY(int number READ number WRITE setNumber)
    Q_PROPERTY(int color READ color WRITE setColor)

public:
    // A row without a location, not draggable.
    BookmarkItem(QTx::ListView *view, QTreeWidgetItem *after);
    // A row for a location (`line` and `column` counted from 0) with a flag
    // colour (a fill code); draggable, even without a path.
    BookmarkItem(QTx::ListView *view, QTreeWidgetItem *after, const Path &path, int line, int column, int color);
    ~BookmarkItem() override;

    // The free text of column 2 (stored without a repaint).
    QString extra() const { return m_extra; }
    void setExtra(const QString &text);
    // The file; a null text also stops the row being dragged, any other
    // text lets it be dragged.
    QString path() const { return m_path; }
    void setPath(const QString &path);
    int line() const { return m_line; }
    void setLine(int line);
    int column() const { return m_column; }
    void setColumn(int column);
    // The bookmark's number; setting it sorts the view again.
    int number() const { return m_number; }
    void setNumber(int number);
    // The flag colour: a fill code (the flag colours are 1 to 25).
    int color() const { return m_color; }
    void setColor(int color);

    // The row as a record: the path as its address, 1-based line and
    // column, the line's text as its title (the file name while the text
    // is empty) and the fill.
    Bookmark toBookmark() const;

    bool dragEnabled() const { return flags() & Qt::ItemIsDragEnabled; }
    void setDragEnabled(bool enabled);

    // Column 1 "<file name> : <line + 1>", column 2 the free text, other
    // columns nothing.
    QString text(int column) const;
    // The texts above are what the view shows, measures and sorts by.
    QVariant data(int column, int role) const override;
    // Column 0: the swatch of the colour.
    QPixmap pixmap(int column) const override;
    // Column 0 by colour, then as column 1; column 1 by path, then line, then
    // as column 2; other columns by their texts. Sort groups play no part,
    // and `ascending` none between bookmark rows. Rows of other classes
    // come after every bookmark row in both directions of sorting.
    int compare(const QTx::ListViewItem *other, int column, bool ascending) const override;

private:
    void init();

    QString m_extra;
    QString m_path;
    int m_line = -1;
    int m_column = -1;
    int m_number = 0;
    int m_color = 0;
};

// Bookmark rows in an order of their own (by line), not owned.
class BookmarkList : public QList<BookmarkItem *>
{
public:
    // Negative, zero or positive as the first row's line is before, at or
    // after the second's (the difference of the lines).
    static int compareItems(const BookmarkItem *first, const BookmarkItem *second);
    // Orders the rows by line, rows of one line keeping their order.
    void sort();
};
