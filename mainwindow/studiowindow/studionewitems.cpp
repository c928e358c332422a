/*
 * Turns the new and add-existing commands into dialogs and hands the outcome to the Project
 * window. The slots differ mainly in which project item or solution they pick; the three virtual
 * dialog methods do the work, so a subclass that overrides one changes the slots that lead to it.
 * New files are written empty by the template object chosen in the dialog, which then adds them to
 * the project. The Project window and project system may be absent, and a null item or element is
 * a normal value here.
 */
#include "mainwindow/studiowindow/studionewitems.h"

#include "icons/images.h"
#include "mainwindow/studiowindow/guardedcommand.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studiocommandservices.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "projectexplorer/core/projectwindowinterface.h"
#include "support/atomicfile.h"
#include "support/installation.h"
#include "support/productidentity.h"
#include "widgets/dialogs/filedialog.h"
#include "widgets/dialogs/newfiledialog.h"
#include "widgets/dialogs/studiomessagebox.h"

#include <QDialog>

#include <memory>

namespace studionewitems {

// One line of the static template table, in plain character pointers that are turned into QStrings
// when a template object is made.
struct TemplateRow
{
    const char *category;
    const char *name;
    const char *description;
    const char *extension;
    // A function rather than a pixmap, because Qt needs a running GUI application before a QPixmap
    // can be made and this table exists earlier. The result is dereferenced unchecked, so it must
    // not be null.
    QPixmap *(*pixmap)();
    // 1 only with C++, -1 only without it, 0 always.
    int cpp;
};

// The image store has no separate text-file image: the XML and text rows
// show the blank new file.
const TemplateRow templateRows[] = {
    {"C", "C++ File", "Creates a C++ source file.", "cpp", newCppFilePixmap, 1},
    {"C", "C File", "Creates a C source file.", "c", newCppFilePixmap, 0},
    {"C", "Header File", "Creates a C/C++ header file.", "h", newHeaderFilePixmap, 1},
    {"C", "Header File", "Creates a C header file.", "h", newHeaderFilePixmap, -1},
    {"Assembly", "Assembly File", "Creates an assembly language source file.", "asm", newAssemblyFilePixmap, 0},
    {"Assembly", "Assembly File", "Creates an assembly language source file.", "s", newAssemblyFilePixmap, 0},
    {"Assembly", "Include File", "Creates an assembly language include file.", "inc", newIncludeFilePixmap, 0},
    {"Miscellaneous", "JavaScript File", "Creates a JavaScript file.", "js", newJavaScriptFilePixmap, 0},
    {"Miscellaneous", "XML File", "Creates an XML file.", "xml", newBlankFilePixmap, 0},
    {"Miscellaneous", "Text File", "Creates a text file.", "txt", newBlankFilePixmap, 0},
};

// Project-window item kinds the commands never act on.
bool excludedItemKind(int kind)
{
    // StudioNewItems::currentItem turns these kinds into null, so the selection commands then
    // behave as if nothing were selected.
    return kind == 4 || kind == 9;
}

} // namespace studionewitems

ProjectElement *StudioNewFileTemplate::create(ProjectWindowItem *projectItem, const QString &path,
                                              const QMap<QString, QString> &values)
{
    Q_UNUSED(values);
    // Runs from the dialog's OK inside the event loop: a failure is shown
    // here, never thrown through the loop.
    QString error;
    // The file is written before the project hears of it, so a failed write leaves no project
    // entry for a file that does not exist.
    if (!writeFileAtomically(path, QByteArrayView(), &error)) {
        StudioMessageBox::message(3, mainWindow, QString(), QStringLiteral("Cannot create file"),
                                  QStringLiteral("The file %1 could not be created: %2").arg(path, error),
                                  StudioDialog::Ok);
        return nullptr;
    }
    ProjectWindowInterface *projects = mainWindow ? mainWindow->projectWindow() : nullptr;
    if (projectItem && projects)
        projects->addFileToProject(projectItem, path);
    // Null is returned on success as well as after an error, so callers cannot read the outcome
    // from it. Without a project item the file still exists on disk, only outside any project.
    return nullptr;
}

StudioNewItems::StudioNewItems(StudioWindow *window) : QObject(window), m_window(window)
{
    setObjectName(QStringLiteral("StudioNewItems"));
}

StudioNewItems *StudioNewItems::of(const QObject *window)
{
    // Searches direct children by type, so a product's subclass is found too.
    return window ? window->findChild<StudioNewItems *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

QList<NewFileTemplate *> StudioNewItems::fileTemplates(QObject *parent)
{
    // A row stays when its value is 0 or equals this one. With C++ that keeps the seven 0 rows and
    // the two 1 rows, nine in all; without it, the seven and the single -1 row, eight. Exactly one
    // "Header File" row survives in both cases.
    const int cpp = cppSupported() ? 1 : -1;
    QList<NewFileTemplate *> templates;
    for (const studionewitems::TemplateRow &row : studionewitems::templateRows) {
        if (row.cpp != 0 && row.cpp != cpp)
            continue;
        templates.append(new StudioNewFileTemplate(parent, QString::fromLatin1(row.category),
                                                   QString::fromLatin1(row.name),
                                                   QString::fromLatin1(row.description),
                                                   QString::fromLatin1(row.extension), *row.pixmap()));
    }
    return templates;
}

ProjectWindowItem *StudioNewItems::currentItem() const
{
    ProjectWindowInterface *projects = m_window->projectWindow();
    // The kind is tested before the item is fetched, so callers never receive an item of an
    // excluded kind.
    if (!projects || studionewitems::excludedItemKind(projects->currentProjectItemKind()))
        return nullptr;
    return projects->currentProjectItem();
}

ProjectWindowItem *StudioNewItems::activeProjectItem() const
{
    ProjectWindowInterface *projects = m_window->projectWindow();
    return projects ? projects->activeProjectItem() : nullptr;
}

QStringList StudioNewItems::chooseFilesToAdd(const QString &startDirectory, const QString &filter,
                                            const QString &caption, const QString &acceptLabel)
{
    Q_UNUSED(filter);
    FileDialog *dialog = m_window->fileDialog();
    if (!dialog)
        return {};
    QString start = startDirectory;
    if (start.isEmpty())
        start = dialog->directory();
    if (start.isEmpty())
        start = homeDirectory();
    return dialog->getFileNames(true, start, QString(), caption, acceptLabel);
}

void StudioNewItems::newFileDialog(ProjectWindowItem *item)
{
    runGuardedCommand(m_window, [&] {
        // The dialog lives on the stack and is the parent of the templates, which go away with it.
        // The product's hook runs before the main window's templates are appended, so templates it
        // adds stand ahead of them.
        NewFileDialog dialog(m_window, item);
        customizeNewFileDialog(&dialog);
        dialog.templates().append(fileTemplates(&dialog));
        dialog.chooseTemplate();
    });
}

void StudioNewItems::addExistingItems(ProjectWindowItem *item)
{
    // An existing file needs a project to join, so nothing is asked without an item. New files
    // differ: they can be created with a null item.
    if (!item)
        return;
    ProjectSystem *system = m_window->projectSystem();
    ProjectElement *element = item->projectElement();
    // Left empty without a project system or element, which makes chooseFilesToAdd fall back to
    // its own starting folders.
    const QString start = system && element ? system->elementDirectory(element) : QString();
    const QStringList files =
        chooseFilesToAdd(start, QString(), QStringLiteral("Add Existing Items"), QStringLiteral("Add"));
    ProjectWindowInterface *projects = m_window->projectWindow();
    if (!projects || files.isEmpty())
        return;
    for (const QString &file : files)
        projects->addFileToProject(item, file);
    // Asked once after the loop, so adding twenty files causes at most one refresh here.
    if (projects->refreshAfterAdding())
        projects->refresh();
}

void StudioNewItems::newProjectDialog(ProjectElement *element, bool newProject)
{
    // Asked before anything is created; a subclass that answers false leaves the window untouched.
    if (!confirmStopDebugger())
        return;
    runGuardedCommand(m_window, [&] {
        // The pointer deletes the dialog when the command ends, although the window is its parent;
        // otherwise each use would leave one behind until the window closes.
        std::unique_ptr<QObject> object(LaterObjects::instance().create(QStringLiteral("NewProjectDialog"), m_window));
        auto *dialog = dynamic_cast<StudioNewProjectDialog *>(object.get());
        if (!dialog)
            return;
        // Mode 0 means no element, whatever newProject says. With a solution,
        // addNewProjectToSolution passes false and gets 1, while newProject passes true and gets
        // 2.
        dialog->setUp(element, element ? (newProject ? 2 : 1) : 0);
        // The hook needs the dialog that setUp prepares, and refresh comes last so that it takes
        // in what the hook changed.
        customizeNewProjectDialog(object.get());
        dialog->refresh();
        if (dialog->run() != QDialog::Accepted)
            return;
        m_window->setState(m_window->state());
        if (m_window->projectSystem())
            m_window->setPerspective(QStringLiteral("Standard"));
    });
}

void StudioNewItems::newFile()
{
    newFileDialog(activeProjectItem());
}

void StudioNewItems::addNewFileToActiveProject()
{
    newFileDialog(activeProjectItem());
}

void StudioNewItems::addNewFileToSelection()
{
    newFileDialog(currentItem());
}

void StudioNewItems::addExistingFileToActiveProject()
{
    addExistingItems(activeProjectItem());
}

void StudioNewItems::addExistingFileToSelection()
{
    addExistingItems(currentItem());
}

void StudioNewItems::addNewProjectToSolution()
{
    // Starts from the Project window's current element and asks for its solution, whereas
    // newProject takes the solution from the project system. Without a Project window the element
    // is null and the dialog opens in mode 0.
    ProjectWindowInterface *projects = m_window->projectWindow();
    ProjectElement *solution = projects ? solutionElement(projects->currentElement()) : nullptr;
    newProjectDialog(solution, false);
}

void StudioNewItems::newProject()
{
    ProjectSystem *system = m_window->projectSystem();
    newProjectDialog(system ? system->solution() : nullptr, true);
}
