// The Project window's CMakeLists commands: open the file, add a new or an
// existing source, remove a source and edit the compiler settings of the
// target "app" in the file's generated section (CMakeListsBinding).

#include "projectexplorer/window/projectwindow.h"

#include "icons/images.h"
#include "projectexplorer/cmake/cmakelistsbinding.h"
#include "projectexplorer/cmake/cmakelistsdialog.h"
#include "projectexplorer/tree/projectitem.h"
#include "projectexplorer/window/projectexplorerhost.h"
#include "projectexplorer/wizards/projectnewfiletemplate.h"
#include "support/path.h"
#include "widgets/dialogs/newfiledialog.h"

#include <QFileDialog>
#include <QFileInfo>

namespace {

// The binding when the window has a usable current row and a bound file.
CMakeListsBinding *boundCommand(ProjectWindow *window, ProjectItem **item)
{
    *item = window->currentElementItem();
    // The binding is made here if the window has none yet; such a new one is unbound until
    // loadCMakeLists() runs, so the command ends with null.
    CMakeListsBinding *binding = CMakeListsBinding::of(window);
    return *item && binding->isBound() ? binding : nullptr;
}

// Adds one source and writes the file at once. prepareChange() runs again here although the
// callers have run it, because a dialog was open in between and the file may have changed
// meanwhile. The section may be replaced by that call, so the entry is appended after it.
void appendSource(ProjectWindow *window, CMakeListsBinding *binding, const QString &path)
{
    if (path.isEmpty() || !binding->prepareChange())
        return;
    binding->section().sources.append(binding->sourceEntry(path));
    window->writeCMakeLists();
}

} // namespace

// Has to run again when the solution changes, since the binding keeps the file name and section of
// the root it last loaded.
void ProjectWindow::loadCMakeLists()
{
    CMakeListsBinding::of(this)->load(solution());
}

bool ProjectWindow::writeCMakeLists()
{
    return CMakeListsBinding::of(this)->write();
}

// Needs no bound file: it opens whatever path the current row has, which for the target's row is
// the CMakeLists file set by CMakeListsBinding::load().
void ProjectWindow::editCMakeLists()
{
    if (ProjectItem *item = currentElementItem())
        projectExplorerHost()->openFile(item->sourceControlPath().toString());
}

void ProjectWindow::addNewFileToCMakeLists()
{
    ProjectItem *item = nullptr;
    CMakeListsBinding *binding = boundCommand(this, &item);
    // A file that may not be written is said before any file is made.
    if (!binding || !binding->prepareChange())
        return;
    NewFileDialog dialog(this, item);
    auto *c = new MyNewFileTemplate(&dialog, QStringLiteral("C"), QStringLiteral("C File"),
                                    QStringLiteral("Creates a C source file."), QStringLiteral("c"),
                                    *cFilePixmap());
    auto *cpp = new MyNewFileTemplate(&dialog, QStringLiteral("C++"), QStringLiteral("C++ File"),
                                      QStringLiteral("Creates a C++ source file."), QStringLiteral("cpp"),
                                      *cppFilePixmap());
    dialog.templates() << c << cpp;
    dialog.chooseTemplate();
    // A template that made no file has an empty name and is skipped, so a cancelled dialog that
    // created nothing leaves the CMakeLists file unwritten.
    for (MyNewFileTemplate *kind : {c, cpp}) {
        if (!kind->createdFileName().isEmpty())
            appendSource(this, binding, kind->createdFileName());
    }
}

void ProjectWindow::addExistingFileToCMakeLists()
{
    ProjectItem *item = nullptr;
    CMakeListsBinding *binding = boundCommand(this, &item);
    if (!binding || !binding->prepareChange())
        return;
    // The dialog starts in the CMakeLists file's directory, the one that source entries are made
    // relative to.
    QFileDialog dialog(this, QStringLiteral("Add File"), QFileInfo(binding->fileName()).absolutePath(),
                       QStringLiteral("C/C++ Files (*.c *.cpp *.cxx *.cc);;All Files(*)"));
    dialog.setObjectName(QStringLiteral("AddFileDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    appendSource(this, binding, dialog.selectedFiles().constFirst());
}

void ProjectWindow::removeFileFromCMakeLists()
{
    ProjectItem *item = nullptr;
    CMakeListsBinding *binding = boundCommand(this, &item);
    if (!binding)
        return;
    // The row's path is what gets matched, so the row itself need not know its entry in the
    // section.
    const Path file = item->sourceControlPath();
    if (!binding->prepareChange())
        return;
    QStringList &sources = binding->section().sources;
    for (qsizetype i = 0; i < sources.size(); ++i) {
        if (Path(binding->entryPath(sources.at(i))) == file) {
            // The loop ends with the first match, so the index is not used again after the list
            // has shifted. Without a match nothing is written.
            sources.removeAt(i);
            writeCMakeLists();
            return;
        }
    }
}

void ProjectWindow::editCMakeListsOptions()
{
    ProjectItem *item = nullptr;
    CMakeListsBinding *binding = boundCommand(this, &item);
    if (!binding || !binding->prepareChange())
        return;
    // The reference stays valid across the second prepareChange(), which updates the same section
    // object in place.
    CMakeListsSection &section = binding->section();
    CMakeListsDialog dialog(this, section.definitions, section.includeDirectories, section.options);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Read again: the file may have changed while the dialog was open.
    if (!binding->prepareChange())
        return;
    // The dialog's three lists replace those just read, while sources added to the file by another
    // program during the dialog are kept.
    section.definitions = dialog.definitions();
    section.includeDirectories = dialog.includeDirectories();
    section.options = dialog.options();
    writeCMakeLists();
}
