#pragma once

#include "widgets/itemviews/listbox.h"

#include <QListWidgetItem>

// The item list of choosers and drop-down match lists. As a pop-up it asks
// layouts for no room, widens itself to its rows (or its parent) when shown
// and, as a top-level window, hides on a press outside it.
class StudioListBox : public QTx::ListBox
{
    Q_OBJECT

public:
    StudioListBox(bool popup, QWidget *parent = nullptr, const char *name = nullptr, Qt::WindowFlags flags = {});
    explicit StudioListBox(QWidget *parent = nullptr, const char *name = nullptr, Qt::WindowFlags flags = {});

    bool isPopup() const { return m_popup; }
    QSize minimumSizeHint() const override;

    // The next (previous) row becomes current; from no current row that is
    // the first (last) one. At the end, `wrap` goes round to the other end
    // and selects it; without it nothing happens.
    void selectNext(bool wrap);
    void selectPrevious(bool wrap);
    void selectFirst();
    void selectLast();
    bool isLastCurrent() const;
    // Also true without a current row.
    bool isFirstCurrent() const;

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    // Whether a press at `globalPos` hides this top-level list: it lies over
    // another widget or over none.
    bool hidesOnPressAt(const QPoint &globalPos) const;
    void selectAndMakeCurrent(int index);

    bool m_popup;
};

// A bold heading row on a gradient band; it cannot be selected.
class ListBoxTitle : public QTx::ListBoxText
{
public:
    ListBoxTitle(QTx::ListBox *listbox, const QString &text);

    int width(const QTx::ListBox *list) const override;
    void paint(QPainter *painter) override;
};

// A thin horizontal line between rows; it cannot be selected.
class ListBoxSeparator : public QTx::ListBoxText
{
public:
    ListBoxSeparator();
    explicit ListBoxSeparator(QTx::ListBox *listbox);

    void paint(QPainter *painter) override;
};

// The heading row of a plain QListWidget: bold, centred, and without any
// item flags (not selectable, not enabled).
class ListBoxTitleQt4 : public QListWidgetItem
{
public:
    ListBoxTitleQt4(QListWidget *list, const QString &text);
};
