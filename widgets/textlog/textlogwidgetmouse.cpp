// Selecting, links, the mouse, the keys the log handles itself and the
// clipboard.

#include "widgets/textlog/textlogwidget.h"

#include "icons/iconregistry.h"
#include "framework/guibuilder/actions.h"
#include "support/gui/guihost.h"
#include "support/gui/widgethelpers.h"
#include "support/texthelpers.h"
#include "widgets/actions/proxyaction.h"
#include "widgets/kernel/studioclipboard.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>

using textlogline::before;

QPoint TextLogWidget::positionAt(const QPoint &point, bool exact) const
{
    const QRect contents = contentsRect();
    double x = point.x() - contents.left() - m_gutterWidth;
    // int() truncates towards zero, so a point left of the text is moved a further character left
    // to get a negative column: with 8-pixel characters and nothing scrolled, x = -6 becomes (-14
    // + 4) / 8 and gives -1 instead of 0.
    if (x < 0)
        x -= m_characterWidth;
    // floor puts a point 5 pixels above the contents on row 9 when the top line is 10, where
    // truncation would give 10; a drag upwards relies on this to scroll.
    const int row = int(std::floor(double(point.y() - contents.top()) / m_lineHeight)) + m_topLine;
    // Half a character is added to reach the nearest gap between characters: at 8 pixels, x = 3
    // gives column 0 and x = 5 gives 1.
    const int column = int(m_leftColumn + (x + 0.5 * m_characterWidth) / m_characterWidth);
    if (m_lines.isEmpty())
        return QPoint(exact && column < 0 ? -1 : qMax(column, 0), 0);
    const int index = qBound(0, lineForRow(row), lineCount() - 1);
    return QPoint(indexForColumn(line(index), column, exact), index);
}

QPoint TextLogWidget::viewPosition(const QPoint &position) const
{
    return QPoint(displayColumn(line(position.y()), position.x()), rowForLine(position.y()));
}

QPoint TextLogWidget::positionForView(const QPoint &view, bool exact) const
{
    if (m_lines.isEmpty())
        return QPoint();
    const int index = qBound(0, lineForRow(view.y()), lineCount() - 1);
    return QPoint(indexForColumn(line(index), view.x(), exact), index);
}

bool TextLogWidget::isSelected(const QPoint &position) const
{
    // A drag can run backwards, so the ends are ordered first; the earlier end is inside the
    // selection, the later one is not.
    const QPoint earlier = textlogline::earlier(m_selectionStart, m_selectionEnd);
    const QPoint later = textlogline::later(m_selectionStart, m_selectionEnd);
    return !before(position, earlier) && before(position, later);
}

void TextLogWidget::setSelection(const QPoint &start, const QPoint &end)
{
    beginUpdate();
    m_selectionStart = start;
    m_selectionEnd = end;
    endUpdate(0);
}

void TextLogWidget::selectLine(int index)
{
    setContentsCenterLine(index);
    // Ends at the start of the next line, so the line break belongs to the selection; for the last
    // line that next one does not exist, and textBetween stops at the end of the log.
    setSelection(QPoint(0, index), QPoint(0, index + 1));
}

void TextLogWidget::setSelectionPoint(int which, const QPoint &position)
{
    // `which` 0 and 1 are the selection's ends, 2 and 3 the anchor's; other values are ignored.
    // Nothing is repainted here.
    QPoint *const points[] = {&m_selectionStart, &m_selectionEnd, &m_anchorStart, &m_anchorEnd};
    if (which >= 0 && which < 4)
        *points[which] = position;
}

// Mode 0 drags by character, 1 by word and 2 by line. The anchor keeps the first range, so that
// mouseTick can extend from it in either direction without losing it. Until the mouse moves, the
// 50 ms ticks leave the range alone.
void TextLogWidget::startSelection(const QPoint range[2], int mode)
{
    beginUpdate();
    m_mouseMoved = false;
    m_selectionMode = mode;
    m_dragging = true;
    restartCursor();
    m_mouseTickTimer.start(50);
    m_selectionStart = m_anchorStart = range[0];
    m_selectionEnd = m_anchorEnd = range[1];
    Q_EMIT selectionChanged();
    endUpdate(0);
}

void TextLogWidget::stopDragging()
{
    // Does nothing without a drag, so endUpdate can call it for any selection reset.
    if (!m_dragging)
        return;
    m_mouseTickTimer.stop();
    m_dragging = false;
    restartCursor();
}

QString TextLogWidget::textBetween(const QPoint &from, const QPoint &to) const
{
    if (from.y() == to.y()) {
        const TextLogWidgetLine *each = line(from.y());
        if (from.x() == to.x() || !each || each->isHidden())
            return QString();
        return each->text.mid(qMax(from.x(), 0), to.x() - qMax(from.x(), 0));
    }
    QStringList parts;
    bool first = true;
    for (int i = qMax(from.y(), 0); i <= to.y() && i < lineCount(); ++i) {
        const TextLogWidgetLine *each = line(i);
        if (each->isHidden())
            continue;
        const int start = first && i == from.y() ? qMax(from.x(), 0) : 0;
        // With "hello" and "world", (3, 0) to (2, 1) gives "lo", a line break and "wo"; lines
        // between are taken whole, and hidden ones add neither text nor break.
        parts.append(i == to.y() ? each->text.mid(start, qMax(to.x() - start, 0)) : each->text.mid(start));
        first = false;
    }
    return parts.join(QLatin1Char('\n'));
}

QString TextLogWidget::selectedText() const
{
    const QPoint earlier = textlogline::earlier(m_selectionStart, m_selectionEnd);
    const QPoint later = textlogline::later(m_selectionStart, m_selectionEnd);
    return textBetween(earlier, later);
}

QList<TextLogWidgetLineAnnotation *> TextLogWidget::links(TextLogWidgetLine *line)
{
    QList<TextLogWidgetLineAnnotation *> found;
    if (!line || !m_highlightLinks)
        return found;
    // LinksScanned records that the line was scanned, also when no link was found, so later calls
    // skip the scan; HasLinks then tells whether there are annotations of kind 0 to collect.
    if (!(line->flags & TextLogWidgetLine::LinksScanned)) {
        QList<TextLogWidgetLineAnnotation *> scanned;
        for (const auto &[start, length] : textlogline::scanLinks(line->text))
            scanned.append(new TextLogWidgetLineAnnotation(start, length, 0));
        // Noted now because setAnnotations takes over the scanned objects and deletes them when
        // the line already has the same ones; `found` is therefore filled from the line.
        const bool any = !scanned.isEmpty();
        if (any)
            setAnnotations(line, 0, scanned);
        else
            removeAnnotations(line, 0);
        line->flags = (line->flags | TextLogWidgetLine::LinksScanned) & ~TextLogWidgetLine::HasLinks;
        if (any)
            line->flags |= TextLogWidgetLine::HasLinks;
    }
    if (line->flags & TextLogWidgetLine::HasLinks)
        annotationsOfKind(line, 0, found);
    return found;
}

int TextLogWidget::wordStart(TextLogWidgetLine *each, int index) const
{
    // The word runs from the returned start up to, but not including, wordEnd's result: in "foo
    // bar", index 5 gives 4 and 7.
    while (index > 0 && isWordChar(each->text[index - 1]))
        --index;
    return index;
}

int TextLogWidget::wordEnd(TextLogWidgetLine *each, int index) const
{
    while (index < each->text.size() && isWordChar(each->text[index]))
        ++index;
    return index;
}

void TextLogWidget::selectWordAt(const QPoint &position)
{
    TextLogWidgetLine *each = line(position.y());
    if (!each)
        return;
    QPoint range[2];
    int mode = 2;
    const int index = position.x();
    // A word character takes its word, another visible character just itself, and a blank or a
    // position past the text the whole line, with the matching mode for a drag that follows.
    if (index >= 0 && index < each->text.size() && !each->text[index].isSpace()) {
        mode = 1;
        if (isWordChar(each->text[index]))
            range[0] = QPoint(wordStart(each, index), position.y()), range[1] = QPoint(wordEnd(each, index), position.y());
        else
            range[0] = position, range[1] = position + QPoint(1, 0);
    } else {
        range[0] = QPoint(0, position.y());
        range[1] = QPoint(0, position.y() + 1);
    }
    startSelection(range, mode);
}

void TextLogWidget::mousePressEvent(QMouseEvent *event)
{
    // Recorded before the button is tested, as the context menu and copyLink look up the link at
    // the last press.
    m_pressPosition = positionAt(event->position().toPoint(), false);
    if (event->button() != Qt::LeftButton)
        return;
    if (m_highlightLinks && event->buttons() == Qt::LeftButton && event->modifiers() == Qt::ControlModifier) {
        TextLogWidgetLine *each = line(m_pressPosition.y());
        links(each); // scans the line once
        // Kind mask 1 is bit 0, for the links' kind 0. A control click beside a link selects the
        // word instead.
        if (const TextLogWidgetLineAnnotation *link = annotationAt(each, 1, m_pressPosition.x())) {
            // Program output is outside input: the host treats the link as untrusted.
            guiHost()->openLink(each->text.mid(link->start, link->length));
            return;
        }
        selectWordAt(m_pressPosition);
        return;
    }
    const QPoint range[2] = {m_pressPosition, m_pressPosition};
    startSelection(range, 0);
}

void TextLogWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        selectWordAt(positionAt(event->position().toPoint(), false));
}

void TextLogWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        stopDragging();
}

void TextLogWidget::mouseMoveEvent(QMouseEvent *event)
{
    m_mousePosition = event->position().toPoint();
    m_mouseMoved = true;
    const QPoint p = positionAt(m_mousePosition, true);
    setCursor(cursorAt(event->modifiers(), line(p.y()), p.x()));
}

void TextLogWidget::mouseTick()
{
    // The flag stays set after the first move, so a mouse held still beyond an edge keeps
    // scrolling and selecting with the ticks.
    if (!m_mouseMoved)
        return;
    const QPoint p = positionAt(m_mousePosition, false);
    TextLogWidgetLine *each = line(p.y());
    const int row = rowForLine(p.y());
    const int column = displayColumn(each, p.x());
    beginUpdate();
    const QPoint earlier = textlogline::earlier(m_anchorStart, m_anchorEnd);
    const QPoint later = textlogline::later(m_anchorStart, m_anchorEnd);
    const bool onWord = each && p.x() >= 0 && p.x() < each->text.size() && isWordChar(each->text[p.x()]);
    if (m_selectionMode == 0) {
        m_selectionEnd = p;
    } else if (m_selectionMode == 1) {
        // By words, the anchor word stays selected and the far end snaps to a word: in "one two
        // three", starting from "two" (4 to 7), dragging to 1 selects 0 to 7 and dragging to 10
        // selects 4 to 13.
        if (before(p, earlier)) {
            m_selectionStart = QPoint(onWord ? wordStart(each, p.x()) : p.x(), p.y());
            m_selectionEnd = later;
        } else if (before(later, p)) {
            m_selectionStart = earlier;
            m_selectionEnd = m_mousePosition.x() >= 0 && onWord ? QPoint(wordEnd(each, p.x()), p.y()) : p;
        } else {
            m_selectionStart = earlier;
            m_selectionEnd = later;
        }
    } else if (before(p, earlier)) {
        m_selectionStart = QPoint(0, p.y());
        m_selectionEnd = later;
    } else {
        m_selectionStart = earlier;
        m_selectionEnd = before(later, p) ? QPoint(0, p.y() + 1) : later;
    }
    Q_EMIT selectionChanged();
    // Scrolls just far enough to show the mouse position: with 80 visible columns from 0, column
    // 80 makes 1 the left column.
    if (column >= m_leftColumn + m_visibleColumns)
        moveLeftColumn(column - m_visibleColumns + 1);
    else if (column <= m_leftColumn)
        moveLeftColumn(column);
    // Compares rows, not line indices, since hidden lines take no row and m_topLine counts rows.
    if (m_visibleLines > 0 && (row < m_topLine || row >= m_topLine + m_visibleLines))
        moveTopLine(row < m_topLine ? row : row - m_visibleLines + 1);
    endUpdate(0);
}

QCursor TextLogWidget::cursorAt(const Qt::KeyboardModifiers &modifiers, TextLogWidgetLine *each, int index)
{
    if (m_highlightLinks && each && modifiers == Qt::ControlModifier) {
        // links() has to run first: annotationAt finds what a scan has attached to the line and
        // does not scan itself.
        links(each);
        if (annotationAt(each, 1, index))
            return Qt::PointingHandCursor;
    }
    return Qt::IBeamCursor;
}

void TextLogWidget::controlKeyboardModifierChanged(Qt::KeyboardModifiers modifiers)
{
    if (underMouse())
        updateMouseCursor(modifiers);
}

void TextLogWidget::updateMouseCursor(Qt::KeyboardModifiers modifiers)
{
    const QPoint p = positionAt(m_mousePosition, true);
    setCursor(cursorAt(modifiers, line(p.y()), p.x()));
}

QString TextLogWidget::toolTipAt(TextLogWidgetLine *each, int index)
{
    if (!m_highlightLinks || !each)
        return QString();
    links(each);
    const TextLogWidgetLineAnnotation *link = annotationAt(each, 1, index);
    if (!link)
        return QString();
    // The tip is rich text, so the link is escaped; a "<" or "&" in it would otherwise be read as
    // markup.
    return QStringLiteral("<p>") + each->text.mid(link->start, link->length).toHtmlEscaped() + QStringLiteral("<br/>")
        + controlModifierSymbol() + tr(" + click to follow link") + QStringLiteral("</p>");
}

bool TextLogWidget::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        showToolTip(static_cast<QHelpEvent *>(event));
        return true;
    }
    return QWidget::event(event);
}

void TextLogWidget::showToolTip(QHelpEvent *event)
{
    const QPoint p = positionAt(event->pos(), true);
    TextLogWidgetLine *each = line(p.y());
    if (!each)
        return;
    const QString tip = toolTipAt(each, p.x());
    // A null string means no tip here, and one still showing from another position is hidden.
    if (tip.isNull()) {
        QToolTip::hideText();
        return;
    }
    const QRect rowRect(0, (rowForLine(p.y()) - m_topLine) * m_lineHeight, width(), m_lineHeight);
    QToolTip::showText(event->globalPos(), tip, this, rowRect);
}

void TextLogWidget::contextMenuEvent(QContextMenuEvent *event)
{
    StudioPopupMenu menu(this);
    addContextMenuItems(&menu);
    // A context menu shows no key texts.
    menu.removeShortcuts();
    // The IDE's commands in the menu act on this log, whatever has the focus.
    const ProxyTargetScope target(this);
    menu.exec(event->globalPos());
}

namespace {

// The IDE's command of that name, when the main window's command table has
// it with a menu text: the command then acts on the focused widget through its
// own handler and shows the IDE's own text, state and icon.
QAction *ideCommand(const char *name)
{
    const Actions *table = Actions::current();
    QAction *command = table ? table->findCommand(QLatin1String(name)) : nullptr;
    // A command without a text counts as missing, which makes the caller use the log's own action.
    return command && !command->text().isEmpty() ? command : nullptr;
}

} // namespace

void TextLogWidget::addContextMenuItems(QMenu *menu)
{
    // Without the IDE's command table (a log shown on its own) the log's own
    // actions stand in for the commands.
    const auto addCommand = [this, menu](const char *name, const QString &text, void (TextLogWidget::*slot)()) {
        if (QAction *command = ideCommand(name)) {
            menu->addAction(command);
            return command;
        }
        return menu->addAction(text, this, slot);
    };
    addCommand("EditCopy", tr("&Copy"), &TextLogWidget::copy);
    // The link item depends on the last press position, the same place copyLink reads when it
    // runs.
    TextLogWidgetLine *pressed = line(m_pressPosition.y());
    links(pressed);
    if (m_highlightLinks && annotationAt(pressed, 1, m_pressPosition.x()))
        addCommand("EditCopyLink", tr("Copy &Link"), &TextLogWidget::copyLink);
    QAction *paste = addCommand("EditPaste", tr("&Paste"), &TextLogWidget::paste);
    if (!ideCommand("EditPaste"))
        paste->setEnabled(m_canPaste);
    menu->addAction(*clearAllLinesIcon(), tr("Clea&r"), this, &TextLogWidget::clear);
    menu->addSeparator();
    addCommand("EditSelectAll", tr("Select &All"), &TextLogWidget::selectAll);
}

void TextLogWidget::copy()
{
    if (!hasSelection())
        return;
    const QString text = selectedText();
    StudioClipboard::instance()->setText(m_keepEscapesOnCopy ? text : stripEscapes(text), 0);
}

void TextLogWidget::copyLink()
{
    TextLogWidgetLine *pressed = line(m_pressPosition.y());
    if (!pressed)
        return;
    links(pressed);
    if (const TextLogWidgetLineAnnotation *link = annotationAt(pressed, 1, m_pressPosition.x()))
        StudioClipboard::instance()->setText(pressed->text.mid(link->start, link->length), 0);
}

void TextLogWidget::selectAll()
{
    beginUpdate();
    m_selectionStart = QPoint();
    const TextLogWidgetLine *last = line(lineCount() - 1);
    // Ends after the last line's text, not on a line beyond it; an empty log gets an empty
    // selection.
    m_selectionEnd = last ? QPoint(int(last->text.size()), lineCount() - 1) : QPoint();
    endUpdate(0);
}

void TextLogWidget::paste()
{
    if (m_canPaste)
        pasteText(QApplication::clipboard()->text());
}

void TextLogWidget::pasteText(const QString &text)
{
    // The text is dropped here; paste() gets this far when m_canPaste is set.
    Q_UNUSED(text);
}

bool TextLogWidget::showsSelection() const
{
    if (m_focused)
        return true;
    const QWidget *focus = QApplication::focusWidget();
    // Focus in a child widget, such as the find bar whose parent is the log, counts as the log's
    // own.
    return focus && (focus == this || isAncestorOf(focus));
}

void TextLogWidget::keyPressEvent(QKeyEvent *event)
{
    QWidget::keyPressEvent(event);
    if (event->key() == Qt::Key_PageDown)
        pageDown();
    else if (event->key() == Qt::Key_PageUp)
        pageUp();
}

void TextLogWidget::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    setFocused(true);
}

void TextLogWidget::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    setFocused(false);
}

void TextLogWidget::setFocused(bool focused)
{
    m_focused = focused;
    restartCursor();
    // The selection is drawn in its focused or unfocused form.
    beginUpdate();
    endUpdate(0);
}
