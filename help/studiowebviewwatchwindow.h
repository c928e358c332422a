#pragma once

// The debugger's HTML watch window: the page named by the debugged
// project's "debug_html_watch" property while a session runs. The page is
// the project's own file: it gets no studio object unless the host grants
// one. The window and its commands exist from the start; the page itself
// (and with it the web engine) only once the window has one to show.

#include "framework/docking/studiodockwindow.h"

#include <QIcon>
#include <QString>

class ProjectElement;
class StudioAction;
class WatchPane;

class StudioWebViewWatchWindow : public StudioDockWindow
{
    Q_OBJECT

public:
    StudioWebViewWatchWindow(const QString &title, const QIcon &icon, const char *windowName,
                             QWidget *parent = nullptr, const char *objectName = nullptr, Qt::WindowFlags flags = {});

    // The page; null until the window first shows one.
    WatchPane *pane() const { return m_pane; }
    StudioAction *reloadCommand() const { return m_reload; }
    StudioAction *editCommand() const { return m_edit; }
    StudioAction *toolsCommand() const { return m_toolsCommand; }
    QString dockSite(const QString &) const override { return QStringLiteral("DockRightMiddle"); }

public Q_SLOTS:
    void startingDebugger(ProjectElement *project, const QString &configuration);
    void switchingDebugger(ProjectElement *project, const QString &configuration);
    void stoppingDebugger();
    void reloadPage();
    void editScript();
    void showWebInspector(bool on);

private:
    void makeCommands();
    void followMainWindow();
    WatchPane &ensurePane();

    WatchPane *m_pane = nullptr;
    StudioAction *m_reload = nullptr;
    StudioAction *m_edit = nullptr;
    StudioAction *m_toolsCommand = nullptr;
};
