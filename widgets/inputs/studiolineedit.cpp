/*
 * Paints a hint, a progress bar and a badge over what QLineEdit draws itself, and handles the
 * mouse on the badge. The setters store state and ask for a new painting; paintEvent then decides
 * from text, focus and flags what shows, and records the rectangle of the painted badge. The mouse
 * handlers test against that rectangle, so a badge can be hovered or clicked only after it has
 * been painted. A flag set by focusInEvent and cleared by mouseReleaseEvent keeps the click that
 * brings the focus away from QLineEdit.
 */
#include "widgets/inputs/studiolineedit.h"

#include "widgets/kernel/badge.h"
#include "widgets/kernel/qt4compat.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

// Named: the library is compiled in unity batches.
namespace lineeditlook {

constexpr int defaultBadgeFill = 33;
constexpr int progressFill = 35;
constexpr int hintInset = 3;
constexpr int badgeTextRoom = 10;
constexpr int badgePadding = 5;
constexpr int badgeRadius = 7;

// Keeps only the preset number of a fill value and drops the higher bits: 0x0121 gives 0x21, which
// is 33.
int presetOf(const StudioLinearGradient &gradient)
{
    return gradient.fill() & StudioLinearGradient::PresetMask;
}

} // namespace lineeditlook

StudioLineEdit::StudioLineEdit(QWidget *parent, const char *name)
    : QLineEdit(parent), m_hintAlwaysShown(true)
{
    QTx::setObjectName(this, name);
    setDragEnabled(false);
}

StudioLineEdit::StudioLineEdit(const QString &text, QWidget *parent, const char *name)
    : QLineEdit(text, parent), m_hintAlwaysShown(false)
{
    QTx::setObjectName(this, name);
    setDragEnabled(false);
}

void StudioLineEdit::setHintText(const QString &text)
{
    if (text == m_hintText)
        return;
    m_hintText = text;
    repaint();
}

void StudioLineEdit::setHintAlwaysShown(bool shown)
{
    if (shown == m_hintAlwaysShown)
        return;
    m_hintAlwaysShown = shown;
    repaint();
}

void StudioLineEdit::setBadgeAlwaysShown(bool shown)
{
    if (shown == m_badgeAlwaysShown)
        return;
    m_badgeAlwaysShown = shown;
    repaint();
}

void StudioLineEdit::setBadge(const QString &text, const StudioLinearGradient &normal,
                              const StudioLinearGradient &hover)
{
    using lineeditlook::presetOf;
    // Only the preset numbers count: other differences of the gradients do
    // not change the badge.
    if (text == m_badgeText && presetOf(normal) == presetOf(m_badgeGradient)
        && presetOf(hover) == presetOf(m_badgeHoverGradient))
        return;
    m_badgeText = text;
    m_badgeGradient = normal;
    m_badgeHoverGradient = hover;
    // Room at the right end, so that typed text never runs under the badge.
    const int right = text.isEmpty() ? 0 : fontMetrics().horizontalAdvance(text) + lineeditlook::badgeTextRoom;
    // The margin is the text width plus 10: a badge text 40 pixels wide reserves 50, and an empty
    // text gives the room back.
    setTextMargins(0, 0, right, 0);
    repaint();
}

void StudioLineEdit::setBadge(const QString &text, const StudioLinearGradient &gradient)
{
    if (text == m_badgeText && lineeditlook::presetOf(gradient) == lineeditlook::presetOf(m_badgeGradient))
        return;
    setBadge(text, gradient, gradient);
}

void StudioLineEdit::setBadge(const QString &text)
{
    if (text == m_badgeText && lineeditlook::presetOf(m_badgeGradient) == 0)
        return;
    const StudioLinearGradient standard(lineeditlook::defaultBadgeFill);
    setBadge(text, standard, standard);
}

bool StudioLineEdit::isBadgeClickable() const
{
    return lineeditlook::presetOf(m_badgeHoverGradient) != 0;
}

// The fraction is stored unclamped; 1.0 stands for the full width of the hint rectangle. update()
// only schedules the painting, so a quick run of steps is merged into fewer paints.
void StudioLineEdit::setProgress(double fraction)
{
    m_progress = fraction;
    update();
}

QFont StudioLineEdit::hintFont() const
{
    QFont italic = font();
    italic.setItalic(true);
    return italic;
}

// Holds one line of hint text, centred vertically: contents 20 high and a font 15 high put it (20
// - 15 + 1) / 2 = 3 below the top.
QRect StudioLineEdit::hintRect() const
{
    const int fontHeight = QFontMetrics(hintFont()).height();
    const QRect contents = contentsRect();
    using lineeditlook::hintInset;
    return QRect(contents.left() + hintInset, contents.top() + (contents.height() - fontHeight + 1) / 2,
                 contents.width() - 2 * hintInset, fontHeight);
}

void StudioLineEdit::paintHint(QPainter &painter)
{
    const QRect rect = hintRect();
    QColor colour = palette().color(QPalette::Text);
    colour.setAlpha(128);
    painter.save();
    painter.setFont(hintFont());
    painter.setPen(colour);
    painter.drawText(rect, Qt::AlignLeft, m_hintText);
    painter.restore();
    if (m_progress == 0.0)
        return;
    static const StudioLinearGradient bar(lineeditlook::progressFill);
    // With a hint rectangle 194 wide, a progress of 0.5 gives a bar 97 wide.
    const QRect barRect(0, 0, int(m_progress * rect.width()), height());
    bar.paint(&painter, QRectF(barRect), true, 0);
    // The hint again over the bar, in the bar's text colour and the plain font.
    painter.save();
    // Clipping limits the second drawing to the bar, so the part of the hint beyond it keeps its
    // grey italic look.
    painter.setClipRect(barRect);
    painter.setFont(font());
    painter.setPen(bar.textColor());
    painter.drawText(rect, Qt::AlignLeft, m_hintText);
    painter.restore();
}

void StudioLineEdit::paintEvent(QPaintEvent *event)
{
    const bool showHint = text().isEmpty() && !m_hintText.isEmpty() && (m_hintAlwaysShown || !hasFocus());
    const bool showBadge = !m_badgeText.isEmpty() && (m_badgeAlwaysShown || !hasFocus());
    // QLineEdit paints first, since its own painting would otherwise cover the hint and the badge.
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    if (showHint)
        paintHint(painter);
    if (showBadge) {
        using namespace lineeditlook;
        m_badgeRect = paintBadge(m_badgeHovered ? m_badgeHoverGradient : m_badgeGradient, &painter, m_badgeText,
                                 font(), contentsRect(), Qt::AlignRight | Qt::AlignVCenter, -1, badgePadding, 0,
                                 badgeRadius, 0);
    } else {
        // No click or hover reacts to a badge that is not shown.
        m_badgeRect = QRect();
    }
}

void StudioLineEdit::focusInEvent(QFocusEvent *event)
{
    if (event->reason() == Qt::MouseFocusReason)
        selectAll();
    QLineEdit::focusInEvent(event);
    // Qt hands over the focus before it delivers the press, so the flag is already set when that
    // press arrives. Without it QLineEdit would place the cursor and drop the selection just made.
    m_swallowClick = true;
}

void StudioLineEdit::focusOutEvent(QFocusEvent *event)
{
    repaint();
    QLineEdit::focusOutEvent(event);
}

void StudioLineEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        // An ignored key event goes on to the parent widget, which can move a list row with it.
        event->ignore();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

bool StudioLineEdit::isOverClickableBadge(const QPoint &pos) const
{
    return !m_badgeRect.isNull() && isBadgeClickable() && m_badgeRect.contains(pos);
}

void StudioLineEdit::mousePressEvent(QMouseEvent *event)
{
    // Tested before the swallowed click, so the badge reacts even to the click that brings the
    // focus.
    if (isOverClickableBadge(event->position().toPoint())) {
        event->accept();
        Q_EMIT badgeClicked();
        return;
    }
    if (m_swallowClick) {
        event->accept();
        return;
    }
    QLineEdit::mousePressEvent(event);
}

void StudioLineEdit::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_swallowClick)
        QLineEdit::mouseReleaseEvent(event);
    // Cleared only after the test above, so the release that belongs to a swallowed press is
    // swallowed too.
    m_swallowClick = false;
}

void StudioLineEdit::mouseMoveEvent(QMouseEvent *event)
{
    QLineEdit::mouseMoveEvent(event);
    if (m_badgeRect.isNull())
        return;
    const bool hovered = isOverClickableBadge(event->position().toPoint());
    setCursor(hovered ? Qt::ArrowCursor : Qt::IBeamCursor);
    if (hovered != m_badgeHovered) {
        m_badgeHovered = hovered;
        update(m_badgeRect);
    }
}

// No move event over the field follows once the mouse is outside, so the hover look is taken back
// here.
void StudioLineEdit::leaveEvent(QEvent *)
{
    if (m_badgeRect.isNull() || !m_badgeHovered)
        return;
    m_badgeHovered = false;
    update(m_badgeRect);
}
