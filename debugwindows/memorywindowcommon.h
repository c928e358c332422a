#pragma once

#include <QString>

class ProjectElement;
class QIcon;
class QAction;
class QMenu;
class QWidget;
class StudioComboBox;

// What the Memory and frame-buffer windows share.

// The name the windows key their per-project states by: the project
// system's debug project name, or without a project system the default
// form "<project>_<configuration>".
QString debugProjectNameOf(ProjectElement *project, const QString &configuration);

// Fills `menu` with the nine refresh periods (each entry's data is its
// period in milliseconds, checkable).
void fillRefreshMenu(QMenu *menu);
// The entry of a period; null for none.
QAction *refreshMenuEntry(QMenu *menu, int period);

// The critical "Target System" box of an address outside every valid
// memory range.
void reportInvalidAddress(QWidget *parent, const QString &windowTitle, quint64 address);

// The tool bar's memory-space part: "Memory: " and the box
// "MemorySpaceCombo:flat" (no focus) in a bar that stays hidden until a
// debugger names spaces. The caller places the bar and connects the box.
struct MemorySpaceBar
{
    QWidget *bar;
    StudioComboBox *box;
};
MemorySpaceBar makeMemorySpaceBar(QWidget *parent);

// The icon registry's icon of a name; an empty icon for an unknown name.
QIcon debugWindowIcon(const char *name);
