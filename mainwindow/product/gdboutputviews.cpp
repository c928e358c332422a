#include "mainwindow/product/gdboutputviews.h"

#include "console/outputwindow.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "widgets/textlog/textlogwidget.h"

namespace {

// Without the setting (no environment loaded) the panes still keep no more.
constexpr int defaultLineLimit = 100000;
// Longer lines are cut: with the line limit this bounds a pane's memory
// (gdb's own lines are far shorter; a huge record is traced cut).
constexpr int lineLengthLimit = 256;

EnvironmentPropertyValue *lineSetting()
{
    return environmentSetting(QStringLiteral("Environment/Debugger/GDB Output Lines"));
}

// The lines each pane keeps, as the user set them.
int lineLimit()
{
    const EnvironmentPropertyValue *lines = lineSetting();
    const int limit = lines ? lines->intValue() : 0;
    return limit > 0 ? limit : defaultLineLimit;
}

// gdb may write without end: each pane drops its oldest lines past the
// limit (following the setting when it changes) and cuts long ones.
void keepLineLimit(TextLogWidget *view)
{
    view->setMaximumLineLength(lineLengthLimit);
    view->setMaximumLines(lineLimit());
    if (EnvironmentPropertyValue *lines = lineSetting())
        QObject::connect(lines, &EnvironmentPropertyValue::changed, view,
                         [view]() { view->setMaximumLines(lineLimit()); });
}

TextLogWidget *addView(OutputWindow *output, const QString &name, const char *objectName)
{
    if (!output)
        return nullptr;
    auto *view = new TextLogWidget(output, objectName);
    keepLineLimit(view);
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
