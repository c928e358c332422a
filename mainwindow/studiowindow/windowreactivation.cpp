/*
 * Works in two steps: windowHidden decides on the hide event whether the activation may have been
 * lost and notes where it should return, then a queued reactivate checks the state again and
 * activates that window. m_returnTo and m_pending carry the request between them.
 */
#include "mainwindow/studiowindow/windowreactivation.h"

#include <QApplication>
#include <QMetaObject>

#include <utility>

WindowReactivation::WindowReactivation(QObject *parent, std::function<QWidget *()> mainWindow)
    : QObject(parent), m_mainWindow(std::move(mainWindow))
{
}

void WindowReactivation::windowHidden(QWidget *window)
{
    // The window system may have taken the box's activation already; a
    // program the user went to keeps it.
    const QWidget *active = QApplication::activeWindow();
    if (!window || !window->isWindow() || (active && active != window)
        || QGuiApplication::applicationState() != Qt::ApplicationActive)
        return;
    const Qt::WindowType type = window->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen)
        return;
    QWidget *over = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (!over && m_mainWindow)
        over = m_mainWindow();
    if (!over || over == window)
        return;
    m_returnTo = over;
    // Only the first of several hides queues a call; later ones just replace m_returnTo, so the
    // last box's window wins.
    if (!std::exchange(m_pending, true))
        QMetaObject::invokeMethod(this, &WindowReactivation::reactivate, Qt::QueuedConnection);
}

void WindowReactivation::reactivate()
{
    m_pending = false;
    // The QPointer is null if the window was deleted while the call waited.
    QWidget *back = std::exchange(m_returnTo, nullptr);
    const QWidget *active = QApplication::activeWindow();
    if (!back || !back->isVisible() || back->isMinimized() || (active && active->isVisible())
        || QApplication::activeModalWidget() || QApplication::activePopupWidget() || QCoreApplication::closingDown())
        return;
    back->activateWindow();
}
