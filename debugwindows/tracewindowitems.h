#pragma once

// The rows of the Trace window and the buttons of its statistics popup.

#include "debugwindows/model/tracemodel.h"
#include "widgets/itemviews/studiolistviewitem.h"
#include "widgets/menus/studiotoolbutton.h"

#include <QPointer>

class StudioListView;

// One trace entry. The Address and Symbol texts are asked of the debugger
// when the row is first displayed; a data access then keeps its symbol and
// loses its address (nothing to go to).
class TListViewItem : public StudioListViewItem
{
public:
    static constexpr int Rtti = 0x7472;

    TListViewItem(int kind, StudioListView *list, TListViewItem *after, quint32 entryNumber,
                  const QString &timestampText, quint64 address, const QString &description);

    int rtti() const override { return Rtti; }
    QVariant data(int column, int role) const override;
    QPixmap pixmap(int column) const override;
    int compare(const QTx::ListViewItem *other, int column, bool ascending) const override;
    // "%1 ticks" on the Description cell.
    QString badgeText(int column, int index) const override;

    int kind() const { return m_kind; }
    // TraceRecord::noAddress for none.
    quint64 address() const { return m_address; }
    quint32 entryNumber() const { return m_entryNumber; }
    quint32 ticks() const { return m_ticks; }
    void setTicks(quint32 ticks) { m_ticks = ticks; }
    TListViewItem *previousRow() const { return m_previousRow; }

private:
    void resolveTexts() const;

    int m_kind;
    mutable quint64 m_address;
    quint32 m_entryNumber;
    quint32 m_ticks = 0;
    mutable QString m_addressText;
    mutable QString m_symbolText;
    mutable bool m_resolved = false;
    TListViewItem *m_previousRow;
};

TListViewItem *asTraceRow(QTreeWidgetItem *item);
// The icon of an entry kind.
QPixmap traceKindPixmap(int kind);

// A Min or Max button of the statistics popup: the number, and the row it
// selects (and shows) when clicked, closing the popup.
class TraceFocusButton : public StudioToolButton
{
    Q_OBJECT

public:
    TraceFocusButton(QWidget *parent, quint32 number, TListViewItem *row);
    TListViewItem *row() const { return m_row; }

public Q_SLOTS:
    void focusItem();

private:
    TListViewItem *m_row;
};
