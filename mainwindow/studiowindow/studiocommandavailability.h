#pragma once

// The window's commands that can act only while something they need is
// there (a document to print, a file manager, a help page, a web address
// and a browser for a web page, a receiver that is built): each refresh
// disables such a command while it is missing and gives it a status tip
// saying so. A command whose own code enables it
// (the Project window's source-control rules, the help links) is held
// disabled as long as the reason stands.
//
// A child of the window, found with studioCommandAvailability(window);
// the window's refresh (updateGUI) calls refresh().

#include <QObject>
#include <QPointer>

#include <vector>

class QAction;
class QTreeWidget;
class StudioWindow;

class StudioCommandAvailability : public QObject
{
    Q_OBJECT

public:
    explicit StudioCommandAvailability(StudioWindow *window);

    // Applies every rule to its command in the current state.
    void refresh();
    // Applies the rules that read the window's state, not what has the
    // keyboard focus: while the menu bar, a menu or a dialog has it, the
    // rules that read the focus keep what the window's last focus gave.
    void refreshStateRules();

    // The commands the rules cover, by name (for tests and the journeys).
    static QStringList ruledCommands();

private:
    void refreshRules(bool stateOnly);
    void apply(int row, QAction *command);
    void watchBreakpointSelection();
    bool holds(int row) const;
    QString whyNot(int row) const;

    StudioWindow *m_window;
    bool m_fileManager;
    bool m_webBrowser;
    // The command each rule held last (one per rule; looked up again for a
    // new command table).
    std::vector<QPointer<QAction>> m_commands;
    QPointer<QTreeWidget> m_breakpointList;
};

StudioCommandAvailability *studioCommandAvailability(const StudioWindow *window);
