#pragma once

#include "debugger/symbolic/symbolicdebuggeraddress.h"
#include "debugwindows/model/memoryentrybuffer.h"
#include "debugwindows/model/memorygrid.h"
#include "debugwindows/model/memorytext.h"

#include <QFont>
#include <QPoint>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <optional>

class QHelpEvent;
class StudioScrollBar;

// The process-wide font of the debug windows (the fixed-pitch system font
// until one is set): the memory view paints with it and the memory windows
// size their fields by it.
QFont debugWindowFont();
void setDebugWindowFont(const QFont &font);

// Target memory as a grid of character cells: an address column, the values
// in a base and a text column, one line per row of memory. It keeps the
// values last dumped into it and marks those that changed, has a blinking
// cursor and a mouse selection, edits values and characters in place and
// copies its text. It never reads memory itself: the window dumps into it
// (beginDump, setEntryValue inside an update batch) and it asks for other
// memory through its signals. The logic lives in the headless layer
// (MemoryEntryBuffer, MemoryGrid, MemoryText, MemoryEntryEditor); this class
// lays it out, paints and handles events.
class MemoryWindowView : public QWidget, public MemoryViewTypes
{
    Q_OBJECT

public:
    explicit MemoryWindowView(QWidget *parent = nullptr, const char *name = nullptr);
    ~MemoryWindowView() override;

    // Batches: changes inside one batch lay out and repaint once.
    void beginUpdate();
    void endUpdate();

    // Prepares a dump. A count of 0 asks for as many entries as are visible
    // (written back, auto-sizing on); a range above the dump cap shows the
    // error badge and sets the count to 0, so that nothing is read.
    void beginDump(SymbolicDebuggerAddress start, uint32_t addressDigits, uint32_t unitSize, uint32_t &count,
                   uint32_t columns);
    void setEntryValue(SymbolicDebuggerAddress address, uint64_t value);
    void clear();

    void setViewType(ViewType type);
    ViewType viewType() const { return m_viewType; }
    void setViewMode(ViewMode mode);
    ViewMode viewMode() const { return m_grid.viewMode; }
    void setAddressOrder(AddressOrder order);
    AddressOrder addressOrder() const { return m_buffer.addressOrder(); }
    // 1 to 256 fixed columns; 0 for as many as fit.
    void setColumns(uint32_t columns);
    uint32_t columns() const { return m_grid.columns; }
    bool autoColumns() const { return m_autoColumns; }
    bool autoSize() const { return m_autoSize; }
    uint32_t groupSize() const { return m_grid.groupSize; }
    uint32_t count() const { return m_buffer.count(); }
    uint32_t visibleCapacity() const { return uint32_t(m_viewport.visibleLines) * m_grid.columns; }
    uint64_t addressMask() const { return m_buffer.addressMask(); }
    SymbolicDebuggerAddress startAddress() const { return m_buffer.firstAddress(); }
    SymbolicDebuggerAddress endAddress() const { return m_buffer.endAddress(); }
    SymbolicDebuggerAddress addressOfIndex(uint32_t index) const { return m_buffer.addressOfIndex(index); }
    const MemoryEntryBuffer &entries() const { return m_buffer; }
    const MemoryGrid &grid() const { return m_grid; }
    const MemoryGridViewport &viewport() const { return m_viewport; }

    void setStatusText(const QString &text, bool isError);
    QString statusText() const { return m_statusText; }
    bool statusIsError() const { return m_statusIsError; }

    bool hasSelection() const { return m_selection.isComplete(); }
    SymbolicDebuggerAddress selectionStart() const { return m_selection.low(); }
    SymbolicDebuggerAddress selectionEnd() const { return m_selection.lastByte(m_buffer.unitSize()); }
    void selectAll();
    // The clipboard texts (they replace its contents).
    void copySelection();
    void copyText(bool visibleOnly);

    CursorArea cursorArea() const { return m_cursorArea; }
    uint32_t cursorIndex() const { return m_cursorIndex; }
    uint32_t cursorDigit() const { return m_cursorDigit; }
    QString editText() const { return m_editText; }
    int lineHeight() const { return m_viewport.lineHeight; }
    int charWidth() const { return m_viewport.charWidth; }
    // The pixel rectangle of a cell.
    QRect cellRect(int64_t column, int64_t row, int64_t cells = 1) const;
    // The tip the view shows at a point ("" for none).
    QString toolTipAt(const QPoint &position, QRect *area = nullptr) const;

public Q_SLOTS:
    void vScrollBarValueChanged(int value);
    void hScrollBarValueChanged(int value);
    void blinkCursor();
    void mouseTick();
    void pageUp(bool adjust);
    void pageUp() { pageUp(true); }
    void pageDown(bool adjust);
    void pageDown() { pageDown(true); }
    void moveStartAddressDownLine();
    void moveStartAddressUpLine();
    void moveStartAddressDownLines(int lines);
    void moveStartAddressUpLines(int lines);
    void moveStartAddressDownPage();
    void moveStartAddressUpPage();

Q_SIGNALS:
    // An edit made a new value; the receiver replaces it with the value the
    // target now holds, or with none when the target could not be read
    // back (the entry then shows as unreadable, never as typed).
    void entryChanged(SymbolicDebuggerAddress address, std::optional<uint64_t> &value);
    // The memory shown should move by a signed number of bytes.
    void adjustStartAddress(int bytes);
    // With auto-sizing the view has room for more entries than were read.
    void delayedRefreshRequired();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    friend class MemoryWindowViewPainter;

    void updateFontMetrics();
    void layoutForSize(const QSize &size);
    void applyAutomaticColumns();
    void applyGroupSize();
    void applyAutoSize();
    void updateScrollBars();
    void applyPending(uint32_t flags);
    void setFirstLine(int64_t line);
    void setFirstColumn(int64_t column);
    int64_t lineBytes() const { return int64_t(m_grid.columns) * m_buffer.unitSize(); }
    // Asks for memory `bytes` further on in the display direction (negative
    // for back).
    void moveMemory(int64_t bytes);

    // Cursor, keys and editing.
    void showCursor();
    void hideCursor();
    void repaintCursorLine();
    void setCursor(uint32_t index, uint32_t digit);
    void setCursorArea(CursorArea area);
    void endWholeNumberEntry();
    void moveRight();
    void moveLeft();
    void moveLines(int64_t lines);
    void editKey(QKeyEvent *event);
    void writeValue(uint32_t index, uint64_t value);
    MemoryGrid::Hit hitAt(const QPoint &position, bool flooring, int64_t *column = nullptr, int64_t *row = nullptr) const;
    // The first cell of an entry in an area.
    int64_t entryCell(uint32_t index, CursorArea area) const;
    void ensureEntryVisible(uint32_t index, CursorArea area);
    MemoryText::TextForm textForm() const;

    MemoryEntryBuffer m_buffer;
    MemoryGrid m_grid;
    MemoryGridViewport m_viewport;
    QFont m_font;
    int m_fontHeight = 0;
    int m_ascent = 0;
    ViewType m_viewType = Hexadecimal;
    bool m_zeroPad = true;
    bool m_wholeNumberEntry = false;
    QString m_editText;
    QString m_placeholder;
    bool m_autoColumns = false;
    bool m_autoSize = false;
    bool m_hasFocus = false;
    int m_updateDepth = 0;
    uint32_t m_pendingUpdates = 0;
    CursorArea m_cursorArea = DataArea;
    uint32_t m_cursorIndex = 0;
    uint32_t m_cursorDigit = 0;
    bool m_cursorShown = false;
    QPoint m_lastMousePosition;
    MemorySelectionRange m_selection;
    StudioScrollBar *m_horizontalBar = nullptr;
    StudioScrollBar *m_verticalBar = nullptr;
    QWidget *m_corner = nullptr;
    QString m_statusText;
    bool m_statusIsError = false;
    QTimer m_blinkTimer;
    QTimer m_dragTimer;
};
