/*
 * Supplies the trace list's rows and the buttons that jump to them. A row starts with its raw
 * entry data; the first request for its address or symbol text runs one debugger lookup, whose
 * results are cached in mutable members because data() is const. Rows sort by entry number, and
 * their icon follows from the entry kind. A button holds a plain pointer to its row, so the row
 * must still be in its list when the button is clicked.
 */
#include "debugwindows/tracewindowitems.h"

#include "debugger/symbolic/symbolicdebuggerinterface.h"
#include "debugwindows/debugwindowhost.h"
#include "icons/images.h"
#include "settings/macros/studioutilities.h"
#include "support/numberformat.h"
#include "widgets/itemviews/studiolistview.h"
#include "widgets/kernel/studiolineargradient.h"

#include <QApplication>
#include <QMenu>

// The row given as `after` is both the insertion point and the stored previous row, so following
// previousRow() walks back in creation order.
TListViewItem::TListViewItem(int kind, StudioListView *list, TListViewItem *after, quint32 entryNumber,
                             const QString &timestampText, quint64 address, const QString &description)
    : StudioListViewItem(list, after, timestampText, description),
      m_kind(kind),
      m_address(address),
      m_entryNumber(entryNumber),
      m_previousRow(after)
{
}

void TListViewItem::resolveTexts() const
{
    if (m_resolved)
        return;
    // Set before the lookup, so each row tries only once: a row first displayed without a debugger
    // keeps blank address and symbol texts.
    m_resolved = true;
    if (m_address == TraceRecord::noAddress)
        return;
    SymbolicDebuggerInterface *debugger = debugWindowHost()->debugger();
    if (!debugger)
        return;
    quint64 start = 0;
    if (m_kind == int(TraceKind::DataRead) || m_kind == int(TraceKind::DataWrite)) {
        // The symbol that starts exactly at the address.
        debugger->dataSymbolAt(m_address, m_symbolText, start);
        // From here on address() returns noAddress, while before the first lookup it still returns
        // the accessed address.
        m_address = TraceRecord::noAddress;
    } else {
        debugger->functionAt(m_address, m_symbolText, start);
        m_addressText = debugger->codeAddressText(m_address);
    }
}

QVariant TListViewItem::data(int column, int role) const
{
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        switch (column) {
        case 2:
            resolveTexts();
            return m_addressText;
        case 3:
            resolveTexts();
            return m_symbolText;
        case 4:
            return QString(formatNumber(int64_t(m_entryNumber)) + QLatin1Char(' '));
        default:
            break;
        }
    }
    return StudioListViewItem::data(column, role);
}

QPixmap traceKindPixmap(int kind)
{
    switch (kind) {
    case TraceKind::Error:
        return *exclamationPixmap();
    case TraceKind::ExceptionEntry:
        return *lightningInPixmap();
    case TraceKind::ExceptionExit:
        return *lightningOutPixmap();
    case TraceKind::Call:
        return *grayRightArrowPixmap();
    case TraceKind::Return:
        return *grayLeftArrowPixmap();
    case TraceKind::Sleep:
        return *powerPixmap();
    case TraceKind::Instrumentation:
        return *pinnedPixmap();
    case TraceKind::DataRead:
        return *greenRightArrowPixmap();
    case TraceKind::DataWrite:
        return *orangeRightArrowPixmap();
    case TraceKind::Frame:
        return *callStackFramePixmap();
    default:
        return *grayDotPixmap();
    }
}

QPixmap TListViewItem::pixmap(int column) const
{
    return column == 0 ? traceKindPixmap(m_kind) : QPixmap();
}

int TListViewItem::compare(const QTx::ListViewItem *other, int column, bool ascending) const
{
    // Column and direction are ignored between trace rows, so they compare in trace order.
    // Comparing instead of subtracting matters for unsigned numbers: 3 - 7 would wrap to
    // 4294967292, whereas this gives -1.
    if (const auto *row = dynamic_cast<const TListViewItem *>(other))
        return m_entryNumber < row->m_entryNumber ? -1 : (m_entryNumber > row->m_entryNumber ? 1 : 0);
    return StudioListViewItem::compare(other, column, ascending);
}

QString TListViewItem::badgeText(int column, int index) const
{
    // Zero ticks means no badge, which is also the state of a row whose setTicks() was never
    // called.
    if (column == 1 && index == 0 && m_ticks)
        return QStringLiteral("%1 ticks").arg(formatWithThousandsSeparators(m_ticks));
    return QString();
}

TListViewItem *asTraceRow(QTreeWidgetItem *item)
{
    // Gives null for a null item or one that is not a trace row, so callers must check the result.
    return dynamic_cast<TListViewItem *>(item);
}

TraceFocusButton::TraceFocusButton(QWidget *parent, quint32 number, TListViewItem *row)
    : StudioToolButton(StudioLinearGradient(33), StudioLinearGradient(14), formatWithThousandsSeparators(number),
                       parent),
      m_row(row)
{
    connect(this, &QAbstractButton::clicked, this, &TraceFocusButton::focusItem);
}

void TraceFocusButton::focusItem()
{
    if (!m_row)
        return;
    QTreeWidget *list = m_row->treeWidget();
    list->setCurrentItem(m_row);
    list->scrollToItem(m_row);
    // The open popup is the statistics menu this button sits in.
    for (QWidget *widget = parentWidget(); widget; widget = widget->parentWidget())
        if (auto *menu = qobject_cast<QMenu *>(widget)) {
            menu->close();
            break;
        }
    // Closes a popup that is still active after the enclosing menu has been closed.
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    list->setFocus();
}
