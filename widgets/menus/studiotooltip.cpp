/*
 * Shows a single reusable tip window and decides when it goes away. showText fills, sizes and
 * places it and remembers the widget and hot rectangle that later mouse moves are checked against.
 * User input is seen through the filter on the application and the window's own mouse moves; both
 * start the same single-shot timer, whose timeout hides the tip. A followed link hides it at once.
 */
#include "widgets/menus/studiotooltip.h"

#include "support/gui/guihost.h"
#include "support/gui/widgethelpers.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

StudioToolTip::StudioToolTip(QWidget *parent)
    : QFrame(parent, Qt::ToolTip | Qt::BypassGraphicsProxyWidget)
{
    setBackgroundColor(this, palette().color(QPalette::Base));
    setFrameStyle(QFrame::Box);
    ensurePolished();
    // Clicks, keys and focus changes go to other widgets, so only a filter on the application sees
    // them all. It runs for every event there, hence the early return in eventFilter while the tip
    // is hidden.
    qApp->installEventFilter(this);
    setMouseTracking(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(0);
    m_label = new QLabel(this);
    layout->addWidget(m_label);

    m_hideTimer = new QTimer(this);
    m_hideTimer->setSingleShot(true);
    connect(m_hideTimer, &QTimer::timeout, this, &QWidget::hide);
    connect(m_label, &QLabel::linkActivated, this, &StudioToolTip::linkActivated);
    setVisible(false);
}

void StudioToolTip::showText(const QPoint &globalPos, const QString &text, QWidget *widget, const QRect &hotRect)
{
    m_watchedWidget = widget;
    m_tipRect = hotRect;
    m_label->setText(text);
    // Must come before the placing below, which needs the width and height for the new text.
    adjustSize();

    const QScreen *screen = widget ? widget->screen() : QGuiApplication::screenAt(globalPos);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    QPoint position = globalPos;
    if (screen) {
        const QRect area = screen->geometry();
        // QRect::right() is the last pixel inside, hence the + 1. On a screen 1920 wide starting
        // at 0, a tip 200 wide asked for at 1800 moves to 1720; one wider than the screen starts
        // at its left edge.
        if (position.x() + width() > area.right() + 1)
            position.setX(qMax(area.left(), area.right() + 1 - width()));
        if (position.y() + height() > area.bottom() + 1)
            position.setY(qMax(area.top(), area.bottom() + 1 - height()));
    }
    move(position);
    show();
}

void StudioToolTip::startHideTimer()
{
    // A running timer is not restarted, so a stream of mouse moves cannot put the hiding off.
    if (!m_hideTimer->isActive())
        m_hideTimer->start(HideDelayMs);
}

// Pressing Escape counts with any modifier. Otherwise a modifier key alone or a combination such
// as Ctrl+C leaves the tip up, while a plain C hides it.
bool StudioToolTip::hidesOnKey(const QEvent *event) const
{
    const auto *key = static_cast<const QKeyEvent *>(event);
    if (event->type() == QEvent::KeyPress && key->key() == Qt::Key_Escape)
        return true;
    switch (key->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
        return false;
    default:
        return key->modifiers() == Qt::NoModifier;
    }
}

bool StudioToolTip::eventFilter(QObject *watched, QEvent *event)
{
    if (!isVisible())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::Wheel:
        startHideTimer();
        break;
    case QEvent::MouseMove:
        // The rectangle is in the watched widget's coordinates, and so is the event position only
        // when that widget receives the move.
        if (watched == m_watchedWidget && !m_tipRect.isNull()
            && !m_tipRect.contains(static_cast<QMouseEvent *>(event)->position().toPoint()))
            startHideTimer();
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (hidesOnKey(event))
            startHideTimer();
        break;
    default:
        break;
    }
    return false;
}

void StudioToolTip::mouseMoveEvent(QMouseEvent *event)
{
    if (m_tipRect.isNull())
        return;
    const QPoint global = event->globalPosition().toPoint();
    // Here the pointer is over the tip, so its global position is mapped back to the watched
    // widget. Being inside either the hot rectangle or the tip is enough to keep it open, which
    // lets the user reach a link.
    const bool overHotRect = m_watchedWidget && m_tipRect.contains(m_watchedWidget->mapFromGlobal(global));
    if (!overHotRect && !geometry().contains(global))
        startHideTimer();
    QFrame::mouseMoveEvent(event);
}

void StudioToolTip::linkActivated(const QString &link)
{
    hide();
    guiHost()->openLink(link);
}
