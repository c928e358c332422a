#pragma once

#include "console/viewtitle.h"
#include "framework/docking/studiodockwindow.h"
#include "framework/documents/locateinterface.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class DropdownAction;
class OutputBuildLogView;
class PropertyAction;
class QStackedWidget;
class StudioAction;
class StudioComboBox;
class StudioPopupMenu;

// The "Output" dock window: every named output view of the IDE (build logs,
// tool logs, consoles) in one stack, chosen with the "Show:" combo box.
// Views are registered under a name and shown under its title (the name
// without "&"). For a build log (an OutputBuildLogView) a second combo box
// chooses its page, "Tasks" or "Output" (remembered in "Environment/Output
// Window View"), and Expand All and Collapse All act on its tree. A view's
// option commands appear under "Options" while it is shown. The window is
// also the target of the locate-next and locate-previous commands.
class OutputWindow : public StudioDockWindow, public LocateInterface
{
    Q_OBJECT

public:
    OutputWindow(const QString &title, const QIcon &icon, const char *name, QWidget *parent = nullptr,
                 const char *objectName = "OutputWindow", Qt::WindowFlags flags = {});
    ~OutputWindow() override;

    // `options` (may be null) is a null-terminated array, copied; its
    // commands are not owned.
    void addView(const QString &name, QWidget *view, PropertyAction **options);
    // Shows, in turn, every view whose title is the name's title.
    Q_INVOKABLE void raiseView(const QString &name);
    // The view registered as `name`, else the one registered under its
    // title; null when none.
    QWidget *view(const QString &name) const;
    void removeView(const QString &name);
    QStringList viewNames() const;
    QStringList viewTitles() const;
    bool isCurrentView(const QString &name) const;
    void showOutputPage();
    void applyBuildLogPage(int page);
    bool isReady() const { return m_ready; }
    int currentPage() const { return m_currentPage; }

    QString dockSite(const QString &perspective) const override;
    QString defaultDockSite() const { return QStringLiteral("DockBottom"); }
    void locateNext() override;
    void locatePrevious() override;

    StudioComboBox *viewCombo() const { return m_viewCombo; }
    StudioComboBox *pageCombo() const { return m_pageCombo; }
    QStackedWidget *stack() const { return m_stack; }
    StudioPopupMenu *optionsMenu() const { return m_optionsMenu; }
    DropdownAction *optionsAction() const { return m_optionsAction; }
    StudioAction *expandAllAction() const { return m_expandAllAction; }
    StudioAction *collapseAllAction() const { return m_collapseAllAction; }
    // Made for the main window; this window does not show it.
    StudioAction *clearAllAction() const { return m_clearAllAction; }

public Q_SLOTS:
    void raiseWidget(int index);
    void showView(int page);
    void clearAll();
    void expandAll();
    void collapseAll();
    // Names the main window looks up: a log of another part registered as
    // a view (when it is a widget), and the first error after a failed build.
    void addBuildLog(QObject *log, const QString &name);
    void firstError();

private:
    void buildToolBar();
    OutputBuildLogView *shownBuildLog() const;

    bool m_ready = false;
    QStackedWidget *m_stack = nullptr;
    StudioComboBox *m_viewCombo = nullptr;
    QHash<QString, QWidget *> m_views;
    StudioComboBox *m_pageCombo = nullptr;
    QHash<QString, QList<PropertyAction *>> m_viewOptions;
    StudioPopupMenu *m_optionsMenu = nullptr;
    DropdownAction *m_optionsAction = nullptr;
    StudioAction *m_expandAllAction = nullptr;
    StudioAction *m_collapseAllAction = nullptr;
    StudioAction *m_clearAllAction = nullptr;
    int m_currentPage = 0;
};
