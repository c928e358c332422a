/*
 * Both entry points take the same path: find the source, append its bare name to the element's
 * directory, bring the file there, and only then change the project. copyOrAccept brings the file
 * for both and shows its own messages, so a false from it simply ends the import.
 * importFileElement has a second way, in which a modified editor writes its contents to the
 * destination instead. Since setPropertyValue and setElementFileName come last, an early return
 * leaves the project's reference as it was.
 */
#include "projectexplorer/window/projectfileimport.h"

#include "projectexplorer/window/projectexplorerhost.h"

#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "project/propertyclass.h"
#include "support/gui/checkedfile.h"
#include "support/inputfile.h"
#include "widgets/dialogs/studiomessagebox.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace projectfileimport {

namespace {

enum class Copy { Done, Declined, Failed };

void openFailed(QWidget *parent, const QString &source)
{
    // OK is the only button and also answers Escape, so there is no choice to read and the result
    // is dropped.
    StudioMessageBox::message(StudioMessageBox::Critical, parent, QString(), QStringLiteral("Open Failed"),
                              QStringLiteral("Failed to open '") + source + QLatin1Char('\''),
                              StudioDialog::Ok | StudioDialog::DefaultButton | StudioDialog::EscapeButton);
}

void writeFailed(QWidget *parent, const QString &destination, const QString &error)
{
    StudioMessageBox::message(StudioMessageBox::Critical, parent, QString(), QStringLiteral("Import file"),
                              QStringLiteral("Failed to write '") + destination + QStringLiteral("': ") + error,
                              StudioDialog::Ok | StudioDialog::DefaultButton | StudioDialog::EscapeButton);
}

// Block by block into a temporary that replaces the destination only once
// everything is written; the temporary goes again on any failure.
bool copyInBlocks(QFile &in, const QString &destination, QString &error)
{
    // QSaveFile leaves an existing destination untouched until commit(), so a failure at any step
    // below keeps the old file.
    QSaveFile out(destination);
    if (!out.open(QIODevice::WriteOnly)) {
        error = out.errorString();
        return false;
    }
    char block[64 * 1024];
    for (;;) {
        // A negative count is an error and 0 is the end of the file. A source of 153600 bytes
        // gives 65536, 65536, 22528 and then 0.
        const qint64 got = in.read(block, sizeof block);
        if (got < 0) {
            error = in.errorString();
            out.cancelWriting();
            return false;
        }
        if (got == 0)
            break;
        // A short write counts as a failure too, so a full disk cannot leave a truncated copy that
        // looks complete.
        if (out.write(block, got) != got) {
            error = out.errorString();
            out.cancelWriting();
            return false;
        }
    }
    // Buffered data is flushed here, so this can fail although each write() succeeded; the result
    // has to be tested.
    if (!out.commit()) {
        error = out.errorString();
        return false;
    }
    return true;
}

// The copy of both imports: "Open Failed" for an unreadable source; the
// checked destination asks before replacing or creating a directory, and
// when declined, whether to use the existing local file instead.
bool copyOrAccept(QWidget *parent, const QString &source, const QString &destination)
{
    // Through the input gate: a pipe or a device is no file to import.
    QFile in(source);
    // An empty result means the file is open. The source is opened before the destination is
    // looked at, so an unreadable source never leads to a question about replacing.
    if (!openRegularFile(in, unboundedInputFileSize).isEmpty()) {
        openFailed(parent, source);
        return false;
    }
    if (!QTx::QCheckedFile(destination).confirmWriting()) {
        // Yes returns true without copying: the file already there stays as it is and the caller
        // points the project at it. No is the default and the Escape answer, and changes nothing.
        return StudioMessageBox::message(StudioMessageBox::Warning, parent, QString(), QStringLiteral("Import file"),
                                         QStringLiteral("Do you wish to import the existing local file?"),
                                         StudioDialog::Yes,
                                         StudioDialog::No | StudioDialog::DefaultButton | StudioDialog::EscapeButton)
               == StudioDialog::Yes;
    }
    QString error;
    if (!copyInBlocks(in, destination, error)) {
        writeFailed(parent, destination, error);
        return false;
    }
    return true;
}

} // namespace

bool importFileForProperty(QWidget *parent, ProjectElement *element, const PropertyClass *property,
                           const QString &configuration)
{
    ProjectSystem *system = element ? element->projectSystem() : nullptr;
    if (!system || !property)
        return false;
    // The value may hold build macros, so it is expanded for this configuration before it serves
    // as a path. With "$(ProjectDir)/../common/board.xml" the name below becomes "board.xml" and
    // the destination that name in the element's directory.
    const QString source = system->expandBuildMacros(
        element, system->propertyValue(element, property, configuration), configuration);
    const QString name = QFileInfo(source).fileName();
    const QString destination = element->directory() + QLatin1Char('/') + name;
    if (!copyOrAccept(parent, source, destination))
        return false;
    // Stored with the macro rather than as an absolute path, so the value still fits when the
    // project directory moves.
    system->setPropertyValue(element, property, configuration, QStringLiteral("$(ProjectDir)/") + name);
    return true;
}

bool importFileElement(QWidget *parent, ProjectElement *element, const QString &configuration)
{
    ProjectSystem *system = element ? element->projectSystem() : nullptr;
    if (!system)
        return false;
    // Must come before resolvedPath() is read, so that the path belongs to the given
    // configuration.
    element->resolvePaths(configuration);
    const QString source = element->resolvedPath().toString();
    const QString name = QFileInfo(source).fileName();
    const QString destination = element->directory() + QLatin1Char('/') + name;
    ProjectExplorerHost *host = projectExplorerHost();
    bool done = false;
    if (host->hasModifiedEditor(element->resolvedPath())
        && StudioMessageBox::message(StudioMessageBox::Warning, parent, QString(),
                                     QStringLiteral("Importing edited file"),
                                     QStringLiteral("The file to be imported is being edited. Would you like the "
                                                    "editor to save the edited file at the new location?"),
                                     StudioDialog::Yes,
                                     StudioDialog::No | StudioDialog::DefaultButton | StudioDialog::EscapeButton)
               == StudioDialog::Yes) {
        // The editor reports its own failure; only a saved copy re-points.
        if (!host->saveEditorTo(element->resolvedPath(), destination))
            return false;
        done = true;
    }
    // Also reached when the user declines the editor's save: the file is then copied as it is on
    // disk, without the unsaved changes.
    if (!done && !copyOrAccept(parent, source, destination))
        return false;
    system->setElementFileName(element, name, true);
    return true;
}

} // namespace projectfileimport
