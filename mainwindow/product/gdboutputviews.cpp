#include "mainwindow/product/gdboutputviews.h"

#include "console/outputwindow.h"
#include "widgets/textlog/textlogwidget.h"

namespace {

TextLogWidget *addView(OutputWindow *output, const QString &name, const char *objectName)
{
    if (!output)
        return nullptr;
    auto *view = new TextLogWidget(output, objectName);
    output->addView(name, view, nullptr);
    return view;
}

} // namespace

GDBOutputViews::GDBOutputViews(OutputWindow *output)
    : m_console(addView(output, QStringLiteral("GDB Console"), "GDBConsoleView")),
      m_debug(addView(output, QStringLiteral("GDB Debug"), "GDBDebugView"))
{
}

void GDBOutputViews::appendConsole(const QString &text)
{
    if (m_console)
        m_console->appendText(text);
}

void GDBOutputViews::appendDebug(const QString &text)
{
    if (m_debug)
        m_debug->appendText(text);
}

void GDBOutputViews::clear()
{
    for (TextLogWidget *view : {m_console.data(), m_debug.data()}) {
        if (view)
            view->clear();
    }
}
