// The memory view's contents and layout: dumps, the display choices, update
// batches, the size of the grid, the scroll bars and moving the memory shown.

#include "debugwindows/memorywindowview.h"

#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "widgets/controls/studioscrollbar.h"

#include <QApplication>
#include <QFontDatabase>
#include <QResizeEvent>
#include <QStyle>

#include <algorithm>

namespace {

// The pending work of a batch, applied in this order when it ends.
enum Pending : uint32_t {
    LayoutPending = 0x01,
    ScrollBarsPending = 0x02,
    AutoSizePending = 0x04,
    AutoColumnsPending = 0x08,
    StartIndexPending = 0x10,
    GroupSizePending = 0x20,
    RepaintNowPending = 0x40,
};

QFont &debugFont()
{
    static QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    return font;
}

} // namespace

QFont debugWindowFont()
{
    return debugFont();
}

void setDebugWindowFont(const QFont &font)
{
    QFont copy(font.family(), font.pointSize(), font.weight(), font.italic());
    copy.setStyleHint(QFont::TypeWriter);
    debugFont() = copy;
}

MemoryWindowView::MemoryWindowView(QWidget *parent, const char *name) : QWidget(parent)
{
    if (name)
        setObjectName(QLatin1String(name));
    m_font = debugWindowFont();
    setFont(m_font);
    updateFontMetrics();
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    QWidget::setCursor(Qt::IBeamCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_verticalBar = new StudioScrollBar(Qt::Vertical, this);
    m_verticalBar->setMinimum(0);
    m_verticalBar->setCursor(Qt::ArrowCursor);
    m_horizontalBar = new StudioScrollBar(Qt::Horizontal, this);
    m_horizontalBar->setRange(0, 1000);
    m_horizontalBar->setPageStep(50);
    m_horizontalBar->setCursor(Qt::ArrowCursor);
    m_corner = new QWidget(this);
    m_corner->setCursor(Qt::ArrowCursor);
    m_corner->setAutoFillBackground(true);
    for (QWidget *part : {static_cast<QWidget *>(m_verticalBar), static_cast<QWidget *>(m_horizontalBar), m_corner})
        part->hide();
    connect(m_verticalBar, &QScrollBar::valueChanged, this, &MemoryWindowView::vScrollBarValueChanged);
    connect(m_horizontalBar, &QScrollBar::valueChanged, this, &MemoryWindowView::hScrollBarValueChanged);
    connect(m_verticalBar, &StudioScrollBar::moveUp, this, &MemoryWindowView::moveStartAddressUpLine);
    connect(m_verticalBar, &StudioScrollBar::moveDown, this, &MemoryWindowView::moveStartAddressDownLine);
    connect(m_verticalBar, &StudioScrollBar::moveUpPage, this, &MemoryWindowView::moveStartAddressUpPage);
    connect(m_verticalBar, &StudioScrollBar::moveDownPage, this, &MemoryWindowView::moveStartAddressDownPage);
    connect(&m_blinkTimer, &QTimer::timeout, this, &MemoryWindowView::blinkCursor);
    connect(&m_dragTimer, &QTimer::timeout, this, &MemoryWindowView::mouseTick);
    m_grid.digits = MemoryGrid::digitsFor(m_viewType, 1);
    m_placeholder = QString(int(m_grid.digits), QLatin1Char('-'));
    m_grid.columns = 0;
}

MemoryWindowView::~MemoryWindowView() = default;

void MemoryWindowView::updateFontMetrics()
{
    const QFontMetrics metrics(m_font);
    m_viewport.lineHeight = std::max(metrics.lineSpacing(), 1);
    m_viewport.charWidth = std::max(metrics.horizontalAdvance(QLatin1Char(' ')), 1);
    m_fontHeight = metrics.height();
    m_ascent = metrics.ascent();
}

void MemoryWindowView::changeEvent(QEvent *event)
{
    // The font is set once in the constructor, before the scroll bars exist.
    if (event->type() == QEvent::FontChange && m_verticalBar) {
        m_font = font();
        updateFontMetrics();
        beginUpdate();
        m_pendingUpdates |= LayoutPending | AutoColumnsPending | ScrollBarsPending;
        endUpdate();
    }
    QWidget::changeEvent(event);
}

// --- Batches

void MemoryWindowView::beginUpdate()
{
    if (m_updateDepth++ == 0)
        m_pendingUpdates = 0;
}

void MemoryWindowView::endUpdate()
{
    if (m_updateDepth == 0 || --m_updateDepth > 0)
        return;
    applyPending(m_pendingUpdates);
}

void MemoryWindowView::applyPending(uint32_t flags)
{
    if (flags & LayoutPending)
        layoutForSize(size());
    if (flags & AutoColumnsPending)
        applyAutomaticColumns();
    if (flags & GroupSizePending)
        applyGroupSize();
    if (flags & AutoSizePending)
        applyAutoSize();
    if (flags & ScrollBarsPending)
        updateScrollBars();
    if (flags & StartIndexPending)
        m_buffer.setAddressOrder(m_buffer.addressOrder());
    m_grid.count = m_buffer.count();
    if (flags & RepaintNowPending)
        repaint(contentsRect());
    else
        update();
}

// --- Contents

void MemoryWindowView::beginDump(SymbolicDebuggerAddress start, uint32_t addressDigits, uint32_t unitSize,
                                 uint32_t &count, uint32_t columns)
{
    beginUpdate();
    const uint32_t unit = std::max<uint32_t>(unitSize, 1);
    const uint32_t digits = MemoryGrid::digitsFor(m_viewType, unit);
    m_grid.unitSize = unit;
    m_grid.addressDigits = std::clamp<uint32_t>(addressDigits, 1, 16);
    if (digits != m_grid.digits) {
        m_grid.digits = digits;
        m_cursorDigit = 0;
        m_placeholder = QString(int(digits), QLatin1Char('-'));
    }
    setColumns(columns);
    if (m_autoColumns)
        applyAutomaticColumns();
    if (count == 0) {
        count = uint32_t(std::max<int64_t>(m_viewport.visibleLines, 0)) * m_grid.columns;
        m_autoSize = true;
    } else {
        m_autoSize = false;
    }
    if (!m_buffer.beginDump(start, addressDigits, unit, count)) {
        setStatusText(MemoryText::rangeTooLargeText(uint64_t(count) * unit), true);
        count = 0;
    }
    m_grid.count = m_buffer.count();
    m_pendingUpdates = (m_pendingUpdates | ScrollBarsPending | StartIndexPending) & ~(AutoSizePending | AutoColumnsPending);
    endUpdate();
}

void MemoryWindowView::setEntryValue(SymbolicDebuggerAddress address, uint64_t value)
{
    m_buffer.setEntryValue(address, value);
}

void MemoryWindowView::clear()
{
    beginUpdate();
    m_buffer.clear();
    m_grid.count = 0;
    m_cursorIndex = m_cursorDigit = 0;
    m_pendingUpdates |= ScrollBarsPending;
    endUpdate();
}

void MemoryWindowView::setStatusText(const QString &text, bool isError)
{
    m_statusText = text;
    m_statusIsError = isError;
    update();
}

void MemoryWindowView::setViewType(ViewType type)
{
    beginUpdate();
    if (type != m_viewType)
        m_cursorDigit = 0;
    m_viewType = type;
    m_wholeNumberEntry = type == UnsignedDecimal || type == SignedDecimal;
    m_zeroPad = !m_wholeNumberEntry;
    const uint32_t digits = MemoryGrid::digitsFor(type, m_buffer.unitSize());
    if (digits != m_grid.digits) {
        m_grid.digits = digits;
        m_cursorDigit = 0;
        m_placeholder = QString(int(digits), QLatin1Char('-'));
    }
    m_pendingUpdates |= GroupSizePending | AutoColumnsPending | AutoSizePending | ScrollBarsPending;
    endUpdate();
}

void MemoryWindowView::setViewMode(ViewMode mode)
{
    beginUpdate();
    m_grid.viewMode = mode;
    if (mode == DataOnly)
        setCursorArea(DataArea);
    else if (mode == TextOnly)
        setCursorArea(TextArea);
    m_pendingUpdates |= AutoColumnsPending | AutoSizePending | ScrollBarsPending;
    endUpdate();
}

void MemoryWindowView::setAddressOrder(AddressOrder order)
{
    beginUpdate();
    m_buffer.setAddressOrder(order);
    m_pendingUpdates |= StartIndexPending;
    endUpdate();
}

void MemoryWindowView::setColumns(uint32_t columns)
{
    beginUpdate();
    const bool wasAutomatic = m_autoColumns;
    if (columns != 0) {
        m_grid.columns = std::min(columns, MemoryGrid::maximumColumns);
        m_autoColumns = false;
    } else {
        m_autoColumns = true;
        applyAutomaticColumns();
    }
    if (wasAutomatic != m_autoColumns) {
        const int bar = m_autoColumns ? 0 : style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        m_viewport.visibleLines = std::max(0, contentsRect().height() - 1 - bar) / m_viewport.lineHeight;
    }
    m_pendingUpdates |= GroupSizePending | AutoSizePending | ScrollBarsPending | LayoutPending;
    endUpdate();
}

void MemoryWindowView::applyAutomaticColumns()
{
    if (m_autoColumns)
        m_grid.columns = m_grid.automaticColumns(m_viewport.visibleColumns,
                                                 environmentSettingOn("Environment/Memory Window/Group Auto Columns"));
}

void MemoryWindowView::applyGroupSize()
{
    m_grid.groupSize = MemoryGrid::groupSizeFor(m_grid.columns, m_buffer.unitSize(), m_autoColumns,
                                                environmentSettingOn("Environment/Memory Window/Group Auto Columns"));
}

void MemoryWindowView::applyAutoSize()
{
    if (!m_autoSize || m_buffer.capacity() == 0 || !isVisible())
        return;
    const uint64_t wanted = uint64_t(std::max<int64_t>(m_viewport.visibleLines, 0)) * m_grid.columns;
    if (wanted == m_buffer.count())
        return;
    if (wanted > m_buffer.capacity())
        Q_EMIT delayedRefreshRequired();
    else
        m_buffer.setDisplayedCount(uint32_t(wanted));
    m_grid.count = m_buffer.count();
}

// --- Layout and scrolling

void MemoryWindowView::layoutForSize(const QSize &size)
{
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int w = size.width() - extent;
    if (w - 6 < 0 || size.height() < 1)
        return;
    m_viewport.visibleColumns = (w - 6) / m_viewport.charWidth;
    const int h = size.height() - 1 - (m_autoColumns ? 0 : extent);
    m_viewport.visibleLines = std::max(h, 0) / m_viewport.lineHeight;
    if (m_buffer.isEmpty()) {
        m_verticalBar->hide();
        m_horizontalBar->hide();
        m_corner->hide();
        return;
    }
    const bool horizontal = !m_autoColumns;
    m_verticalBar->setGeometry(size.width() - extent, 0, extent, size.height() - (horizontal ? extent : 0));
    m_verticalBar->show();
    if (horizontal) {
        m_horizontalBar->setGeometry(0, size.height() - extent, size.width() - extent, extent);
        m_corner->setGeometry(size.width() - extent, size.height() - extent, extent, extent);
        m_horizontalBar->show();
        m_corner->show();
    } else {
        m_horizontalBar->hide();
        m_corner->hide();
    }
}

void MemoryWindowView::resizeEvent(QResizeEvent *event)
{
    layoutForSize(event->size());
    applyAutomaticColumns();
    applyGroupSize();
    updateScrollBars();
    applyAutoSize();
    m_buffer.setAddressOrder(m_buffer.addressOrder());
    m_grid.count = m_buffer.count();
    QWidget::resizeEvent(event);
}

void MemoryWindowView::updateScrollBars()
{
    m_grid.count = m_buffer.count();
    const int64_t width = m_grid.lineWidth();
    const int64_t lines = m_grid.totalLines();
    const QSignalBlocker blockHorizontal(m_horizontalBar);
    const QSignalBlocker blockVertical(m_verticalBar);
    m_horizontalBar->setRange(0, int(std::clamp<int64_t>(width - m_viewport.visibleColumns, 0, INT_MAX)));
    m_horizontalBar->setPageStep(int(std::clamp<int64_t>(m_viewport.visibleColumns, 1, INT_MAX)));
    m_verticalBar->setRange(0, m_autoSize ? 0 : int(std::clamp<int64_t>(lines - m_viewport.visibleLines, 0, INT_MAX)));
    m_verticalBar->setPageStep(int(std::clamp<int64_t>(m_viewport.visibleLines, 1, INT_MAX)));
    m_viewport.firstLine = MemoryGridViewport::clampedPosition(m_viewport.firstLine, lines, m_viewport.visibleLines);
    m_viewport.firstColumn =
        MemoryGridViewport::clampedPosition(m_viewport.firstColumn, width, m_viewport.visibleColumns);
    m_verticalBar->setValue(int(std::min<int64_t>(m_viewport.firstLine, INT_MAX)));
    m_horizontalBar->setValue(int(std::min<int64_t>(m_viewport.firstColumn, INT_MAX)));
}

void MemoryWindowView::setFirstLine(int64_t line)
{
    beginUpdate();
    m_viewport.firstLine = MemoryGridViewport::clampedPosition(line, m_grid.totalLines(), m_viewport.visibleLines);
    const QSignalBlocker block(m_verticalBar);
    m_verticalBar->setValue(int(std::min<int64_t>(m_viewport.firstLine, INT_MAX)));
    endUpdate();
}

void MemoryWindowView::setFirstColumn(int64_t column)
{
    beginUpdate();
    m_viewport.firstColumn =
        MemoryGridViewport::clampedPosition(column, m_grid.lineWidth(), m_viewport.visibleColumns);
    const QSignalBlocker block(m_horizontalBar);
    m_horizontalBar->setValue(int(std::min<int64_t>(m_viewport.firstColumn, INT_MAX)));
    endUpdate();
}

void MemoryWindowView::vScrollBarValueChanged(int value)
{
    setFirstLine(value);
}

void MemoryWindowView::hScrollBarValueChanged(int value)
{
    setFirstColumn(value);
}

void MemoryWindowView::moveMemory(int64_t bytes)
{
    // Forward in the display direction is towards lower addresses when the
    // order descends.
    const int64_t signedBytes = m_buffer.descending() ? -bytes : bytes;
    Q_EMIT adjustStartAddress(int(std::clamp<int64_t>(signedBytes, INT_MIN, INT_MAX)));
}

void MemoryWindowView::moveStartAddressUpLine()
{
    moveMemory(-lineBytes());
}

void MemoryWindowView::moveStartAddressDownLine()
{
    moveMemory(lineBytes());
}

void MemoryWindowView::moveStartAddressUpLines(int lines)
{
    moveMemory(-lines * lineBytes());
}

void MemoryWindowView::moveStartAddressDownLines(int lines)
{
    moveMemory(lines * lineBytes());
}

void MemoryWindowView::moveStartAddressUpPage()
{
    moveMemory(-m_viewport.visibleLines * lineBytes());
}

void MemoryWindowView::moveStartAddressDownPage()
{
    moveMemory(m_viewport.visibleLines * lineBytes());
}

void MemoryWindowView::pageUp(bool adjust)
{
    if (m_viewport.firstLine > 0)
        setFirstLine(m_viewport.firstLine - m_viewport.visibleLines);
    else if (adjust)
        moveStartAddressUpPage();
}

void MemoryWindowView::pageDown(bool adjust)
{
    if (m_viewport.firstLine + m_viewport.visibleLines < m_grid.totalLines())
        setFirstLine(m_viewport.firstLine + m_viewport.visibleLines);
    else if (adjust)
        moveStartAddressDownPage();
}

QRect MemoryWindowView::cellRect(int64_t column, int64_t row, int64_t cells) const
{
    const int64_t left = std::clamp<int64_t>(m_viewport.cellLeft(column), -1, INT_MAX / 2);
    const int64_t top = std::clamp<int64_t>(m_viewport.cellTop(row), -1, INT_MAX / 2);
    const int64_t width = std::clamp<int64_t>(cells * m_viewport.charWidth, 0, INT_MAX / 2);
    return QRect(int(left), int(top), int(width), m_viewport.lineHeight);
}
