// Where each dock window sits in each perspective: the two settings per dock
// window and perspective, their recording by the docking areas, the restore
// of a perspective and the reset to the dock windows' defaults.

#include "framework/docking/windowgroup.h"

#include "framework/docking/deferreddockwindows.h"
#include "framework/docking/pagestate.h"
#include "framework/docking/studiodockwindow.h"
#include "project/propertyclass.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "support/gui/guihost.h"

#include <QStringList>

#include <map>
#include <memory>
#include <utility>

namespace windowgroupperspectives {

constexpr int versionedStore = 1;
const QString internal = QStringLiteral("(Internal)");

// Indexes are page states 0 to 2.
const QStringList &stateChoices()
{
    static const QStringList choices = {QStringLiteral("Hide"), QStringLiteral("Show"), QStringLiteral("Active")};
    return choices;
}

struct Setting
{
    // The value refers to its definition: declared after it, it dies first.
    std::unique_ptr<PropertyClass> definition;
    std::unique_ptr<EnvironmentPropertyValue> value;
};

// Kept for the life of the process, by perspective and window title: a
// pair, so that names containing "/" cannot meet under one key ("A" with
// "B/C" and "A/B" with "C").
using CacheKey = std::pair<QString, QString>;

struct Cache
{
    std::map<CacheKey, Setting> sites;
    std::map<CacheKey, Setting> states;
};

Cache &cache()
{
    static Cache settings;
    return settings;
}

// The settings key names the window title first, the cache key the
// perspective first.
QString settingKey(const QString &perspective, const QString &title, const QString &leaf)
{
    return QStringLiteral("Environment/%1/Perspectives/%2/").arg(title, perspective) + leaf;
}

template<typename MakeDefinition>
PropertyValue *setting(std::map<CacheKey, Setting> &settings, const QString &perspective, const QString &title,
                       MakeDefinition makeDefinition)
{
    Setting &entry = settings[{perspective, title}];
    if (!entry.value) {
        entry.definition = makeDefinition();
        entry.value = std::make_unique<EnvironmentPropertyValue>(entry.definition.get(), versionedStore);
    }
    // Other value objects (a second window of the title, the options
    // dialog, a new settings store) may have written since: read again.
    entry.value->invalidate();
    return entry.value.get();
}

PropertyValue *siteSetting(const QString &perspective, const QString &title, const QString &markedSite)
{
    return setting(cache().sites, perspective, title, [&] {
        return std::make_unique<PropertyClass>(settingKey(perspective, title, QStringLiteral("Dock Site Host")),
                                               PropertyClass::String, internal, internal, internal, internal,
                                               StudioDockWindow::unmarkedSite(markedSite), 0);
    });
}

PropertyValue *pageStateSetting(const QString &perspective, const QString &title, const QString &markedSite)
{
    return setting(cache().states, perspective, title, [&] {
        const QString initial = stateChoices().value(StudioDockWindow::siteMark(markedSite));
        return std::make_unique<PropertyClass>(settingKey(perspective, title, QStringLiteral("State")),
                                               PropertyClass::Enumeration, stateChoices(), internal, internal,
                                               internal, internal, initial, 0, 0);
    });
}

QString markedDefaultSite(QWidget *dockWindow, const QString &perspective)
{
    auto *dock = qobject_cast<StudioDockWindow *>(dockWindow);
    return dock ? dock->dockSite(perspective) : QString();
}

bool restoring = false;

// Set while a perspective is restored, also when an exception passes.
class RestoringScope
{
public:
    RestoringScope() : m_previous(restoring) { restoring = true; }
    ~RestoringScope() { restoring = m_previous; }
    RestoringScope(const RestoringScope &) = delete;
    RestoringScope &operator=(const RestoringScope &) = delete;

private:
    bool m_previous;
};

} // namespace windowgroupperspectives

PropertyValue *WindowGroup::dockSiteSetting(const QString &perspective, QWidget *dockWindow)
{
    using namespace windowgroupperspectives;
    if (!dockWindow)
        return nullptr;
    return siteSetting(perspective, dockWindow->windowTitle(), markedDefaultSite(dockWindow, perspective));
}

PropertyValue *WindowGroup::stateSetting(const QString &perspective, QWidget *dockWindow)
{
    using namespace windowgroupperspectives;
    if (!dockWindow)
        return nullptr;
    return pageStateSetting(perspective, dockWindow->windowTitle(), markedDefaultSite(dockWindow, perspective));
}

int WindowGroup::recordedState(const QString &perspective, const QString &title, const QString &markedSite)
{
    using namespace windowgroupperspectives;
    if (!groupByName(siteSetting(perspective, title, markedSite)->propertyValue()))
        return PageHidden;
    return pageStateSetting(perspective, title, markedSite)->intValue();
}

bool WindowGroup::restoringPerspective()
{
    return windowgroupperspectives::restoring;
}

void WindowGroup::recordSite(QWidget *w)
{
    if (restoringPerspective() || !qobject_cast<StudioDockWindow *>(w))
        return;
    dockSiteSetting(guiHost()->currentPerspective(), w)->setPropertyValue(objectName());
}

// A page that is being destroyed is only compared, never asked anything.
void WindowGroup::recordState(QWidget *w, int state)
{
    QWidget *alive = m_guards.value(w);
    if (restoringPerspective() || !qobject_cast<StudioDockWindow *>(alive))
        return;
    stateSetting(guiHost()->currentPerspective(), alive)->setValue(qMin(state, int(PageActive)));
}

void WindowGroup::recordRaised(QWidget *raised)
{
    if (restoringPerspective())
        return;
    const QString perspective = guiHost()->currentPerspective();
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it) {
        QWidget *alive = m_guards.value(it.key());
        if (qobject_cast<StudioDockWindow *>(alive))
            stateSetting(perspective, alive)->setValue(alive == raised ? int(PageActive) : int(PageShown));
    }
}

void WindowGroup::restorePerspective(const QString &perspective)
{
    restorePerspective(QList<WindowGroup *>{this}, perspective);
}

void WindowGroup::restorePerspective(const QList<WindowGroup *> &groups, const QString &perspective)
{
    windowgroupperspectives::RestoringScope scope;
    // The windows not made yet that the perspective shows are made first,
    // so that each area places them with the others.
    DeferredDockWindows::makeShownIn(perspective);
    // Placing may empty and close a floating area: each is guarded.
    QList<QPointer<WindowGroup>> guarded;
    for (WindowGroup *group : groups)
        guarded.append(group);
    for (const QPointer<WindowGroup> &group : std::as_const(guarded)) {
        if (group)
            group->placeRecordedHere(perspective);
    }
}

void WindowGroup::placeRecordedHere(const QString &perspective)
{
    // Placing may create or destroy dock windows: work on a copy.
    const QList<QWidget *> dockWindows = StudioDockWindow::dockWindowList();
    for (QWidget *window : dockWindows) {
        auto *dock = qobject_cast<StudioDockWindow *>(window);
        if (!dock || !StudioDockWindow::dockWindowList().contains(window))
            continue;
        if (dockSiteSetting(perspective, dock)->propertyValue() == objectName())
            placeHere(dock, perspective);
    }
}

void WindowGroup::placeHere(StudioDockWindow *dock, const QString &perspective)
{
    const int state = stateSetting(perspective, dock)->intValue();
    if (state == PageHidden) {
        dock->hide();
        dock->setToggleCommandQuietly(false);
    }
    addWidget(dock, state);
}

void WindowGroup::placeDockWindow(StudioDockWindow *dock, const QString &perspective)
{
    windowgroupperspectives::RestoringScope scope;
    if (WindowGroup *site = groupByName(dockSiteSetting(perspective, dock)->propertyValue()))
        site->placeHere(dock, perspective);
}

void WindowGroup::resetLayout(const QString &perspective)
{
    QWidget *mainWindow = guiHost()->mainWindow();
    const QList<StudioDockWindow *> dockWindows =
        mainWindow ? mainWindow->findChildren<StudioDockWindow *>() : QList<StudioDockWindow *>();
    for (StudioDockWindow *dock : dockWindows) {
        if (WindowGroup *site = groupByName(defaultSite(dock, perspective)))
            site->addWidget(dock, defaultState(dock, perspective));
    }
    for (WindowGroup *group : windowGroups())
        group->refresh();
}
