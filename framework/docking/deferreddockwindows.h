#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class StudioAction;

// Dock windows made on first need. Each is known by its name (the stem of
// its commands, also its object name) and title before it exists: its four
// commands ("Focus", "Show", "Hide" and the checkable "Toggle", each followed
// by the name) are made at once under the command owner, so menus, tool bars
// and command look-ups find them from the start. The window is made when one
// of its commands fires, when a perspective being restored shows it (its
// recorded state there, else the default its site gives), or when a caller
// asks for it; the window then takes the same commands over (StudioDockWindow
// adopts commands of its names), and the command that made it runs again for
// the window. A window made outside a perspective restore is placed at once
// at its recorded site of the current perspective, as a restore would have.
class DeferredDockWindows
{
public:
    // The dock site of the window in a perspective, with its mark, as the
    // window's own dockSite() would answer.
    using SiteFunction = std::function<QString(const QString &perspective)>;
    // Makes the window; null when it cannot be made.
    using MakeFunction = std::function<QWidget *()>;

    // Registers a window not yet made; `owner` (the main window) owns the
    // commands, and the entry goes with it.
    static void add(QObject *owner, const QString &name, const QString &title, SiteFunction site,
                    MakeFunction make);
    // Forgets a window not yet made (its commands stay with their owner).
    static void remove(const QString &name);
    static bool isDeferred(const QString &name);
    // Makes the window of a deferred name now; null for a name not deferred.
    static QWidget *make(const QString &name);
    // Makes every deferred window that the perspective shows.
    static void makeShownIn(const QString &perspective);

private:
    struct Entry
    {
        QPointer<QObject> owner;
        QString name;
        QString title;
        SiteFunction site;
        MakeFunction make;
        // The window's place in StudioDockWindow::dockWindowList().
        int listPlace = 0;
    };

    static std::vector<Entry> &entries();
    static void makeCommands(QObject *owner, const QString &name);
    static void rerunActivation(StudioAction *command);
    static void rerun(StudioAction *command, bool on);
};
