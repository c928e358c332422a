// The studio object's command runs and the objects it adds to its page.

#include "mainwindow/product/javascriptstudioobject.h"

#include "help/linkorigin.h"
#include "help/studiopageobjecthost.h"
#include "mainwindow/product/javascriptprocessobject.h"
#include "mainwindow/product/javascriptwidgetobject.h"
#include "mainwindow/product/scriptcommandrun.h"
#include "mainwindow/product/studioscriptsystem.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "mainwindow/studiowindow/studiowindow.h"

namespace {

// The page the studio object belongs to, while its address may hold the
// IDE's objects. The views give the studio object to trusted pages only;
// this second check keeps an object that outlived its page's trust (or was
// handed to another view) from adding programs and widgets to it.
StudioPageObjectHost *trustedPage(const QObject *studio)
{
    auto *page = dynamic_cast<StudioPageObjectHost *>(studio->parent());
    return page && pageMayUseStudioObject(page->pageUrl()) ? page : nullptr;
}

// While a script of the script system runs, a stop request (or its budget)
// ends the command too: its token answers.
std::function<bool()> scriptStopRequest()
{
    auto *system = qobject_cast<StudioScriptSystem *>(
        LaterObjects::instance().object(QStringLiteral("StudioScriptSystem")));
    if (!system || !system->isRunning())
        return {};
    Cancellation token = system->runToken();
    return [token]() mutable { return !token.check(); };
}

} // namespace

QVariantMap JavaScriptStudioObject::spawn(const QString &program, const QStringList &arguments,
                                          const QString &workingDirectory, int timeoutMsecs,
                                          const QVariantMap &environmentSettings, bool inheritEnvironment,
                                          const QString &encoding)
{
    const ScriptCommand command{program,     arguments,          workingDirectory, timeoutMsecs,
                                environmentSettings, inheritEnvironment, encoding};
    return runScriptCommand(command, scriptStopRequest());
}

void JavaScriptStudioObject::createProcessObject(const QString &objectName, bool inheritEnvironment)
{
    StudioPageObjectHost *page = trustedPage(this);
    if (!page)
        return;
    auto *object = new JavaScriptProcessObject(this, inheritEnvironment);
    // An earlier object of the name stays alive as a child until this goes.
    m_processObjects.insert(objectName, object);
    page->addPageObject(objectName, object);
}

bool JavaScriptStudioObject::createWidgetObject(const QString &objectName, const QString &widgetName)
{
    StudioPageObjectHost *page = trustedPage(this);
    if (!page)
        return false;
    QWidget *widget = widgetName == QLatin1String(":window:")
                          ? page->pageWidget()
                          : (mainWindow ? mainWindow->findChild<QWidget *>(widgetName) : nullptr);
    if (!widget)
        return false;
    page->addPageObject(objectName, new JavaScriptWidgetObject(widget, this));
    return true;
}
