#include "mainwindow/product/lumorajavascriptstudioobject.h"

#include "console/debugterminalwidget.h"
#include "mainwindow/product/lumorawindow.h"
#include "mainwindow/product/targetioserverwindow.h"

// The connection ends with either side.
LumoraJavaScriptStudioObject::LumoraJavaScriptStudioObject(QObject *parent) : JavaScriptStudioObject(parent)
{
    if (DebugTerminalWidget *terminal = lumoraWindow ? lumoraWindow->debugTerminal() : nullptr)
        connect(terminal, &TextLogWidget::textAppended, this, &JavaScriptStudioObject::debugTerminalTextAppended);
}

QObject *LumoraWindow::createStudioScriptObject(QObject *parent)
{
    return new LumoraJavaScriptStudioObject(parent);
}

DebugTerminalWidget *LumoraWindow::debugTerminal() const
{
    return m_debugTerminalWindow ? m_debugTerminalWindow->terminal() : nullptr;
}
