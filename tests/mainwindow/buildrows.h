#pragma once

// The Build menu of a window that has no solution loaded: each row that
// acts on a solution is off with the reason that none is open, and so are
// the tool buttons made for it (the ribbon's, the strips'); the rows that
// act without one (the build log, its settings, the target chooser) stay
// on; no row of the Build or Debug menu names a project of the solution
// that was open.

#include "tests/mainwindow/menuentries.h"
#include "widgets/actions/commandaction.h"

#include <QMenuBar>
#include <QStringList>
#include <QToolButton>

namespace buildrows {

inline const QString noSolution = QStringLiteral("No solution is open: open one first (File > Open Solution).");

inline bool actsWithoutSolution(const QString &name)
{
    static const QStringList rows{"BuildShowLog", "BuildShowCommandLinesOn", "BuildShowRawErrorOutput",
                                  "BuildShowBuildInformation", "BuildAutoBuildBeforeDebug", "TargetFindConnection"};
    return rows.contains(name);
}

// Every command row of the menu and its submenus, each menu refreshed as
// when it opens.
inline void collectRows(QMenu *menu, QList<QAction *> &rows)
{
    Q_EMIT menu->aboutToShow();
    for (QAction *row : menu->actions()) {
        if (row->menu())
            collectRows(row->menu(), rows);
        else if (!row->isSeparator())
            rows.append(row);
    }
}

inline QList<QAction *> rowsOf(QMenuBar *bar, const QString &title)
{
    QList<QAction *> rows;
    if (QMenu *menu = menuentries::topMenu(bar, title))
        collectRows(menu, rows);
    return rows;
}

// What is wrong, a line each; empty when all holds. `project` is the name
// of the project that was active.
inline QStringList faultsWithoutSolution(QMenuBar *bar, const QString &project)
{
    QStringList faults;
    const QList<QAction *> build = rowsOf(bar, QStringLiteral("&Build"));
    if (build.isEmpty())
        return {QStringLiteral("no Build menu")};
    for (QAction *row : build) {
        const QString name = row->objectName();
        if (actsWithoutSolution(name)) {
            if (!row->isEnabled())
                faults << name + QStringLiteral(" is off: ") + row->statusTip();
            continue;
        }
        if (row->isEnabled() || row->statusTip() != noSolution)
            faults << name + (row->isEnabled() ? QStringLiteral(" is on: ") : QStringLiteral(" says: "))
                          + row->statusTip();
        if (auto *command = qobject_cast<CommandAction *>(row)) {
            for (QToolButton *button : command->buttons()) {
                const QWidget *holder = button->parentWidget();
                const QString where = holder && !holder->objectName().isEmpty()
                                          ? holder->objectName()
                                          : QLatin1String(holder ? holder->metaObject()->className() : "no parent");
                if (button->isEnabled())
                    faults << name + QStringLiteral("'s button in ") + where + QStringLiteral(" is on");
            }
        }
    }
    for (QAction *row : build + rowsOf(bar, QStringLiteral("&Debug"))) {
        if (row->text().contains(project))
            faults << row->objectName() + QStringLiteral(" names ") + row->text();
    }
    return faults;
}

} // namespace buildrows
