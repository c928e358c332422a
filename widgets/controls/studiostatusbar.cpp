/*
 * Paints error, warning and find messages as a coloured band over the normal status bar text.
 * Every message travels through showMessage and the messageChanged signal to newText, which
 * decides whether the bar's stored kind and text change; paintEvent draws from those two alone.
 * The pending kind and the time of the last highlight are shared by all bars, so a highlight in
 * one also holds back plain messages in the others.
 */
#include "widgets/controls/studiostatusbar.h"

#include "project/propertyvalue.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/gui/widgethelpers.h"
#include "widgets/kernel/studiolineargradient.h"

#include <QContextMenuEvent>
#include <QPainter>

#include <algorithm>

namespace {

// Shared by all status bars: the kind of the message a slot is showing right
// now, and when the last highlighted message was accepted. An invalid time
// holds nothing back, so the first plain messages of the program show.
int statusPendingKind = StudioStatusBar::Plain;
QDateTime statusLastHighlightTime;
std::function<QDateTime()> statusClock;

QDateTime statusNow()
{
    return statusClock ? statusClock() : QDateTime::currentDateTime();
}

int errorDisplayTimeout()
{
    // Without settings the timeout is 0, and plain messages replace a highlight at once.
    if (!environmentSettings)
        return 0;
    const EnvironmentPropertyValue *value =
        environmentSettings->setting(QStringLiteral("Environment/Error Display Timeout"));
    return value ? value->intValue() : 0;
}

StudioLinearGradient findBand()
{
    StudioLinearGradient gradient;
    gradient.setColorAt(0.0f, QColor(183, 201, 238));
    gradient.setColorAt(1.0f, QColor(118, 157, 218));
    const QColor edge(77, 49, 141);
    gradient.setLeftColor(edge);
    gradient.setRightColor(edge);
    gradient.setTopColor(edge);
    gradient.setBottomColor(edge);
    return gradient;
}

} // namespace

StudioStatusBar::StudioStatusBar(QWidget *parent, const char *name)
    : QStatusBar(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    connect(this, &QStatusBar::messageChanged, this, &StudioStatusBar::newText);
}

void StudioStatusBar::setClock(std::function<QDateTime()> clock)
{
    statusClock = std::move(clock);
}

void StudioStatusBar::removeMessage()
{
    // The kind is left alone, since paintEvent draws no band for an empty text.
    m_messageText = QString();
}

void StudioStatusBar::showHighlighted(int kind, const QString &text)
{
    // messageChanged carries only the text, so the kind is handed over in this variable. The
    // signal reaches newText directly, inside showMessage, and the kind must be back to Plain
    // afterwards or later plain messages would be highlighted.
    statusPendingKind = kind;
    showMessage(text, 0);
    statusPendingKind = Plain;
}

void StudioStatusBar::error(const QString &text)
{
    showHighlighted(Error, text);
}

void StudioStatusBar::warning(const QString &text)
{
    showHighlighted(Warning, text);
}

void StudioStatusBar::find(const QString &text)
{
    showHighlighted(Find, text);
}

void StudioStatusBar::note(const QString &text)
{
    statusPendingKind = Plain;
    showMessage(text, 0);
}

void StudioStatusBar::newText(const QString &text)
{
    if (m_ignoreMessages)
        return;
    const QDateTime now = statusNow();
    // Highlights are never held back, not even by a more recent one.
    if (statusPendingKind != Plain) {
        statusLastHighlightTime = now;
        m_messageKind = statusPendingKind;
        m_messageText = text;
        return;
    }
    // With a timeout of 5, a plain message 4 seconds after a highlight is dropped and one after 5
    // seconds is taken. The empty text sent when a message is cleared is held back in the same
    // way.
    if (statusLastHighlightTime.isValid() && statusLastHighlightTime.secsTo(now) < errorDisplayTimeout())
        return;
    m_messageKind = Plain;
    m_messageText = text;
}

int StudioStatusBar::bandRight() const
{
    // Ends as the left edge of the leftmost child that is not hidden: in a bar 300 wide, 299
    // without children and 250 with one at x 250.
    int right = width() - 1;
    for (QObject *child : children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (widget && widget->isVisibleTo(this))
            right = std::min(right, widget->x());
    }
    return right;
}

void StudioStatusBar::paintEvent(QPaintEvent *event)
{
    QStatusBar::paintEvent(event);
    if (m_messageKind == Plain || m_messageText.isEmpty())
        return;
    const int right = bandRight();
    QPainter painter(this);
    // Text starts at 8 and may be right - 13 wide, so for a right edge of 250 it ends at 245,
    // where the strip filled next begins.
    const QString shown = elideRight(m_messageText, painter.fontMetrics(), right - 13);
    painter.fillRect(right - 5, 0, 4, height(), palette().color(QPalette::Button));
    if (right < 5)
        return;
    const bool isFind = m_messageKind == Find;
    const StudioLinearGradient gradient =
        isFind ? findBand() : StudioLinearGradient(m_messageKind == Warning ? 0xF2B : 0xF2C);
    // For a right edge of 250 the find band covers x 1 to 245 and leaves the rest of the strip
    // showing; the other bands reach 248 and cover it.
    gradient.paint(&painter, QRectF(1, 1, isFind ? right - 5 : right - 2, height() - 2), isFind, 0);
    painter.setPen(isFind ? palette().color(QPalette::Text) : gradient.textColor());
    painter.drawText(QRect(QPoint(8, 0), QPoint(right + 2, height() - 1)),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

void StudioStatusBar::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    // A slot that runs a menu keeps this call waiting, and status tips of the menu entries arrive
    // as messages meanwhile. Ignoring them preserves the stored message; a menu opened without
    // waiting would not be covered.
    m_ignoreMessages = true;
    Q_EMIT contextMenuRequested(event->globalPos());
    m_ignoreMessages = false;
}
