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
    auto *menu = qobject_cast<QMenu *>(watched);
    if (!menu)
        return false;
    switch (event->type()) {
    case QEvent::MouseMove:
        pointerAt(menu->actionAt(static_cast<QMouseEvent *>(event)->position().toPoint()));
        break;
    case QEvent::Leave:
    case QEvent::Hide:
        pointerAt(nullptr);
        break;
    default:
        break;
    }
    return false;
}

void DisabledEntryReasons::pointerAt(QAction *entry)
{
    const bool disabled = entry && !entry->isSeparator() && !entry->isEnabled();
    if (disabled) {
        if (entry != m_shown) {
            m_shown = entry;
            showTip(entry->statusTip());
        }
        return;
    }
    // An enabled row shows its own tip through the menu; elsewhere the
    // reason is taken back.
    if (m_shown && (!entry || entry->isSeparator()))
        showTip(QString());
    m_shown = nullptr;
}

void DisabledEntryReasons::showTip(const QString &text)
{
    if (!m_window)
        return;
    QStatusTipEvent tip(text);
    QApplication::sendEvent(m_window, &tip);
}
