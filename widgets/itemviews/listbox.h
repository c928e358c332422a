#pragma once

// A list box of rows that paint themselves, on a QListWidget: the rows may
// differ in height, each row's painter is clipped to the row and translated
// to its origin, and the list answers with row indices and row pointers.

#include <QListWidget>
#include <QPixmap>
#include <QString>
#include <QStringList>

class QPainter;

namespace QTx {

class ListBox;
class ListBoxRowHolder;
class ListBoxRowDelegate;

// One row of a ListBox. The list owns its rows: removing the row from the
// list (or clearing the list, or destroying it) deletes the row; deleting a
// row takes it out of its list.
class ListBoxItem
{
public:
    ListBoxItem();
    // Appended to `list` when one is given.
    explicit ListBoxItem(ListBox *list);
    virtual ~ListBoxItem();
    ListBoxItem(const ListBoxItem &) = delete;
    ListBoxItem &operator=(const ListBoxItem &) = delete;

    // The text the list searches and shows to its keyboard search. Empty
    // unless the row sets one.
    virtual QString text() const { return m_text; }
    virtual QPixmap pixmap() const { return QPixmap(); }
    virtual int height(const ListBox *list) const;
    virtual int width(const ListBox *list) const;

    ListBox *listBox() const;
    // The row's index in its list, or -1.
    int index() const;
    bool isSelected() const;
    bool isCurrent() const;

    // A row that is not selectable never becomes selected by a click.
    void setSelectable(bool selectable);
    bool isSelectable() const { return m_selectable; }
    // With custom highlighting the row paints its own selection; otherwise
    // the list fills the background (selection or base colour) and sets the
    // pen before the row paints.
    void setCustomHighlighting(bool custom) { m_customHighlighting = custom; }
    bool customHighlighting() const { return m_customHighlighting; }

    // Paints the row; the painter's origin is the row's top-left corner and
    // its clip the row.
    virtual void paint(QPainter *painter) = 0;

protected:
    void setText(const QString &text);

private:
    friend class ListBox;
    friend class ListBoxRowHolder;
    void attach(ListBoxRowHolder *row);
    void applyFlags();

    QString m_text;
    bool m_selectable = true;
    bool m_customHighlighting = false;
    ListBoxRowHolder *m_row = nullptr;
};

// A row of text.
class ListBoxText : public ListBoxItem
{
public:
    explicit ListBoxText(const QString &text = QString());
    ListBoxText(ListBox *list, const QString &text = QString());

    int height(const ListBox *list) const override;
    int width(const ListBox *list) const override;
    void paint(QPainter *painter) override;
};

// A row of a pixmap followed by a text.
class ListBoxPixmap : public ListBoxItem
{
public:
    ListBoxPixmap(const QPixmap &pixmap, const QString &text = QString());
    ListBoxPixmap(ListBox *list, const QPixmap &pixmap, const QString &text = QString());

    QPixmap pixmap() const override { return m_pixmap; }
    int height(const ListBox *list) const override;
    int width(const ListBox *list) const override;
    void paint(QPainter *painter) override;

private:
    QPixmap m_pixmap;
};

// The list itself. Rows are addressed by index; the current row is -1 when
// there is none.
class ListBox : public QListWidget
{
    Q_OBJECT

public:
    enum ComparisonFlag {
        CaseSensitive = 0x1,
        BeginsWith = 0x2,
        EndsWith = 0x4,
        Contains = 0x8,
        ExactMatch = 0x10,
    };

    explicit ListBox(QWidget *parent = nullptr, const char *name = nullptr, Qt::WindowFlags flags = {});
    ~ListBox() override;

    // Inserts before `index`, or appends for a negative or too large one.
    void insertItem(ListBoxItem *item, int index = -1);
    void insertItem(const QString &text, int index = -1);
    void insertItem(const QPixmap &pixmap, const QString &text, int index = -1);
    void insertStringList(const QStringList &texts, int index = -1);
    // Deletes the row at `index` (nothing for an index out of range).
    void removeItem(int index);

    // The row at `index`, or null. (QListWidget::item answers its items.)
    ListBoxItem *item(int index) const;
    int index(const ListBoxItem *item) const;
    // The row's text, or a null text for an index out of range.
    QString text(int index) const;

    int currentItem() const { return currentRow(); }
    // Every move of the current row of this class goes through here; an
    // index out of range changes nothing.
    virtual void setCurrentItem(int index);
    void setCurrentItem(ListBoxItem *item);
    using QListWidget::setCurrentItem;
    void setSelected(int index, bool selected);
    bool isSelected(int index) const;

    // The first row from the top whose text matches by any of the flags'
    // ways (BeginsWith when no way is given), ignoring case unless
    // CaseSensitive is among them; null when none matches.
    ListBoxItem *findItem(const QString &text, int flags = BeginsWith) const;

    // Lays the rows out again after their sizes changed.
    void triggerUpdate();

    // Paging: how many rows fit the viewport (at least 1, measured by the
    // first row), the row at the top of the viewport, and scrolling a row
    // to the top (nothing for a row out of range).
    int visibleRowCount() const;
    int topRow() const;
    void setTopRow(int row);

Q_SIGNALS:
    void highlighted(int index);
    void highlighted(QTx::ListBoxItem *item);
    void highlighted(const QString &text);
    void onItem(QTx::ListBoxItem *item);
    void clicked(QTx::ListBoxItem *item);
    void doubleClicked(QTx::ListBoxItem *item);
    void selected(int index);
    void selected(QTx::ListBoxItem *item);
    void selected(const QString &text);
    void returnPressed(QTx::ListBoxItem *item);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    friend class ListBoxRowDelegate;
    ListBoxItem *rowOf(const QListWidgetItem *row) const;
    ListBoxItem *rowOf(const QModelIndex &index) const;
    void emitHighlighted(int index);
    void emitSelected(ListBoxItem *item);
};

} // namespace QTx
