#include "mainwindow/product/targetioserverwindow.h"

#include "console/debugterminalwidget.h"
#include "support/gui/widgethelpers.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QBoxLayout>
#include <QContextMenuEvent>

TargetIOServerWindow::TargetIOServerWindow(const QString &title, const QIcon &icon, const char *name, QWidget *parent,
                                       const char *objectName, Qt::WindowFlags flags)
    : StudioDockWindow(title, icon, name, parent, objectName, flags), m_terminal(new DebugTerminalWidget(this))
{
    boxLayout()->addWidget(m_terminal);
    setFocusProxy(m_terminal);
}

TargetIOServerWindow::~TargetIOServerWindow() = default;

QString TargetIOServerWindow::dockSite(const QString &perspective) const
{
    return perspective == QLatin1String("Debug") ? QStringLiteral("*DockBottom") : QStringLiteral("DockBottom");
}

void TargetIOServerWindow::contextMenuEvent(QContextMenuEvent *event)
{
    StudioPopupMenu menu(this);
    m_terminal->addContextMenuItems(&menu);
    clearMenuShortcuts(&menu);
    menu.exec(event->globalPos());
}
