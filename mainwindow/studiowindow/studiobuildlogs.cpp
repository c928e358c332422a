/*
 * Creates the Output window, the main build log inside it and the Memory Usage window, and keeps
 * them reachable for the rest of the program. The build host is made before any of them, then the
 * Output window, because the log becomes its child and one of its views. The log is also
 * registered by class name, which lets the free functions at the end find it without a pointer to
 * this object.
 */
#include "mainwindow/studiowindow/studiobuildlogs.h"

#include "build/buildlog.h"
#include "build/memoryusagewindow.h"
#include "console/outputwindow.h"
#include "icons/iconregistry.h"
#include "framework/guibuilder/propertyaction.h"
#include "mainwindow/studiowindow/dockplacement.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studiobuildhost.h"
#include "mainwindow/studiowindow/studiolocate.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "project/buildlogmodel.h"

#include <QDir>
#include <QIcon>

#include <vector>

namespace {

// Keys for the object registry: createBuildLog() and registeredBuildLog() must use the same
// string, or the lookup finds nothing.
const QString outputWindowClass = QStringLiteral("OutputWindow");
const QString buildLogClass = QStringLiteral("BuildLog");
const QString memoryUsageClass = QStringLiteral("MemoryUsageWindow");

} // namespace

StudioBuildLogs::StudioBuildLogs(StudioWindow *window)
    : QObject(window), m_window(window), m_host(std::make_unique<StudioBuildHost>(window))
{
    setObjectName(QStringLiteral("StudioBuildLogs"));
    createOutputWindow();
    createBuildLog();
    // Made directly and not by a registry factory, so its class name goes along to the placement
    // call below, unlike the Output window's.
    m_memoryUsage = new MemoryUsageWindow(QStringLiteral("Memory Usage"), QIcon(*viewMemoryUsagePixmap()),
                                          "MemoryUsageWindow", window, "MemoryUsageWindow");
    placeDockWindowClosed(m_memoryUsage, window->perspective(), memoryUsageClass);
}

// The windows die with the window's widgets, after this object: the host
// they ask goes first, so the build library's stand-in answers them then.
StudioBuildLogs::~StudioBuildLogs() = default;

OutputWindow *StudioBuildLogs::outputWindow() const
{
    return m_outputWindow.data();
}

LocateInterface *StudioBuildLogs::outputLocateTarget() const
{
    return m_outputWindow.data();
}

BuildLog *StudioBuildLogs::mainBuildLog() const
{
    return m_buildLog.data();
}

MemoryUsageWindow *StudioBuildLogs::memoryUsageWindow() const
{
    return m_memoryUsage.data();
}

void StudioBuildLogs::createOutputWindow()
{
    LaterObjects &registry = LaterObjects::instance();
    registry.registerFactory(outputWindowClass, [](QObject *parent) -> QObject * {
        return new OutputWindow(QStringLiteral("Output"), QIcon(*logPixmap()), "OutputWindow",
                                qobject_cast<QWidget *>(parent));
    });
    // The factory has to be registered before create() can use it. A result of another type casts
    // to null, which the code below and createBuildLog() both allow for.
    m_outputWindow = qobject_cast<OutputWindow *>(registry.create(outputWindowClass, m_window));
    if (m_outputWindow)
        placeDockWindowClosed(m_outputWindow, m_window->perspective()); // registered by the factory
}

void StudioBuildLogs::createBuildLog()
{
    // Without an Output window the log is parented to the main window, so it still has an owner;
    // it is then registered but kept hidden.
    QWidget *parent = m_outputWindow ? static_cast<QWidget *>(m_outputWindow.data()) : m_window;
    m_buildLog = new BuildLog(parent, "BuildLog");
    m_buildLog->setMainBuildLog(true);
    LaterObjects::instance().registerObject(buildLogClass, m_buildLog);
    if (!m_outputWindow) {
        m_buildLog->hide();
        return;
    }
    // The Output window copies the null-terminated list of option commands.
    std::vector<PropertyAction *> options;
    for (QAction *command : m_buildLog->toolActions()) {
        if (auto *option = qobject_cast<PropertyAction *>(command))
            options.push_back(option);
    }
    // The terminator is what ends the list for addView(), which gets a bare pointer and no count;
    // with no options the list is just this null.
    options.push_back(nullptr);
    m_outputWindow->addView(QStringLiteral("&Build"), m_buildLog, options.data());
}

void StudioBuildLogs::connectBuildLog(BuildLog *log)
{
    if (StudioLocate *locate = studioLocate(m_window))
        locate->wireBuildLog(log);
}

BuildLog *registeredBuildLog()
{
    // Gives null when nothing is registered under the name or the object is not a BuildLog, so
    // callers must test the result.
    return qobject_cast<BuildLog *>(LaterObjects::instance().object(buildLogClass));
}

BuildLogModel *registeredBuildLogModel()
{
    BuildLog *log = registeredBuildLog();
    return log ? log->model() : nullptr;
}

QString logRowText(const QString &error, const QString &directory)
{
    // Shortens paths below the directory: with "/work/app/", cleaned to "/work/app" and given one
    // slash, "/work/app/src/a.c:3" becomes "src/a.c:3". The slash keeps "/work/apple/a.c" whole.
    const QString prefix = QDir::cleanPath(directory) + QLatin1Char('/');
    // An empty directory is tested for because its prefix would be a lone "/", which would cut the
    // first character off absolute paths.
    return directory.isEmpty() || !error.startsWith(prefix) ? error : error.mid(prefix.size());
}
