#pragma once

// A Project window whose main-window command table holds every command the
// context menus offer, each with a key of its own ("EditCut" on Ctrl+X), a
// file-type registry for C, text and script files, and the menu as text:
// a command by its name, an entry by its text, a separator "-", a submenu
// "Title{...}" and the flag strip "[strip]"; "<keys shown>" ends a menu
// that shows key texts.

#include "tests/projectexplorer/projectwindowfixture.h"

#include "framework/documents/filetype.h"
#include "framework/documents/filetypes.h"
#include "projectexplorer/tree/projectlistview.h"
#include "projectexplorer/window/projectwindowcontextmenu.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeySequence>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWidgetAction>

namespace contextmenutest {

// Whatever the menus may hold, as the main window names its commands.
inline const QStringList &menuCommandNames()
{
    static const QStringList names{
        "BuildBuildSelection", "BuildRebuildSelection", "BuildCleanSelection", "ExportBuildSelection",
        "ExportMakefileSelection", "ExportCompilationDatabaseSelection", "AnalyzeSelection", "BuildCompile",
        "BuildLink", "BuildBuildSelectionOnly", "BuildRebuildSelectionOnly", "BuildCleanSelectionOnly",
        "ExportBuildSelectionOnly", "BatchBuildBuildSelection", "BatchBuildRebuildSelection",
        "BatchBuildCleanSelection", "BatchExportBuildSelection", "ViewProjectConfigurations",
        "ViewProjectDependencies", "ViewProperties", "ProjectAddNewProject", "ProjectAddLinkToSolution",
        "ProjectSetActiveProject", "ProjectAddNewFileToSelection", "ProjectAddExistingFileToSelection",
        "ProjectNewFolder", "DebugStart", "DebugStepIntoSelected", "DebugReset", "DebugExecute", "DebugAttach",
        "DebugVerify", "EditCopy", "EditPaste", "EditRemove", "EditRename", "SourceControlCompare",
        "SourceControlCommit", "SourceControlUpdate", "SourceControlRevert", "SourceControlResolved",
        "SourceControlLock", "SourceControlUnlock", "SourceControlAdd", "SourceControlRemove",
        "SourceControlCommitRecursive", "SourceControlUpdateRecursive", "SourceControlRevertRecursive",
        "SourceControlResolvedRecursive", "SourceControlLockRecursive", "SourceControlUnlockRecursive",
        "SourceControlAddRecursive", "SourceControlRemoveRecursive"};
    return names;
}

// Gives the host every menu command, each with a two-stroke key of its own,
// and "EditCut" the main window's Ctrl+X.
inline void addMenuCommands(projectwindowtest::TestProjectExplorerHost &host)
{
    int n = 0;
    for (const QString &name : menuCommandNames()) {
        host.addCommand(name, QKeySequence(QKeyCombination(Qt::CTRL | Qt::ALT, Qt::Key(Qt::Key_A + n % 26)),
                                           QKeyCombination(Qt::Key(Qt::Key_0 + n / 26))));
        ++n;
    }
    host.addCommand(QStringLiteral("EditCut"), QKeySequence(Qt::CTRL | Qt::Key_X));
}

// Every command's key, by name.
inline QMap<QString, QKeySequence> commandKeys(const projectwindowtest::TestProjectExplorerHost &host)
{
    QMap<QString, QKeySequence> keys;
    for (auto it = host.commands.cbegin(); it != host.commands.cend(); ++it)
        keys.insert(it.key(), it.value()->shortcut());
    return keys;
}

// C sources open for editing; text files open for editing and view; scripts
// edit and run, running by default.
struct FileTypeRegistry {
    FileTypes types;
    FileTypeRegistry()
    {
        types.registerExtension(QStringLiteral("c"), new FileType(QStringLiteral("C File"), false, FileType::Edit,
                                                                  FileType::Edit, false, nullptr, nullptr, 1,
                                                                  QStringLiteral("C")));
        types.registerExtension(QStringLiteral("txt"),
                                new FileType(QStringLiteral("Text File"), false, FileType::Edit | FileType::View,
                                             FileType::Edit, false, nullptr, nullptr, 0, QString()));
        types.registerExtension(QStringLiteral("js"),
                                new FileType(QStringLiteral("Script"), false, FileType::Edit | FileType::Run,
                                             FileType::Run, false, nullptr, nullptr, 0, QString()));
        FileTypes::setInstance(&types);
    }
    ~FileTypeRegistry() { FileTypes::setInstance(nullptr); }
};

inline QStringList describe(const QMenu *menu)
{
    QStringList entries;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator())
            entries.append(QStringLiteral("-"));
        else if (action->menu())
            entries.append(action->menu()->title() + QLatin1Char('{') + describe(action->menu()).join(QLatin1Char(','))
                           + QLatin1Char('}'));
        else if (qobject_cast<QWidgetAction *>(action))
            entries.append(QStringLiteral("[strip]"));
        else if (!action->objectName().isEmpty())
            entries.append(action->objectName());
        else
            entries.append(action->text());
    }
    // A menu that would show key texts says so.
    const auto *studioMenu = qobject_cast<const StudioPopupMenu *>(menu);
    if (!studioMenu || !studioMenu->shortcutTextsHidden())
        entries.append(QStringLiteral("<keys shown>"));
    return entries;
}

// The menu the window makes for a row, as text; empty when none would show.
inline QStringList menuOf(ProjectWindow *window, ProjectItem *row, int column = 0)
{
    ProjectWindowContextMenu menus(*window);
    const std::unique_ptr<StudioPopupMenu> menu = menus.menuFor(row, column);
    return ProjectWindowContextMenu::hasEntries(menu.get()) ? describe(menu.get()) : QStringList();
}

// Sends a right click to the viewport at the row; a timer describes the
// popup that opens and closes it with Escape. The description, or empty
// when no popup opened.
inline QStringList rightClick(ProjectWindow *window, QTreeWidgetItem *row, int column = 0)
{
    ProjectListView *view = window->listView();
    view->scrollToItem(row);
    QRect rect = view->visualItemRect(row);
    if (column > 0)
        rect = QRect(view->header()->sectionViewportPosition(column), rect.top(), view->header()->sectionSize(column),
                     rect.height());
    const QPoint at = rect.center();
    QStringList seen;
    bool closed = false;
    // A timer of this frame: one that found no popup goes with it.
    QTimer closer;
    closer.setSingleShot(true);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            seen = describe(popup);
            QTest::keyClick(popup, Qt::Key_Escape);
            closed = true;
        }
    });
    closer.start(0);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &event);
    return closed ? seen : QStringList();
}

} // namespace contextmenutest
