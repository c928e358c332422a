#pragma once

#include <QLayout>
#include <QList>

// Places its items left to right at their size hints and wraps to a new row
// when the next item would pass the right edge, like words in a paragraph.
// Its height depends on its width. Items can be moved to another item's
// place (a dragged page tab). Margins, alignment and expanding directions
// play no part: every item keeps its size hint.
class FlowLayout : public QLayout
{
    Q_OBJECT

public:
    FlowLayout(QWidget *parent, int margin = 0, int spacing = -1, const char *name = nullptr);
    FlowLayout(QLayout *parentLayout, int spacing = -1, const char *name = nullptr);
    explicit FlowLayout(int spacing = -1, const char *name = nullptr);
    ~FlowLayout() override;

    void addItem(QLayoutItem *item) override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    // Also drops the cached height: adding, taking or moving items changes it.
    void invalidate() override;

    QLayoutItem *itemForWidget(QWidget *widget) const;
    // Puts `item` at the index `target` has now (first when `target` is not
    // in the layout): an item from before the target ends up just after it,
    // one from after it just before it.
    void moveItem(QLayoutItem *item, QLayoutItem *target);
    void moveWidget(QWidget *widget, QWidget *target);

private:
    int layOut(const QRect &rect, bool place) const;
    int spacingOrZero() const;

    QList<QLayoutItem *> m_items;
    mutable int m_cachedWidth = 0;
    mutable int m_cachedHeight = 0;
};
