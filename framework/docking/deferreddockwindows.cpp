#include "framework/docking/deferreddockwindows.h"

#include "framework/docking/pagestate.h"
#include "framework/docking/studiodockwindow.h"
#include "framework/docking/windowgroup.h"
#include "support/gui/guihost.h"
#include "widgets/actions/studioaction.h"

#include <QSignalBlocker>

#include <algorithm>

std::vector<DeferredDockWindows::Entry> &DeferredDockWindows::entries()
{
    static std::vector<Entry> all;
    return all;
}

void DeferredDockWindows::add(QObject *owner, const QString &name, const QString &title, SiteFunction site,
                              MakeFunction make)
{
    remove(name);
    entries().push_back({owner, name, title, std::move(site), std::move(make), StudioDockWindow::reserveListPlace()});
    makeCommands(owner, name);
}

void DeferredDockWindows::remove(const QString &name)
{
    std::erase_if(entries(), [&](const Entry &entry) { return entry.name == name || !entry.owner; });
}

bool DeferredDockWindows::isDeferred(const QString &name)
{
    return std::any_of(entries().cbegin(), entries().cend(),
                       [&](const Entry &entry) { return entry.owner && entry.name == name; });
}

QWidget *DeferredDockWindows::make(const QString &name)
{
    const auto found = std::find_if(entries().begin(), entries().end(),
                                    [&](const Entry &entry) { return entry.owner && entry.name == name; });
    if (found == entries().end())
        return nullptr;
    // Taken out first: the window's own constructor may ask for it again.
    const MakeFunction makeWindow = std::move(found->make);
    const int listPlace = found->listPlace;
    entries().erase(found);
    QWidget *window = makeWindow ? makeWindow() : nullptr;
    auto *dock = qobject_cast<StudioDockWindow *>(window);
    if (dock)
        dock->takeListPlace(listPlace);
    if (dock && !WindowGroup::restoringPerspective())
        WindowGroup::placeDockWindow(dock, guiHost()->currentPerspective());
    return window;
}

void DeferredDockWindows::makeShownIn(const QString &perspective)
{
    QStringList shown;
    for (const Entry &entry : entries()) {
        if (entry.owner && entry.site
            && WindowGroup::recordedState(perspective, entry.title, entry.site(perspective)) != PageHidden)
            shown.append(entry.name);
    }
    for (const QString &name : std::as_const(shown))
        make(name);
}

// Each command made here fires once for the window it makes; the window's
// own connections then carry this and every later firing.
void DeferredDockWindows::makeCommands(QObject *owner, const QString &name)
{
    QList<StudioAction *> made;
    const StudioDockWindow::Commands commands = StudioDockWindow::makeCommands(owner, name, &made);
    for (StudioAction *command : std::as_const(made)) {
        if (command == commands.toggle) {
            QObject::connect(command, &QAction::toggled, command, [command, name](bool on) {
                if (isDeferred(name) && make(name))
                    rerun(command, on);
            });
        } else {
            QObject::connect(command, &StudioAction::activated, command, [command, name] {
                if (isDeferred(name) && make(name))
                    rerunActivation(command);
            });
        }
    }
}

// Connections made while a signal is delivered do not see it: the window's
// are given the firing again.
void DeferredDockWindows::rerunActivation(StudioAction *command)
{
    Q_EMIT command->activated();
}

// Placing the new window unchecks its Toggle command quietly (it is placed
// hidden): the command gets its state back before the window sees it.
void DeferredDockWindows::rerun(StudioAction *command, bool on)
{
    {
        const QSignalBlocker quiet(command);
        command->setChecked(on);
    }
    Q_EMIT command->toggled(on);
}
