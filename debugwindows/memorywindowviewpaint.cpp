// Painting the memory view: the status badge of an empty view, then the
// lines that meet the painted rectangle with their addresses, values and
// characters, the selection band, the cursor and the change colours.

#include "debugwindows/memorywindowview.h"

#include "support/gui/guihost.h"
#include "widgets/kernel/badge.h"
#include "widgets/kernel/studiolineargradient.h"

#include <QPaintEvent>
#include <QPainter>

namespace {

constexpr int errorFill = 3856;
constexpr int noticeFill = 3873;

QColor schemeOr(const char *entry, const QColor &fallback)
{
    const QColor color = guiHost()->schemeColor(QLatin1String(entry));
    return color.isValid() ? color : fallback;
}

} // namespace

// One paint of the view; holds the colours and the entry ranges it needs.
class MemoryWindowViewPainter
{
public:
    MemoryWindowViewPainter(const MemoryWindowView &view, QPainter &painter) : m_view(view), m_painter(painter)
    {
        const QPalette &palette = view.palette();
        m_address = schemeOr("Address", palette.color(QPalette::Disabled, QPalette::Text));
        m_value = schemeOr("Value", palette.color(QPalette::Text));
        m_changed = schemeOr("Value Changed", palette.color(QPalette::Text));
        m_unreadable = palette.color(QPalette::Disabled, QPalette::Text);
        m_highlight = palette.color(QPalette::Highlight);
        m_highlightedText = palette.color(QPalette::HighlightedText);
        m_mid = palette.color(QPalette::Mid);
        m_base = palette.color(QPalette::Base);
        const MemoryEntryBuffer &buffer = view.m_buffer;
        if (view.m_selection.isComplete()) {
            // Ends outside the buffer select up to its edge on that side.
            const int64_t slots = buffer.capacity();
            const uint64_t low = view.m_selection.low(), high = view.m_selection.high();
            const std::optional<uint32_t> lowSlot = buffer.slotForAddress(low);
            const std::optional<uint32_t> highSlot = buffer.slotForAddress(high);
            m_selectionLow = lowSlot ? int64_t(*lowSlot) : low < buffer.bufferStart() ? 0 : slots;
            m_selectionHigh = highSlot ? int64_t(*highSlot) : high < buffer.bufferStart() ? -1 : slots - 1;
        }
    }

    void paint(const QRect &area)
    {
        const MemoryWindowView &v = m_view;
        const MemoryGrid &grid = v.m_grid;
        const uint32_t count = v.m_buffer.count();
        const int64_t firstEntry = std::min<int64_t>(int64_t(grid.columns) * v.m_viewport.firstLine, count);
        int64_t line = v.m_viewport.firstLine;
        for (int64_t first = firstEntry, painted = 0; first < count && painted < v.m_viewport.visibleLines;
             first += grid.columns, ++line, ++painted) {
            const QRect row = v.cellRect(0, line, grid.lineWidth() + 1).adjusted(-3, 0, 0, 0);
            if (!row.intersects(area))
                continue;
            paintLine(line, uint32_t(first), uint32_t(std::min<int64_t>(grid.columns, count - first)));
        }
    }

private:
    bool selected(uint32_t index, MemoryViewTypes::CursorArea area) const
    {
        if (m_view.m_cursorArea != area || m_selectionLow > m_selectionHigh)
            return false;
        const int64_t slot = m_view.m_buffer.slotOfIndex(index);
        return slot >= m_selectionLow && slot <= m_selectionHigh;
    }

    void text(int64_t column, int64_t line, const QString &text, const QColor &color)
    {
        const QRect cell = m_view.cellRect(column, line, text.size());
        m_painter.setPen(color);
        m_painter.drawText(cell.left(), cell.top() + m_view.m_ascent, text);
    }

    void outline(const QRect &rect)
    {
        m_painter.fillRect(rect, m_mid);
        m_painter.fillRect(rect.adjusted(1, 1, -1, -1), m_base);
    }

    void paintLine(int64_t line, uint32_t first, uint32_t inLine)
    {
        const MemoryWindowView &v = m_view;
        const MemoryGrid &grid = v.m_grid;
        text(0, line, MemoryText::formatAddress(v.m_buffer.addressOfIndex(first), grid.addressDigits), m_address);
        if (grid.viewMode != MemoryViewTypes::TextOnly) {
            for (uint32_t j = 0; j < inLine; ++j)
                paintValue(line, first + j, j, j + 1 == inLine);
        }
        if (grid.viewMode != MemoryViewTypes::DataOnly) {
            for (uint32_t j = 0; j < inLine; ++j)
                paintCharacter(line, first + j, j);
        }
    }

    bool cursorOn(uint32_t index) const
    {
        return m_view.m_cursorShown && m_view.m_cursorArea != MemoryViewTypes::NoCursor && m_view.m_cursorIndex == index;
    }

    void paintValue(int64_t line, uint32_t index, uint32_t j, bool lastOfLine)
    {
        const MemoryWindowView &v = m_view;
        const MemoryGrid &grid = v.m_grid;
        const int64_t column = grid.dataCellStart(j);
        const bool isSelected = selected(index, MemoryViewTypes::DataArea);
        if (isSelected) {
            int64_t cells = grid.digits;
            const int64_t slot = v.m_buffer.slotOfIndex(index);
            const bool lastSelected = slot == (v.m_buffer.descending() ? m_selectionLow : m_selectionHigh);
            if (!lastOfLine && !lastSelected)
                cells = grid.dataCellStart(j + 1) - column;
            m_painter.fillRect(v.cellRect(column, line, cells), m_highlight);
        }
        if (cursorOn(index)) {
            if (v.m_cursorArea == MemoryViewTypes::DataArea) {
                const bool whole = v.m_wholeNumberEntry;
                m_painter.fillRect(v.cellRect(column + (whole ? 0 : v.m_cursorDigit), line, whole ? grid.digits : 1), m_mid);
            } else {
                outline(v.cellRect(column, line, grid.digits));
            }
        }
        const MemoryEntry &entry = v.m_buffer.entry(index);
        const bool editing = v.m_wholeNumberEntry && v.m_cursorArea == MemoryViewTypes::DataArea
                             && v.m_cursorIndex == index && !v.m_editText.isEmpty();
        QString shown;
        QColor color;
        if (editing) {
            shown = v.m_editText.rightJustified(int(grid.digits), v.m_zeroPad ? QLatin1Char('0') : QLatin1Char(' '));
            color = m_changed;
        } else if (entry.readable()) {
            shown = MemoryText::formatValue(entry.value, v.m_viewType, v.m_buffer.unitSize(), v.m_zeroPad, true,
                                            int(grid.digits));
            color = entry.changed() ? m_changed : m_value;
        } else {
            shown = v.m_placeholder;
            color = m_unreadable;
        }
        text(column, line, shown, isSelected ? m_highlightedText : color);
    }

    void paintCharacter(int64_t line, uint32_t index, uint32_t j)
    {
        const MemoryWindowView &v = m_view;
        const int64_t column = v.m_grid.textCell(j);
        const QRect cell = v.cellRect(column, line);
        const bool isSelected = selected(index, MemoryViewTypes::TextArea);
        if (cursorOn(index)) {
            if (v.m_cursorArea == MemoryViewTypes::TextArea)
                m_painter.fillRect(cell, m_mid);
            else
                outline(cell);
        }
        if (isSelected)
            m_painter.fillRect(cell, m_highlight);
        const MemoryEntry &entry = v.m_buffer.entry(index);
        const QChar c = MemoryText::displayCharacter(entry, v.m_buffer.unitSize(), v.textForm().fits);
        text(column, line, QString(c),
             isSelected ? m_highlightedText : entry.readable() ? (entry.changed() ? m_changed : m_value) : m_unreadable);
    }

    const MemoryWindowView &m_view;
    QPainter &m_painter;
    QColor m_address, m_value, m_changed, m_unreadable, m_highlight, m_highlightedText, m_mid, m_base;
    int64_t m_selectionLow = 1;
    int64_t m_selectionHigh = 0;
};

void MemoryWindowView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().brush(QPalette::Base));
    painter.setFont(m_font);
    if (m_buffer.isEmpty()) {
        if (!m_statusText.isEmpty())
            paintBadge(StudioLinearGradient(m_statusIsError ? errorFill : noticeFill), &painter, m_statusText, m_font,
                       rect(), Qt::AlignCenter, -1, 15, 10, 7, 0);
        return;
    }
    MemoryWindowViewPainter(*this, painter).paint(event->rect());
}
