// The Project window around a solution's life: what it keeps in the
// session file (the open branches and the source-control login, whose
// password never goes into the file), renaming a row in place, emptying
// the window when the solution closes, and files changed on disk.

#include "projectexplorer/window/projectwindow.h"

#include "projectexplorer/core/secretstore.h"
#include "projectexplorer/core/sessionlogin.h"
#include "projectexplorer/core/sessionrecords.h"
#include "projectexplorer/core/sourcecodecontrolsystem.h"
#include "projectexplorer/core/sourcecontrol.h"
#include "projectexplorer/sourcecontrol/pendingchangeswindow.h"
#include "projectexplorer/tree/projectitem.h"
#include "projectexplorer/tree/projectlistview.h"
#include "projectexplorer/window/projectexplorerhost.h"

#include "project/buildlogmodel.h"
#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "project/propertyclass.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "support/gui/guihost.h"
#include "widgets/actions/commandaction.h"
#include "widgets/dialogs/studiomessagebox.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace {

// The key that enciphered the passwords of sessions written by earlier
// versions: 16 hexadecimal digits, empty by default (then such a password
// is ignored).
QString legacyPasswordKey()
{
    const QString internal = QStringLiteral("(Internal)");
    static const std::unique_ptr<PropertyClass> definition = std::make_unique<PropertyClass>(
        QStringLiteral("Environment/Source Code Control/Session Password Key"), PropertyClass::String, internal,
        internal, internal, internal, QString(), 0);
    static EnvironmentPropertyValue value(definition.get(), 0);
    value.invalidate();
    return value.propertyValue();
}

QString solutionFilePath(ProjectElement *solution)
{
    if (!solution)
        return QString();
    solution->resolvePaths(QStringLiteral("Common"));
    return QFileInfo(solution->resolvedPath().toString()).absoluteFilePath();
}

// The codec's lines go to the "Version Control" log; every password in
// play is kept out of what the source-control texts show.
void finishLogin(SessionLogin &login, const QString &password)
{
    if (sourceCodeControlSystem && !password.isEmpty())
        sourceCodeControlSystem->addSecret(password);
    for (const QString &line : login.takeLogLines())
        SourceControl::instance().buildLog()->addMessage(line);
}

} // namespace

void ProjectWindow::saveSessionState(QDomDocument &document, QDomElement &element, const QString &)
{
    for (int i = 0; i < m_listView->topLevelItemCount(); ++i) {
        if (const auto *row = dynamic_cast<const ProjectItem *>(m_listView->topLevelItem(i)))
            row->writeOpenState(document, element, QString());
    }
    if (!m_state.sourceControlConnected)
        return;
    SessionLogin login(secretStore());
    login.write(document, element, solutionFilePath(solution()), m_state.sourceControlLogin.user(),
                m_state.sourceControlLogin.password());
    finishLogin(login, m_state.sourceControlLogin.password());
}

void ProjectWindow::restoreSessionState(QDomDocument &, QDomElement &element, const QString &)
{
    auto *first = dynamic_cast<ProjectItem *>(m_listView->topLevelItem(0));
    for (QDomElement record = element.firstChildElement(QStringLiteral("ProjectSessionItem")); !record.isNull();
         record = record.nextSiblingElement(QStringLiteral("ProjectSessionItem"))) {
        const QStringList names = sessionRecordNames(record.attribute(QStringLiteral("path")));
        if (names.isEmpty())
            continue;
        if (ProjectItem *row = findItemByNames(first, names, 0))
            row->setExpanded(true);
    }
    const QDomElement loginElement = element.firstChildElement(QString::fromLatin1(SessionLogin::elementName));
    if (loginElement.isNull()) {
        m_state.sourceControlLogin.clear();
        m_state.sourceControlLoginKnown = false;
    } else if (loginElement.hasAttribute(QStringLiteral("user"))) {
        SessionLogin login(secretStore());
        const SessionLogin::Read read = login.read(element, solutionFilePath(solution()), legacyPasswordKey());
        m_state.sourceControlLogin.set(read.user, read.password);
        m_state.sourceControlLoginKnown = read.known;
        finishLogin(login, read.password);
    }
    refresh(false);
}

bool ProjectWindow::nameInUse(const ProjectElement *parent, const QString &name)
{
    if (!parent)
        return false;
    for (const ProjectElement *child = parent->firstChildElement(); child; child = child->nextSiblingElement()) {
        if (child->displayName() == name)
            return true;
    }
    return false;
}

void ProjectWindow::itemRenamed(QTreeWidgetItem *item, int)
{
    auto *row = dynamic_cast<ProjectItem *>(item);
    ProjectElement *element = row ? row->element() : nullptr;
    const QString name = item ? item->text(0) : QString();
    if (element && !name.isEmpty()) {
        if (nameInUse(element->parentElement(), name)) {
            StudioMessageBox::message(StudioMessageBox::Critical, this, QString(), QStringLiteral("Rename error"),
                                      name + QStringLiteral(" is already in use"), StudioDialog::Ok);
        } else {
            UndoRecord record;
            record.owner = row;
            record.name = element->displayName();
            record.kind = UndoRecord::ItemRenamed;
            m_state.recordEdit(record);
            element->setDisplayName(name);
            if ((element->isKind(ProjectElement::Solution) || element->isKind(ProjectElement::Project))
                && element->projectSystem())
                element->projectSystem()->refreshSolution();
        }
    }
    // An empty or refused text leaves the row showing its element's name.
    if (row)
        row->updateText();
    refresh(false);
}

void ProjectWindow::clear()
{
    const GuiHost *host = guiHost();
    clearClosing(host ? host->projectSystem() : nullptr);
}

void ProjectWindow::clearClosing(ProjectSystem *system)
{
    clearTree();
    // The Pending Changes window lists files of the tree: it empties with it.
    if (PendingChangesWindow *pending = PendingChangesWindow::instance())
        pending->clear();
    if (system && system->solution()) {
        // Rows kept out of the tree for undo may name elements of the
        // solution: they go before the elements do.
        releaseDetached();
        system->closeSolution();
        m_state.clipboardElement.reset();
        projectExplorerHost()->deleteProjectSystem();
    }
    if (m_state.sourceControlConnected) {
        m_refreshTimer->stop();
        {
            QMutexLocker locker(&SourceControl::instance().mutex());
            if (currentSourceControlInterface)
                currentSourceControlInterface->disconnect();
            m_state.sourceControlConnected = false;
            m_state.sourceControlLogin.clear();
            m_state.sourceControlLoginKnown = false;
        }
        m_refreshTimer->start(0);
    }
    for (const Path &file : std::as_const(m_state.temporaryFiles))
        QFile::remove(file.toString());
    m_state.temporaryFiles.clear();
    m_operations.sourceControlScratch().clear();
    setWindowTitle(QStringLiteral("Project Explorer"));
    for (const char *command : {"DebugDownloadActive", "DebugVerifyActive"}) {
        if (auto *action = qobject_cast<CommandAction *>(projectExplorerHost()->command(QString::fromLatin1(command))))
            action->setMenuTextArgument(QString());
    }
    releaseDetached();
    m_state.deletedItems.clear();
    m_state.undoStack.clear();
    m_state.redoStack.clear();
    recentFileItems.clear();
}

namespace {

// The solution's CMake inputs (its CMake list file and what it depends on,
// relative ones beside the solution) written after the load and not
// declined since.
QStringList changedCMakeInputs(ProjectElement *root, const ProjectWindowState &state)
{
    ProjectSystem *system = root->projectSystem();
    QStringList inputs{root->attribute(QStringLiteral("cmakelists_file_name"))};
    inputs += root->attribute(QStringLiteral("cmake_depends_on")).split(QLatin1Char(';'));
    const QString directory = QFileInfo(solutionFilePath(root)).absolutePath();
    const QDateTime loaded =
        system && system->solutionLoadTime().isValid() ? system->solutionLoadTime() : state.solutionLoadedAt;
    QStringList changed;
    for (QString input : std::as_const(inputs)) {
        if (input.isEmpty())
            continue;
        if (QDir::isRelativePath(input))
            input = directory + QLatin1Char('/') + input;
        const QFileInfo file(input);
        if (!file.isFile() || state.ignoredExternalChanges.contains(Path(input)))
            continue;
        if (loaded.isValid() && file.lastModified().toSecsSinceEpoch() > loaded.toSecsSinceEpoch())
            changed.append(input);
    }
    return changed;
}

} // namespace

bool ProjectWindow::solutionChangedOnDisk(ProjectSystem *system) const
{
    ProjectElement *root = solution();
    return ProjectWindowInterface::solutionChangedOnDisk(system)
           || (root && !changedCMakeInputs(root, m_state).isEmpty());
}

bool ProjectWindow::checkExternalChanges(ProjectSystem *)
{
    ProjectElement *root = solution();
    if (!root)
        return false;
    ProjectSystem *system = root->projectSystem();
    if (system && system->solutionFilesChanged())
        return true;
    for (const QString &input : changedCMakeInputs(root, m_state)) {
        const int answer = StudioMessageBox::message(
            StudioMessageBox::Warning, this, QStringLiteral("Project System"),
            QStringLiteral("Project modified externally"),
            QStringLiteral("The project file ") + input
                + QStringLiteral(" has been modified externally.\n\nDo you want to re-load the project?"),
            StudioDialog::Yes | StudioDialog::DefaultButton, StudioDialog::No | StudioDialog::EscapeButton);
        if (answer == StudioDialog::Yes) {
            if (QAction *command = projectExplorerHost()->command(QStringLiteral("RunCMakeDialog")))
                command->trigger();
        } else {
            m_state.ignoredExternalChanges.append(Path(input));
        }
    }
    return false;
}
