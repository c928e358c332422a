#include "widgets/menus/disabledentryreasons.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusTipEvent>

DisabledEntryReasons::DisabledEntryReasons(QWidget *window) : QObject(window), m_window(window)
{
    qApp->installEventFilter(this);
}

DisabledEntryReasons::~DisabledEntryReasons()
{
    qApp->removeEventFilter(this);
}

bool DisabledEntryReasons::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::StatusTip)
        return wouldClearReason(static_cast<QStatusTipEvent *>(event));
    auto *menu = qobject_cast<QMenu *>(watched);
    if (!menu)
        return false;
    switch (event->type()) {
    case QEvent::MouseMove:
        pointerAt(menu, menu->actionAt(static_cast<QMouseEvent *>(event)->position().toPoint()));
        break;
    case QEvent::Leave:
    case QEvent::Hide:
        // Another menu closing (a submenu the pointer came back from) takes
        // nothing back.
        if (menu == m_shownIn)
            pointerAt(menu, nullptr);
        break;
    default:
        break;
    }
    return false;
}

void DisabledEntryReasons::pointerAt(QMenu *menu, QAction *entry)
{
    const bool disabled = entry && !entry->isSeparator() && !entry->isEnabled();
    if (disabled) {
        if (entry != m_shown) {
            m_shown = entry;
            m_shownIn = menu;
            showTip(entry->statusTip());
        }
        return;
    }
    // An enabled row shows its own tip through the menu; elsewhere the
    // reason is taken back (the row forgotten first, so that the empty tip
    // passes).
    if (!m_shown)
        return;
    const bool offRows = !entry || entry->isSeparator();
    m_shown = nullptr;
    m_shownIn = nullptr;
    if (offRows)
        showTip(QString());
}

// The menu takes back the tip of the enabled row the pointer leaves as the
// pointer reaches a disabled row, after this filter has shown the row's
// reason for the same move (the menu has no current row then): that empty
// tip would wipe the reason at once. While the pointer rests on the
// disabled row of a shown menu, only a tip with a text replaces it.
bool DisabledEntryReasons::wouldClearReason(const QStatusTipEvent *tip) const
{
    return tip->tip().isEmpty() && m_shown && m_shownIn && m_shownIn->isVisible();
}

void DisabledEntryReasons::showTip(const QString &text)
{
    if (!m_window)
        return;
    QStatusTipEvent tip(text);
    QApplication::sendEvent(m_window, &tip);
}
