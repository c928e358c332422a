/*
 * Keeps the script console pages in a stack and finds them by number rather than by stack
 * position. The constructor makes the stack, then the JavaScript console, publishes that console
 * for the process and adds it as page 0.
 */
#include "console/scriptwindow.h"

#include "console/javascriptconsole.h"
#include "console/viewtitle.h"

#include <QBoxLayout>
#include <QStackedWidget>

ScriptWindow::ScriptWindow(const QString &title, const QIcon &icon, const char *name, QWidget *parent,
                           const char *objectName, Qt::WindowFlags flags)
    : StudioDockWindow(title, icon, name, parent, objectName, flags)
    , m_stack(new QStackedWidget(this))
{
    boxLayout()->addWidget(m_stack, 100);
    auto *console = new JavaScriptConsole(this);
    setJavaScriptConsole(console);
    addPage(tr("JavaScript"), console);
    setFocusProxy(m_stack);
}

QString ScriptWindow::dockSite(const QString &) const
{
    return QStringLiteral("DockBottom");
}

// Ids count up from 0 and are not reused, so an id stays valid whatever the order in the stack.
int ScriptWindow::addPage(const QString &, QWidget *widget)
{
    const int id = m_pageCount++;
    m_stack->addWidget(widget);
    m_pages.insert(id, widget);
    return id;
}

void ScriptWindow::raiseWidget(int id)
{
    QWidget *widget = m_pages.value(id);
    if (!widget)
        return;
    m_stack->setCurrentWidget(widget);
    if (QWidget *visible = m_stack->currentWidget())
        visible->setFocus(Qt::OtherFocusReason);
}

QString stripAmpersands(const QString &text)
{
    return withoutAmpersands(text);
}
