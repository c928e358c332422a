#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

class BuildLog;
class BuildLogModel;
class LocateInterface;
class MemoryUsageWindow;
class OutputWindow;
class QString;
class StudioBuildHost;
class StudioWindow;

// The windows of the build library and the Output window, made for the main
// window: the Output window (the later object "OutputWindow", made through
// the registry like every object of a later library), the main build log
// as its "&Build" view (registered as "BuildLog") and the memory usage
// window ("MemoryUsageWindow"), with the build host they ask. A child of
// the window (object name "StudioBuildLogs").
class StudioBuildLogs : public QObject
{
    Q_OBJECT

public:
    explicit StudioBuildLogs(StudioWindow *window);
    ~StudioBuildLogs() override;

    OutputWindow *outputWindow() const;
    // The Output window as the target of the locate commands; null without it.
    LocateInterface *outputLocateTarget() const;
    BuildLog *mainBuildLog() const;
    MemoryUsageWindow *memoryUsageWindow() const;

    // Wires a log shown in the Output window to the window as the window's
    // locating connects build logs (studiolocate.h): its locations and
    // those of its text page, its messages, its errors, warnings and notes
    // to the status bar, and the window's line changes to the log. Made
    // once the window's collaborators exist.
    void connectBuildLog(BuildLog *log);

private:
    void createOutputWindow();
    void createBuildLog();

    StudioWindow *m_window;
    std::unique_ptr<StudioBuildHost> m_host;
    QPointer<OutputWindow> m_outputWindow;
    QPointer<BuildLog> m_buildLog;
    QPointer<MemoryUsageWindow> m_memoryUsage;
};

// The build log registered as "BuildLog", or null.
BuildLog *registeredBuildLog();
// Its model, where loads and the GUI host's writers report; null without one.
BuildLogModel *registeredBuildLogModel();
// A reader's error as a row of that log: the file it names first is named
// relative to `directory` (the folder the user knows it by: the solution's,
// the packages directory), so that the reason still fits in the Output
// window.
QString logRowText(const QString &error, const QString &directory);
