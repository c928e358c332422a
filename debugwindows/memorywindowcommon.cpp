/*
 * Free helpers that give debug windows a key for per-project state, a menu of refresh periods, an
 * error box, an icon and a hidden tool bar part. They keep no state here: each menu action carries
 * its period as data, and the lookup finds an entry by comparing that data, so the menu has to be
 * filled before it is searched.
 */
#include "debugwindows/memorywindowcommon.h"

#include "debugwindows/debugwindowhost.h"
#include "debugwindows/model/memorywindowmodel.h"
#include "icons/iconregistry.h"
#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "widgets/dialogs/studiomessagebox.h"
#include "widgets/inputs/studiocombobox.h"

#include <QAction>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenu>

QString debugProjectNameOf(ProjectElement *project, const QString &configuration)
{
    if (ProjectSystem *system = debugWindowHost()->projectSystem(); system && project)
        return system->debugProjectName(project, configuration);
    // A null project leaves the part before the underscore empty: configuration "Debug" then gives
    // "_Debug".
    return (project ? project->displayName() : QString()) + QLatin1Char('_') + configuration;
}

void fillRefreshMenu(QMenu *menu)
{
    for (int i = 0; i < refreshPeriodEntryCount(); ++i) {
        const RefreshPeriodEntry &entry = refreshPeriodEntries()[i];
        QAction *action = menu->addAction(QLatin1String(entry.text));
        action->setData(entry.period);
        action->setCheckable(true);
    }
}

QAction *refreshMenuEntry(QMenu *menu, int period)
{
    // An action without data would convert to 0 and could pass for period 0, so validity is tested
    // before the number is compared.
    for (QAction *action : menu->actions())
        if (!action->isSeparator() && action->data().isValid() && action->data().toInt() == period)
            return action;
    return nullptr;
}

void reportInvalidAddress(QWidget *parent, const QString &windowTitle, quint64 address)
{
    StudioMessageBox::message(StudioMessageBox::Critical, parent, QStringLiteral("Target System"),
                              windowTitle + QStringLiteral(" address error"),
                              QString::asprintf("Address 0x%016llx not in a valid memory range",
                                                static_cast<unsigned long long>(address)),
                              StudioMessageBox::Ok);
}

QIcon debugWindowIcon(const char *name)
{
    const QIcon *icon = iconForName(QLatin1String(name));
    return icon ? *icon : QIcon();
}

MemorySpaceBar makeMemorySpaceBar(QWidget *parent)
{
    // The parent owns the bar, and the bar owns the label and the box, so the returned pointers
    // are only borrowed.
    auto *bar = new QWidget(parent);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new QLabel(QStringLiteral("Memory: "), bar));
    auto *box = new StudioComboBox(bar, "MemorySpaceCombo:flat");
    box->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(box);
    layout->addSpacing(5);
    bar->hide();
    return {bar, box};
}
