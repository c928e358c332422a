#include "debugwindows/variablewindowhooks.h"

#include "debugwindows/autoswindow.h"
#include "debugwindows/debugwindowset.h"
#include "debugwindows/quickwatchdialog.h"
#include "debugwindows/watchwindow.h"

namespace {

WatchWindow *targetWatchWindow()
{
    if (WatchWindow *current = WatchWindow::currentWatchWindow())
        return current;
    DebugWindowSet *set = DebugWindowSet::instance();
    return set ? qobject_cast<WatchWindow *>(set->window(QStringLiteral("Watch1Window"))) : nullptr;
}

} // namespace

namespace VariableWindowHooks {

void keepAutos()
{
    if (const DebugWindowSet *set = DebugWindowSet::instance())
        if (auto *autos = qobject_cast<AutosWindow *>(set->madeWindow(QStringLiteral("AutosWindow"))))
            autos->keepItems();
}

void clearWatches()
{
    const DebugWindowSet *set = DebugWindowSet::instance();
    if (!set)
        return;
    for (int i = 1; i <= 4; ++i)
        if (auto *watch = qobject_cast<WatchWindow *>(set->madeWindow(QStringLiteral("Watch%1Window").arg(i))))
            watch->clearWatches();
}

void addWatch(const Path &file, int line, const QString &expression)
{
    if (WatchWindow *watch = targetWatchWindow())
        runDebugWindowAction([&] { watch->addWatch(file, line, expression, expression); });
}

void removeWatch(const QString &expression)
{
    if (WatchWindow *watch = targetWatchWindow())
        watch->removeWatch(expression);
}

void quickWatch(QWidget *parent, const Path &file, int line, const QString &expression)
{
    QuickWatchDialog::run(parent, file, line, expression);
}

} // namespace VariableWindowHooks
