#include "mainwindow/product/lumorajavascriptstudioobject.h"

#include "console/debugterminalwidget.h"
#include "mainwindow/product/lumorawindow.h"
#include "mainwindow/product/targetioserverwindow.h"
#include "mainwindow/studiowindow/laterobjects.h"

// The connection ends with either side.
LumoraJavaScriptStudioObject::LumoraJavaScriptStudioObject(QObject *parent) : JavaScriptStudioObject(parent)
{
    if (DebugTerminalWidget *terminal = lumoraWindow ? lumoraWindow->debugTerminal() : nullptr)
        connect(terminal, &TextLogWidget::textAppended, this, &JavaScriptStudioObject::debugTerminalTextAppended);
}

// Made through the later objects like the plain one ("LumoraJavaScriptStudioObject",
// registered with the product's scripts), so that a test can stand in for it.
QObject *LumoraWindow::createStudioScriptObject(QObject *parent)
{
    return LaterObjects::instance().create(QStringLiteral("LumoraJavaScriptStudioObject"), parent);
}

DebugTerminalWidget *LumoraWindow::debugTerminal() const
{
    return m_debugTerminalWindow ? m_debugTerminalWindow->terminal() : nullptr;
}
