/*
 * Draws the widgets that show clipboard entries. ClipboardToolButton keeps an entry's full text
 * and, on each paint, cuts it anew to a few short lines that fit the scroll view's present width;
 * setEntryText therefore only stores the text and asks for a repaint.
 */
#include "editor/companions/clipboardbuttons.h"

#include "icons/images.h"

#include <QPaintEvent>
#include <QPainter>
#include <qdrawutil.h>

namespace {

constexpr int clipboardLinesShown = 3;
constexpr int clipboardTextLeft = 24;
// The viewport's width less this is the room for a line.
constexpr int clipboardTextMargin = 45;

} // namespace

bool ClipboardScrollView::event(QEvent *event)
{
    // Returning true ends the event here, so QScrollArea does not paint its own frame over this
    // one.
    if (event->type() == QEvent::Paint && frameShape() == QFrame::Box && frameShadow() == QFrame::Plain) {
        QPainter painter(this);
        qDrawPlainRect(&painter, frameRect(), palette().color(QPalette::Mid), lineWidth(), nullptr);
        return true;
    }
    return QScrollArea::event(event);
}

ClipboardToolButton::ClipboardToolButton(QWidget *parent, const char *name) : QToolButton(parent)
{
    setObjectName(QString::fromLatin1(name));
    setCheckable(true);
}

void ClipboardToolButton::setEntryText(const QString &text)
{
    m_text = text;
    update();
}

QStringList ClipboardToolButton::shownLines(const QString &text, const QFontMetrics &metrics, int width)
{
    QStringList shown;
    const QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        if (shown.size() == clipboardLinesShown)
            break;
        // Below 1 pixel the line becomes an empty string but still counts towards the three. With
        // enough room, "a  b\n\nc" gives "a b" and "c".
        shown.append(width < 1 ? QString() : metrics.elidedText(line.simplified(), Qt::ElideRight, width));
    }
    return shown;
}

void ClipboardToolButton::paintEvent(QPaintEvent *event)
{
    QToolButton::paintEvent(event);
    QPainter painter(this);
    painter.drawPixmap(3, 2, *clipboardItemPixmap());
    // The room is the ring's viewport (the button's grandparent) less the
    // icon's column.
    const QWidget *viewport = parentWidget() ? parentWidget()->parentWidget() : nullptr;
    // A viewport 300 wide leaves 255 for the text, which starts at 24.
    const int room = (viewport ? viewport->width() : width()) - clipboardTextMargin;
    const QFontMetrics metrics(font());
    const QStringList lines = shownLines(m_text, metrics, room);
    painter.setFont(font());
    for (int i = 0; i < lines.size(); ++i)
        painter.drawText(clipboardTextLeft, i * metrics.lineSpacing() + metrics.ascent() + 1, lines.at(i));
}
