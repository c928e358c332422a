#pragma once

// The window's GUI build and its rebuilt menus: StudioWindow::createGUI
// runs build() once after construction (ribbon, navigation strip, the
// drop-down menus, the build logs, the command connections and the combo
// boxes), and the menus that depend on the solution or the window are
// filled here each time they open. A child of the window (object name
// "StudioMenus"), found with of(); its slots are reached by name like the
// window's own.

#include "mainwindow/studiowindow/commandconnections.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class GUIBuilder;
class ProjectElement;
class QComboBox;
class QMenu;
class QSignalMapper;
class QWidget;
class StudioPopupMenu;
class StudioWindow;
class WidgetStrip;

// The combo-box index of the configuration applied last; "<Edit
// Configurations...>" puts the combo box back to it.
extern int buildConfigurationIndex;

class StudioMenus : public QObject
{
    Q_OBJECT

public:
    explicit StudioMenus(StudioWindow *window);
    ~StudioMenus() override;

    static StudioMenus *of(const QObject *window);

    // The GUI build, in its fixed order.
    void build();
    // The strip built from "NavigatorStrip"; null when the definition has none.
    WidgetStrip *navigationStrip() const;
    // The connections made by the last build.
    const QList<CommandConnections::Made> &connections() const { return m_connections; }
    QSignalMapper *buildMapper() const { return m_buildMapper; }
    QSignalMapper *sourceControlMapper() const { return m_sourceControlMapper; }

    // The rebuilt menus.
    void fillLogMenu(QMenu *menu);
    void fillToolbarMenu(StudioPopupMenu *menu);
    void fillActiveProjectMenu(QMenu *menu);
    void fillConfigurationMenu(QMenu *menu);
    void fillPerspectiveMenu(QMenu *menu);

    // The configurations of the Project window's active project; none
    // without a project system.
    QStringList configurationNames() const;

public Q_SLOTS:
    void logWindowSelected(int id);
    void showAllToolbars();
    void hideAllToolbars();
    void activeProjectSelected(int id);
    void setActiveProject(const QString &name);
    void activePerspectiveSelected(int id);
    void activeConfigurationSelected(int id);
    void findBuildConfiguration();
    void setBuildConfiguration(const QString &name);
    virtual void setBuildConfiguration(int index);
    virtual void activeProjectChanged(ProjectElement *project);
    // The project the project build entries name ("Build <name>"); empty
    // names none.
    void nameActiveProject(const QString &name);

private:
    void buildRibbon(GUIBuilder *builder);
    void buildNavigationStrip(GUIBuilder *builder);
    void buildDropdownMenus(GUIBuilder *builder);
    void connectBuildLogs();
    void connectCombos();
    void connectWindows();
    void showToolbars(bool shown);
    QComboBox *combo(const char *name) const;
    QString itemText(const char *menu, int id) const;

    StudioWindow *m_window;
    QPointer<QWidget> m_navigationStrip; // a WidgetStrip
    QSignalMapper *m_buildMapper = nullptr;
    QSignalMapper *m_sourceControlMapper = nullptr;
    QList<CommandConnections::Made> m_connections;
    bool m_built = false;
};
