// The binary editor's painting and events: every rule they apply is the
// core's; here the layout becomes pixels and events become core calls.

#include "editor/companions/binaryedit.h"

#include "editor/companions/model/binaryeditkeys.h"
#include "framework/guibuilder/actions.h"
#include "support/binaryeditinterface.h"
#include "support/gui/widgethelpers.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>

#include "widgets/menus/studiopopupmenu.h"

namespace {

// One wheel notch; high-resolution wheels and touch pads send parts of it.
constexpr int wheelNotch = 120;
constexpr int rowsPerNotch = 3;

// Marks the caret's byte in the column that does not take input: a filled box with its inside, one
// pixel smaller on each side, filled again, which leaves a thin frame.
void drawShadowCaret(QPainter &painter, const QRect &box, const QPalette &palette)
{
    painter.fillRect(box, palette.color(QPalette::Mid));
    painter.fillRect(box.adjusted(1, 1, -1, -1), palette.color(QPalette::Base));
}

} // namespace

// Removes the frame's offset from a widget position, matching the painter's translation in
// paintEvent(), so that hit tests and drawing share one origin.
QPoint BinaryEdit::contentsPoint(const QPoint &position) const
{
    return position - contentsRect().topLeft();
}

void BinaryEdit::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    const QSignalBlocker blocker(m_scrollBar);
    const QPalette palette = currentPalette(this);
    const BinaryEditLayout geometry = layout();
    const double w = m_charWidth;
    const int H = m_fontHeight;
    const int A = geometry.addressColumnWidth();
    const int X = geometry.hexColumnX();
    const int T = geometry.textColumnX();
    const quint32 size = m_core.size();
    const quint32 sector = m_core.sectorSize();
    const quint32 top = m_core.top();
    const quint32 caret = m_core.caret();
    const bool selection = m_core.hasSelection();
    const quint32 selStart = m_core.selectionStart();
    const quint32 selEnd = m_core.selectionEnd();
    QPainter painter(this);
    painter.setFont(font());
    painter.fillRect(rect(), palette.color(backgroundRole()));
    const QRect contents = contentsRect();
    painter.translate(contents.topLeft());
    painter.fillRect(0, 0, A, contents.height(), palette.color(QPalette::Midlight));
    const int rowCount = geometry.rowsFor(contents.height());
    int y = 0;
    for (int r = 0; r < rowCount; ++r, y += H) {
        // Row addresses are computed in 64 bits because top can lie near the end of the 32-bit
        // range. With top at 0xFFFFFFF0, row 1 is 0x100000000 and ends the painting; in 32 bits it
        // would wrap to address 0.
        const qint64 rowAddress = qint64(top) + 16 * qint64(r);
        if (rowAddress >= (qint64(1) << 32))
            break;
        const quint32 a0 = quint32(rowAddress);
        const QString address = m_core.addressText(a0, geometry.digits);
        painter.setPen(QColor(Qt::darkGray));
        painter.drawText(geometry.addressTextX(int(address.size())), y + m_ascent, address);
        // Odd sectors get a grey ground: with 512-byte sectors, row 0x200 gives 0x200 / 512 = 1
        // and is shaded, row 0x400 gives 2 and is not. The fill starts right of the address
        // column, whose text is already drawn.
        if (sector != 0 && (a0 / sector) % 2 == 1)
            painter.fillRect(A + 2, y, width(), H, QColor(QStringLiteral("#F4F4F4")));
        painter.setPen(palette.color(QPalette::Text));
        // Start and end are rounded down to their rows to find the rows touched. A selection from
        // 0x12 to 0x25 covers row 0x10 from X + 6w to X + 47w and row 0x20 from X to X + 14w,
        // which is just behind byte 4: the byte at the end address stays outside.
        if (selection && a0 >= (selStart & ~15u) && a0 <= (selEnd & ~15u)) {
            const double x0 = a0 == (selStart & ~15u) ? X + 3 * (selStart % 16) * w : X;
            const double x1 = a0 == (selEnd & ~15u) ? X + (3 * (selEnd % 16) - 1) * w : X + 47 * w;
            // The band is widened by half a character on both sides, so it ends in the middle of
            // the gap between bytes.
            const int left = int(int(x0) - w / 2);
            const int right = int(int(x1) + w / 2);
            // An end address at the start of a row puts x1 at X - w, so the band has no width
            // there and nothing is painted.
            if (right > left)
                painter.fillRect(left, y, right - left, m_lineSpacing, palette.color(QPalette::Midlight));
        }
        for (int j = 0; j < 16; ++j) {
            const qint64 wide = qint64(a0) + j;
            if (wide >= (qint64(1) << 32))
                break;
            const quint32 a = quint32(wide);
            // Drawn over the selection band and under the digits. The mark is three characters
            // wide and starts half a character early, so neighbouring bookmarks join up.
            if (m_core.isBookmarked(a))
                painter.fillRect(int(X + (3 * j - 0.5) * w), y, int(3 * w), m_lineSpacing, QColor(Qt::cyan));
            // The caret is painted before the byte's text, which stays readable on top of it. It
            // does not depend on the size, so it also shows on an address that holds no byte.
            if (m_caretVisible && a == caret) {
                const int hexX = int(X + 3 * j * w);
                const int textX = int(T + j * w);
                if (!m_core.textMode()) {
                    // In hex mode the solid caret covers one digit: the first for the high nibble,
                    // the second, one character further right, for the low one.
                    const int nibble = m_core.highNibble() ? 0 : int(w);
                    painter.fillRect(hexX + nibble, y, int(w), H, palette.color(QPalette::Mid));
                    drawShadowCaret(painter, QRect(textX, y, int(w), H), palette);
                } else {
                    painter.fillRect(textX, y, int(w), H, palette.color(QPalette::Mid));
                    drawShadowCaret(painter, QRect(hexX, y, int(2 * w), H), palette);
                }
            }
            if (a < size) {
                painter.drawText(geometry.hexX(j), y + m_ascent, m_core.byteHexText(a));
                painter.drawText(geometry.textX(j), y + m_ascent, m_core.byteCharText(a));
            }
        }
        // A line separates sectors where a row starts a new one. The top row gets none, since
        // nothing is shown above it.
        if (y != 0 && sector != 0 && a0 % sector == 0) {
            painter.setPen(palette.color(QPalette::Dark));
            painter.drawLine(0, y, width(), y);
        }
    }
}

void BinaryEdit::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QSignalBlocker blocker(m_scrollBar);
    const QRect contents = contentsRect();
    // QRect::right() is the last pixel inside the rectangle, so a bar 16 pixels wide that starts
    // at right() - 15 ends flush with the contents.
    m_scrollBar->setGeometry(contents.right() - 15, contents.top(), 16, contents.height());
    m_core.setRows(rows());
}

// A notch of 120 scrolls three rows back (positive) or forward (negative);
// smaller deltas add up to a notch first, and horizontal wheels scroll
// nothing.
void BinaryEdit::wheelEvent(QWheelEvent *event)
{
    const int delta = event->angleDelta().y();
    event->accept();
    if (delta == 0)
        return;
    // A change of direction drops the unfinished part of a notch. After deltas of 50, 50 and 50
    // one notch is spent and 30 remains; a following -20 starts from zero and leaves -20, not 10.
    if ((delta > 0) != (m_wheelRemainder > 0))
        m_wheelRemainder = 0;
    m_wheelRemainder += delta;
    int steps = 0;
    while (m_wheelRemainder >= wheelNotch) {
        m_wheelRemainder -= wheelNotch;
        steps -= rowsPerNotch;
    }
    while (m_wheelRemainder <= -wheelNotch) {
        m_wheelRemainder += wheelNotch;
        steps += rowsPerNotch;
    }
    // Scrolling goes through the bar, which limits the value to its own range.
    if (steps != 0)
        m_scrollBar->setValue(m_scrollBar->value() + steps);
}

void BinaryEdit::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = contentsPoint(event->position().toPoint());
    const BinaryEditLayout::Hit hit = layout().addressAt(point.x(), point.y(), m_core.top());
    if (!hit.hit)
        return;
    // The column that was hit decides the input mode, and slot 0 of a byte selects its high
    // nibble. Shift keeps the anchor and extends the selection to the hit address; a plain click
    // moves the caret there.
    m_core.setTextMode(hit.textMode);
    m_caretVisible = true;
    m_core.setHighNibble(hit.slot == 0);
    if (event->modifiers() & Qt::ShiftModifier)
        setSelection(m_core.anchor(), hit.address);
    else
        setCaret(hit.address);
    update();
    Q_EMIT finished();
}

// Shared by dragging and releasing. While the pointer stays on the caret's byte the selection is
// left alone and finished() is not emitted again.
void BinaryEdit::pointerMove(const QPoint &position)
{
    const QPoint point = contentsPoint(position);
    const BinaryEditLayout::Hit hit = layout().addressAt(point.x(), point.y(), m_core.top());
    if (!hit.hit)
        return;
    m_core.setTextMode(hit.textMode);
    if (hit.address == m_core.caret())
        return;
    m_caretVisible = true;
    setSelection(m_core.anchor(), hit.address);
    update();
    Q_EMIT finished();
}

void BinaryEdit::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() != Qt::NoButton)
        pointerMove(event->position().toPoint());
}

void BinaryEdit::mouseReleaseEvent(QMouseEvent *event)
{
    // On release Qt no longer counts the button among buttons(), so the one that caused the event
    // is tested.
    if (event->button() == Qt::LeftButton)
        pointerMove(event->position().toPoint());
}

void BinaryEdit::keyPressEvent(QKeyEvent *event)
{
    // The old top is kept before the row count is refreshed, so a scroll caused by either the new
    // count or the key is noticed at the end.
    const quint32 oldTop = m_core.top();
    m_core.setRows(rows());
    const int combination = binaryEditKeyCombination(event->key(), event->modifiers());
    BinaryEditOperation operation;
    // The actions' keys arrive here when the editor took them from the
    // shortcut map (see event()).
    QAction *own = nullptr;
    for (QAction *action : {m_toggleExtendFile, m_toggleTextHex, m_goToAddress}) {
        if (action->shortcut() == QKeySequence(combination))
            own = action;
    }
    if (own) {
        event->accept();
        own->trigger();
    } else if (binaryEditKeyOperation(combination, operation)) {
        m_core.run(operation);
        event->accept();
        m_caretVisible = true;
        update();
        // The caret was just made visible; the blink starts over so that it stays in view after a
        // move.
        restartBlink();
    } else if (isReadOnly() || !m_core.typeText(event->text())) {
        event->ignore();
    } else {
        event->accept();
        update();
    }
    if (m_core.top() != oldTop) {
        // The bar counts rows of 16 bytes: a top of 0x120 becomes 18.
        setScrollValue(int(m_core.top() / 16));
        update();
    }
    Q_EMIT finished();
}

bool BinaryEdit::event(QEvent *event)
{
    // Consuming the event here keeps QObject from deleting the editor for as long as the guard
    // holds it back.
    if (event->type() == QEvent::DeferredDelete && m_deletionGuard.holdBack(*this))
        return true;
    // The editor's own keys win over equal keys of the main window's
    // commands while it has the focus.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QKeySequence pressed(binaryEditKeyCombination(key->key(), key->modifiers()));
        for (QAction *action : {m_toggleExtendFile, m_toggleTextHex, m_goToAddress}) {
            if (action && action->shortcut() == pressed) {
                // Accepting the override makes Qt send the key as an ordinary press instead of
                // firing a shortcut; keyPressEvent() then finds the same action by the same
                // combination and triggers it.
                event->accept();
                return true;
            }
        }
    }
    return QWidget::event(event);
}

void BinaryEdit::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    ++m_focusCount;
    m_caretVisible = false;
    update();
    // The counter is cleared when focus leaves, so repeated focus-in events without a loss between
    // them report once. A focus that m_focusReturn recognises as a return is not reported.
    if (m_focusCount == 1 && !m_focusReturn.returns(*event))
        Q_EMIT editorFocused();
}

void BinaryEdit::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    m_focusReturn.focusLeft(*event);
    m_focusCount = 0;
    // With a popup open, such as the context menu, the caret stays visible while the focus is
    // away.
    if (!QApplication::activePopupWidget()) {
        m_caretVisible = false;
        update();
    }
}

void BinaryEdit::contextMenuEvent(QContextMenuEvent *event)
{
    // The menu lives on the stack and addAction() takes no ownership, so the editor's actions and
    // the shared read-only command outlive it.
    StudioPopupMenu menu(this);
    menu.addAction(m_goToAddress);
    menu.addSeparator();
    if (const Actions *table = Actions::current()) {
        if (QAction *readOnly = table->findCommand(QStringLiteral("EditToggleReadOnly")))
            menu.addAction(readOnly);
    }
    // The check marks are brought up to date just before the menu opens. Without data the extend
    // entry is unchecked.
    m_toggleExtendFile->setChecked(m_data && !m_data->isFixedSize());
    menu.addAction(m_toggleExtendFile);
    menu.addSeparator();
    m_toggleTextHex->setChecked(m_core.textMode());
    menu.addAction(m_toggleTextHex);
    clearMenuShortcuts(&menu);
    runContextMenu(menu, mapToGlobal(event->pos()));
    event->accept();
}
