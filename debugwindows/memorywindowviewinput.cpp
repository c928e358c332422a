// Working with the memory view: the blinking cursor, the keys that move it
// and edit in place, mouse selection with its drag tick, the wheel, focus,
// the value tips and the clipboard texts.

#include "debugwindows/memorywindowview.h"

#include "debugwindows/model/memoryentryeditor.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/gui/guihost.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QWheelEvent>

#include <cmath>

namespace {

constexpr int dragTickMs = 50;

} // namespace

MemoryText::TextForm MemoryWindowView::textForm() const
{
    MemoryText::TextForm form;
    form.type = m_viewType;
    form.zeroPad = m_zeroPad;
    if (m_wholeNumberEntry && m_cursorArea == DataArea && !m_editText.isEmpty()) {
        form.editIndex = m_cursorIndex;
        form.editText = m_editText;
    }
    const QFontMetrics metrics(m_font);
    const int width = m_viewport.charWidth, height = m_fontHeight;
    form.fits = [metrics, width, height](QChar c) {
        const QRect box = metrics.boundingRect(c);
        return box.width() <= width && box.height() <= height;
    };
    return form;
}

// --- Cursor

void MemoryWindowView::repaintCursorLine()
{
    if (m_grid.columns == 0)
        return;
    const int64_t row = m_cursorIndex / m_grid.columns;
    update(QRect(0, cellRect(0, row).top(), width(), m_viewport.lineHeight));
}

void MemoryWindowView::showCursor()
{
    if (m_cursorArea == NoCursor || m_dragTimer.isActive() || !m_hasFocus)
        return;
    m_cursorShown = true;
    repaintCursorLine();
    const int flash = QApplication::cursorFlashTime();
    if (flash > 0)
        m_blinkTimer.start(flash / 2);
}

void MemoryWindowView::hideCursor()
{
    m_blinkTimer.stop();
    if (m_cursorShown) {
        m_cursorShown = false;
        repaintCursorLine();
    }
}

void MemoryWindowView::blinkCursor()
{
    if (!m_hasFocus || m_dragTimer.isActive())
        return;
    m_cursorShown = !m_cursorShown;
    repaintCursorLine();
}

void MemoryWindowView::endWholeNumberEntry()
{
    const bool wasMinus = m_editText == QLatin1String("-");
    m_editText.clear();
    if (wasMinus)
        repaintCursorLine();
}

int64_t MemoryWindowView::entryCell(uint32_t index, CursorArea area) const
{
    const uint32_t j = m_grid.columns ? index % m_grid.columns : 0;
    return area == TextArea ? m_grid.textCell(j) : m_grid.dataCellStart(j);
}

void MemoryWindowView::ensureEntryVisible(uint32_t index, CursorArea area)
{
    if (m_grid.columns == 0)
        return;
    MemoryGridViewport wanted = m_viewport;
    wanted.ensureCellVisible(entryCell(index, area), index / m_grid.columns);
    if (wanted.firstLine != m_viewport.firstLine)
        setFirstLine(wanted.firstLine);
    if (wanted.firstColumn != m_viewport.firstColumn)
        setFirstColumn(wanted.firstColumn);
}

void MemoryWindowView::setCursor(uint32_t index, uint32_t digit)
{
    if (m_cursorArea == NoCursor || index >= m_buffer.count())
        return;
    if (index == m_cursorIndex && (m_cursorArea != DataArea || digit == m_cursorDigit))
        return;
    hideCursor();
    m_cursorIndex = index;
    m_cursorDigit = digit;
    ensureEntryVisible(index, m_cursorArea);
    showCursor();
    endWholeNumberEntry();
}

void MemoryWindowView::setCursorArea(CursorArea area)
{
    if (area == m_cursorArea)
        return;
    hideCursor();
    m_cursorArea = area;
    showCursor();
}

// --- Moves

void MemoryWindowView::moveRight()
{
    if (m_cursorArea == NoCursor || m_buffer.isEmpty())
        return;
    const bool digitEntry = m_cursorArea == DataArea && !m_wholeNumberEntry;
    if (digitEntry && m_cursorDigit + 1 < m_grid.digits) {
        setCursor(m_cursorIndex, m_cursorDigit + 1);
        return;
    }
    if (m_cursorIndex + 1 < m_buffer.count()) {
        setCursor(m_cursorIndex + 1, 0);
        return;
    }
    // Past the last entry the memory moves on a line; the cursor goes to the
    // first entry of the new last line.
    moveStartAddressDownLine();
    const uint32_t lastLineStart = (m_buffer.count() - 1) / std::max<uint32_t>(m_grid.columns, 1) * m_grid.columns;
    setCursor(lastLineStart, 0);
}

void MemoryWindowView::moveLeft()
{
    if (m_cursorArea == NoCursor || m_buffer.isEmpty())
        return;
    const bool digitEntry = m_cursorArea == DataArea && !m_wholeNumberEntry;
    if (digitEntry && m_cursorDigit > 0) {
        setCursor(m_cursorIndex, m_cursorDigit - 1);
        return;
    }
    if (m_cursorIndex > 0) {
        setCursor(m_cursorIndex - 1, digitEntry ? m_grid.digits - 1 : 0);
        return;
    }
    moveStartAddressUpLine();
    setCursor(std::min<uint32_t>(m_grid.columns, m_buffer.count()) - 1, digitEntry ? m_grid.digits - 1 : 0);
}

void MemoryWindowView::moveLines(int64_t lines)
{
    const int64_t target = int64_t(m_cursorIndex) + lines * m_grid.columns;
    if (target >= 0 && target < int64_t(m_buffer.count())) {
        setCursor(uint32_t(target), m_cursorDigit);
        return;
    }
    moveMemory(lines * lineBytes());
}

// --- Keys and editing

void MemoryWindowView::keyPressEvent(QKeyEvent *event)
{
    QWidget::keyPressEvent(event);
    event->accept();
    const bool control = event->modifiers() & Qt::ControlModifier;
    if (control && event->key() == Qt::Key_E) {
        if (m_cursorArea == TextArea)
            m_cursorDigit = 0;
        setCursorArea(m_cursorArea == TextArea ? DataArea : TextArea);
        if (m_selection.isComplete())
            update();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Right:
        moveRight();
        return;
    case Qt::Key_Left:
        moveLeft();
        return;
    case Qt::Key_Up:
        moveLines(-1);
        return;
    case Qt::Key_Down:
        moveLines(1);
        return;
    case Qt::Key_PageUp:
        moveLines(-m_viewport.visibleLines);
        return;
    case Qt::Key_PageDown:
        moveLines(m_viewport.visibleLines);
        return;
    case Qt::Key_Home:
        setCursor(0, 0);
        return;
    case Qt::Key_End:
        if (m_buffer.count())
            setCursor(m_buffer.count() - 1, m_grid.digits - 1);
        return;
    default:
        editKey(event);
    }
}

void MemoryWindowView::editKey(QKeyEvent *event)
{
    if (m_buffer.isEmpty() || m_cursorIndex >= m_buffer.count() || m_cursorArea == NoCursor)
        return;
    const MemoryEntry &current = m_buffer.entry(m_cursorIndex);
    if (!current.readable())
        return;
    MemoryEntryEditor::Key key;
    key.text = event->text();
    key.backspace = event->key() == Qt::Key_Backspace;
    key.controlOrAlt = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    // Letter keys give upper-case digits whatever Shift says.
    if (event->key() >= Qt::Key_A && event->key() <= Qt::Key_F && !key.controlOrAlt)
        key.text = QString(QChar(char16_t('A' + event->key() - Qt::Key_A)));
    MemoryEntryEditor::Entry entry;
    entry.value = current.value;
    entry.type = m_viewType;
    entry.unitSize = m_buffer.unitSize();
    entry.valueMask = m_buffer.valueMask();
    entry.digits = m_grid.digits;
    entry.cursorDigit = m_cursorDigit;
    const MemoryEntryEditor::Result result = m_cursorArea == TextArea
                                                 ? MemoryEntryEditor::textKey(key, entry)
                                                 : MemoryEntryEditor::dataKey(key, entry, m_editText);
    if (!result.accepted)
        return;
    beginUpdate();
    if (m_cursorArea == DataArea && m_wholeNumberEntry)
        m_editText = result.editText;
    writeValue(m_cursorIndex, result.value);
    if (result.moveRight)
        moveRight();
    endUpdate();
}

void MemoryWindowView::writeValue(uint32_t index, uint64_t value)
{
    if (index >= m_buffer.count())
        return;
    const uint64_t old = m_buffer.entry(index).value;
    std::optional<uint64_t> held = value;
    if (value != old)
        Q_EMIT entryChanged(m_buffer.addressOfIndex(index), held);
    if (!held) {
        // The target was not read back: the typed digits are no value of it.
        endWholeNumberEntry();
        m_buffer.markUnreadable(index);
    } else if (*held != old) {
        m_buffer.storeEdited(index, *held);
    }
    repaintCursorLine();
}

// --- Mouse

MemoryGrid::Hit MemoryWindowView::hitAt(const QPoint &position, bool flooring, int64_t *column, int64_t *row) const
{
    const int64_t c = m_viewport.columnAt(position.x(), flooring);
    const int64_t r = m_viewport.rowAt(position.y(), flooring);
    if (column)
        *column = c;
    if (row)
        *row = r;
    return m_grid.hitTest(c, r);
}

void MemoryWindowView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    beginUpdate();
    const MemoryGrid::Hit hit = hitAt(event->position().toPoint(), true);
    hideCursor();
    endWholeNumberEntry();
    if (hit.onEntry && hit.inRange) {
        m_cursorDigit = hit.digit;
        m_cursorArea = hit.onCharacter ? TextArea : DataArea;
        m_cursorIndex = hit.index;
        const uint64_t address = m_buffer.addressOfIndex(hit.index);
        if ((event->modifiers() & Qt::ShiftModifier) && m_selection.anchorSet) {
            m_selection.end = address;
            m_selection.endSet = true;
        } else {
            m_selection.anchor = address;
            m_selection.anchorSet = true;
            m_selection.endSet = false;
        }
    } else {
        m_selection.clear();
        m_cursorArea = NoCursor;
    }
    m_pendingUpdates |= 0x40;
    endUpdate();
    m_dragTimer.start(dragTickMs);
}

void MemoryWindowView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragTimer.stop();
    showCursor();
}

void MemoryWindowView::mouseMoveEvent(QMouseEvent *event)
{
    m_lastMousePosition = event->position().toPoint();
    if (m_dragTimer.isActive())
        return;
    const MemoryGrid::Hit hit = hitAt(m_lastMousePosition, true);
    QWidget::setCursor(hit.onEntry ? Qt::IBeamCursor : Qt::ArrowCursor);
}

void MemoryWindowView::mouseTick()
{
    if (m_buffer.isEmpty())
        return;
    int64_t column = 0, row = 0;
    hitAt(m_lastMousePosition, true, &column, &row);
    const CursorArea area = m_cursorArea == TextArea ? TextArea : DataArea;
    if (m_selection.isComplete()) {
        // Above the first line or below the last the selection follows to that
        // end, or the memory moves under it.
        const bool moves = environmentSettingOn("Environment/Memory Window/Selecting Modifies Start Address");
        const int64_t lines = m_grid.totalLines();
        if (row < 0) {
            if (moves)
                moveStartAddressUpLine();
            else
                column = entryCell(0, area);
            row = 0;
        } else if (row >= lines) {
            if (moves)
                moveStartAddressDownLine();
            else
                column = entryCell(m_buffer.count() - 1, area);
            row = lines - 1;
        }
    }
    if (column < 0 || column >= m_grid.lineWidth())
        return;
    beginUpdate();
    MemoryGridViewport wanted = m_viewport;
    wanted.ensureCellVisible(column, row);
    setFirstLine(wanted.firstLine);
    setFirstColumn(wanted.firstColumn);
    const MemoryGrid::Hit hit = m_grid.hitTest(column, row);
    if (m_cursorArea != NoCursor && hit.onEntry && hit.inRange && hit.onCharacter == (m_cursorArea == TextArea)) {
        m_cursorIndex = hit.index;
        m_cursorDigit = hit.digit;
        m_selection.end = m_buffer.addressOfIndex(hit.index);
        m_selection.endSet = true;
    }
    endUpdate();
}

void MemoryWindowView::wheelEvent(QWheelEvent *event)
{
    event->accept();
    const QPoint delta = event->angleDelta();
    if (delta.x() != 0 && delta.y() == 0) {
        setFirstColumn(m_viewport.firstColumn - delta.x() / 120);
        return;
    }
    const bool adjust = environmentSettingOn("Environment/Memory Window/Scroll Wheel Modifies Start Address")
                        && !(event->modifiers() & Qt::ShiftModifier);
    if (event->modifiers() & Qt::ControlModifier) {
        if (delta.y() < 0)
            pageDown(adjust);
        else
            pageUp(adjust);
        return;
    }
    const int64_t lines = delta.y() / 30;
    const int64_t first = m_viewport.firstLine;
    if (first - lines < 0) {
        if (adjust)
            moveMemory(-lines * lineBytes());
        else
            setFirstLine(0);
    } else if (first - lines + m_viewport.visibleLines > m_grid.totalLines()) {
        if (adjust)
            moveMemory(-lines * lineBytes());
        else
            setFirstLine(first - lines);
    } else {
        setFirstLine(first - lines);
    }
}

// --- Focus

void MemoryWindowView::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    m_hasFocus = true;
    showCursor();
    if (m_buffer.isEmpty()) {
        if (event->reason() == Qt::BacktabFocusReason)
            focusPreviousChild();
        else if (event->reason() == Qt::TabFocusReason)
            focusNextChild();
    }
}

void MemoryWindowView::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    m_hasFocus = false;
    hideCursor();
    endWholeNumberEntry();
}

// --- Tips and the clipboard

QString MemoryWindowView::toolTipAt(const QPoint &position, QRect *area) const
{
    if (m_buffer.isEmpty())
        return QString();
    int64_t column = 0, row = 0;
    const MemoryGrid::Hit hit = hitAt(position, false, &column, &row);
    QString tip;
    if (hit.onEntry && hit.inRange && m_buffer.entry(hit.index).readable()) {
        MemoryText::TipBases bases;
        bases.binary = environmentSettingOn("Environment/Debugger/Extended Tooltip Display Mode/Binary");
        bases.octal = environmentSettingOn("Environment/Debugger/Extended Tooltip Display Mode/Octal");
        bases.decimal = environmentSettingOn("Environment/Debugger/Extended Tooltip Display Mode/Decimal");
        bases.unsignedDecimal = environmentSettingOn("Environment/Debugger/Extended Tooltip Display Mode/Unsigned Decimal");
        bases.hexadecimal = environmentSettingOn("Environment/Debugger/Extended Tooltip Display Mode/Hexadecimal");
        tip = MemoryText::valueTipHtml(m_buffer.addressOfIndex(hit.index), m_buffer.addressDigits(),
                                       m_buffer.entry(hit.index).value, m_buffer.unitSize(), bases,
                                       palette().color(QPalette::Disabled, QPalette::Text).name());
        if (area && !tip.isEmpty())
            *area = hit.onCharacter ? cellRect(column, row) : cellRect(entryCell(hit.index, DataArea), row, m_grid.digits);
    }
    if (m_selection.isComplete() && hit.onEntry && hit.inRange) {
        uint64_t low = 0, high = 0;
        MemoryText::alignedSelection(m_selection, m_buffer.unitSize(), low, high);
        const uint64_t address = m_buffer.addressOfIndex(hit.index);
        if (low <= address && address <= high) {
            if (area && tip.isEmpty())
                *area = cellRect(column, row);
            tip += MemoryText::selectionTipHtml(low, high, m_buffer.addressDigits());
        }
    }
    return tip;
}

bool MemoryWindowView::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    auto *help = static_cast<QHelpEvent *>(event);
    QRect area;
    const QString tip = toolTipAt(help->pos(), &area);
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), tip, this, area);
    return true;
}

void MemoryWindowView::selectAll()
{
    if (m_buffer.isEmpty())
        return;
    m_selection = m_buffer.wholeRange();
    update();
}

void MemoryWindowView::copySelection()
{
    QApplication::clipboard()->setText(MemoryText::copySelection(m_buffer, m_grid, m_selection, m_cursorArea, textForm()));
}

void MemoryWindowView::copyText(bool visibleOnly)
{
    const QString text = visibleOnly ? MemoryText::copyText(m_buffer, m_grid, textForm(), m_viewport.firstLine,
                                                            m_viewport.visibleLines)
                                     : MemoryText::copyText(m_buffer, m_grid, textForm());
    QApplication::clipboard()->setText(text);
}
