// The source location's look-ups: debug paths resolved to local files (and
// the question when none is found), the editors of sources, editor files
// mapped back to debug paths, and source lines read for the debugger.

#include "mainwindow/studiowindow/studiosourcelocation.h"

#include "debugger/symbolic/symbolicdebuggerinterface.h"
#include "editor/core/codeedit.h"
#include "editor/document/codedocument.h"
#include "mainwindow/studiowindow/studiodebugcontrol.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "project/projectsystem.h"
#include "project/propertyclass.h"
#include "project/propertyvalue.h"
#include "projectexplorer/core/projectwindowinterface.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "settings/macros/studioutilities.h"
#include "support/inputfile.h"
#include "widgets/dialogs/filedialog.h"
#include "widgets/dialogs/studiomessagebox.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QScopeGuard>
#include <QTextStream>

namespace {

// The user's directories for all sessions; searchDirectories tries them after the session's own
// list.
const QString sourcePathKey = QStringLiteral("Environment/Debugger/Source Path");

// Guards the "Locate" question against a second one: one for the process.
bool locateQuestionShown = false;

// The source location whose window answers the studio utility.
const StudioSourceLocation *providingToolchainDirectory = nullptr;

// Read afresh at each search, so a changed option counts from the next look-up on. A setting that
// is not there gives an empty list.
QStringList globalSearchPath()
{
    EnvironmentPropertyValue *value = environmentSetting(sourcePathKey);
    return value ? value->listValue() : QStringList();
}

} // namespace

// ---- The default questions.

QString StudioSourceChooser::openFileName(QWidget *parent, const QString &caption, const QString &directory,
                                          const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, caption, directory, filter);
}

QString StudioSourceChooser::text(const QString &caption, const QString &label, bool *ok)
{
    return QInputDialog::getText(nullptr, caption, label, QLineEdit::Normal, QString(), ok);
}

QString StudioSourceChooser::locateFile(FileDialog *dialog, const QString &caption, const QString &nameFilter,
                                        const QString &directory)
{
    // Without a dialog the question counts as cancelled, and askForSource goes on to its second
    // question.
    return dialog ? dialog->getFileName(true, directory, nameFilter, caption, QString()) : QString();
}

// ---- The source location.

StudioSourceLocation::StudioSourceLocation(StudioWindow *window)
    : QObject(window), m_window(window), m_chooser(std::make_unique<StudioSourceChooser>())
{
    setObjectName(QStringLiteral("StudioSourceLocation"));
    // The value keeps to a definition held by raw pointer, so the definition is made first. The
    // members are declared in the same order, which destroys the value before its definition.
    m_skipSourcePromptDefinition = std::make_unique<PropertyClass>(QString(), PropertyClass::Boolean, QString(),
                                                                   QString(), QString(), QString(), QString(), 0);
    // A property value rather than a plain bool, because the message box in askForSource takes one
    // as its option.
    m_skipSourcePrompt = std::make_unique<SimplePropertyValue>(m_skipSourcePromptDefinition.get());
    m_skipSourcePrompt->setPropertyValue(QStringLiteral("No"));
    // The provider is one for the process and its lambda captures this object: the location made
    // last answers, and it must withdraw the lambda before it dies.
    providingToolchainDirectory = this;
    setToolchainDirectoryProvider([this] { return toolchainDirectory(); });
}

StudioSourceLocation::~StudioSourceLocation()
{
    // An older location that is destroyed after a newer one was made leaves the newer one's
    // provider in place.
    if (providingToolchainDirectory == this) {
        providingToolchainDirectory = nullptr;
        setToolchainDirectoryProvider({});
    }
}

bool StudioSourceLocation::skipSourcePrompt() const
{
    return m_skipSourcePrompt->booleanValue();
}

void StudioSourceLocation::setSkipSourcePrompt(bool skip)
{
    m_skipSourcePrompt->setPropertyValue(skip ? QStringLiteral("Yes") : QStringLiteral("No"));
}

PropertyValue *StudioSourceLocation::skipSourcePromptValue() const
{
    return m_skipSourcePrompt.get();
}

bool StudioSourceLocation::locateQuestionOpen()
{
    return locateQuestionShown;
}

void StudioSourceLocation::setChooser(std::unique_ptr<StudioSourceChooser> chooser)
{
    // Null brings back the default dialogs; askForSource calls through this pointer without a
    // check.
    m_chooser = chooser ? std::move(chooser) : std::make_unique<StudioSourceChooser>();
}

// Tries the sources of an answer from the most specific to the most general and returns the first
// file that exists: file map, the path itself, project, solution, learned roots, search
// directories, user. An empty result means either not found or ignored; callers can't tell which.
Path StudioSourceLocation::resolveSourcePath(const Path &debugPath, bool prompt)
{
    if (debugPath.isEmpty())
        return Path();
    Path mapped;
    // A mapping whose file has since gone does not end the look-up; the steps below get their
    // turn.
    if (m_fileMap.lookup(debugPath, mapped)) {
        // A file the user chose to ignore.
        if (mapped.isEmpty())
            return Path();
        if (mapped.exists())
            return mapped;
    }
    // A relative path is not tested as it stands, since it would be taken from the process's
    // working directory.
    if (!debugPath.isRelative() && debugPath.exists())
        return debugPath;
    Path located;
    if (m_window->findProjectFileElement(m_window->debugProjectElement(), m_window->debugConfiguration(), debugPath,
                                         located))
        return located;
    if (ProjectSystem *system = m_window->projectSystem()) {
        // Mostly of use for relative paths: src/main.c in the solution directory /work/app becomes
        // /work/app/src/main.c.
        const Path inSolution(system->solutionDirectory() + QLatin1Char('/') + debugPath.toString());
        if (inSolution.exists())
            return inSolution;
    }
    if (m_searchPathOption) {
        const Path byRoots(m_fileMap.mapByRoots(debugPath));
        if (!byRoots.isEmpty() && byRoots.exists()) {
            // Stored so that the next look-up of this path ends at the file map. The last argument
            // is false here, while a file picked by the user passes the search path option.
            m_fileMap.addMapping(debugPath, byRoots, false);
            return byRoots;
        }
    }
    // Hits from the directories are not put into the file map, so they are searched again each
    // time and follow a change of the search path.
    const Path found = searchDirectories(debugPath);
    if (!found.isEmpty())
        return found;
    // Nothing is recorded on this way out, so a later call with prompt can still ask. While a
    // question is open its event loop may bring in more look-ups; they end here instead of
    // stacking dialogs.
    if (!prompt || locateQuestionShown)
        return Path();
    if (skipSourcePrompt()) {
        // The empty path is the mark for an ignored file that the first step reads. It stays in
        // the map even when the option is turned off again.
        m_fileMap.addMapping(debugPath, Path(), false);
        return Path();
    }
    return askForSource(debugPath);
}

// The session's directories, then the global ones: each with the whole
// debug path below it, then with its file name.
Path StudioSourceLocation::searchDirectories(const Path &debugPath) const
{
    ProjectSystem *system = m_window->projectSystem();
    ProjectWindowInterface *projects = m_window->projectWindow();
    ProjectElement *project = projects ? projects->activeProject() : nullptr;
    const QStringList directories = m_debugSearchPath + globalSearchPath();
    for (const QString &directory : directories) {
        // Directories may hold build macros, expanded for the active project and the build
        // configuration; without a project system the text is used as written.
        const QString expanded =
            system ? system->expandBuildMacros(project, directory, m_window->buildConfiguration()) : directory;
        // For the directory /src and the debug path lib/a.c this tries /src/lib/a.c and then
        // /src/a.c. Both come before the next directory, so a bare name in an early directory wins
        // over the whole path in a later one.
        for (const QString &tail : {debugPath.toString(), debugPath.fileName()}) {
            const Path candidate(expanded + QLatin1Char('/') + tail);
            if (candidate.exists())
                return candidate;
        }
    }
    return Path();
}

// Asks up to two questions: where the file is and, if that is cancelled, whether to ignore it from
// now on. Both answers are kept in the file map, where resolveSourcePath finds them first.
Path StudioSourceLocation::askForSource(const Path &debugPath)
{
    locateQuestionShown = true;
    // Clears the flag on each return, so the flag covers the second question as well as the first.
    const auto clearGuard = qScopeGuard([] { locateQuestionShown = false; });
    FileDialog *dialog = m_window->fileDialog();
    QString directory = dialog ? dialog->directory() : QString();
    if (directory.isEmpty())
        directory = qEnvironmentVariable("HOME");
    const QString chosen = m_chooser->locateFile(dialog, QStringLiteral("Locate ") + debugPath.filePath(),
                                                 debugPath.fileName(), directory);
    if (!chosen.isEmpty()) {
        const Path file(chosen);
        m_fileMap.addMapping(debugPath, file, m_searchPathOption);
        return file;
    }
    // Flags are added to the button codes: no with both flags is 0x304, which makes No the default
    // and the escape answer. The result is compared with the bare code 3.
    constexpr int yes = 3, no = 4, defaultButton = 0x100, escapeButton = 0x200;
    const int answer = StudioMessageBox::message(
        StudioMessageBox::Warning, m_window, QString(), QStringLiteral("Can't find source file"),
        QStringLiteral("Ignore searches for '%1' in future?").arg(debugPath.toString()),
        yes | StudioMessageBox::SkipWhenTrue, no | defaultButton | escapeButton, 0,
        m_skipSourcePrompt.get());
    // With any other answer the path stays unmapped, and the next look-up that may prompt asks
    // again.
    if (answer == yes)
        m_fileMap.addMapping(debugPath, Path(), false);
    return Path();
}

// Looks among the open editors first, which needs no question, and only then resolves the path,
// which may ask the user. Null when no file is found or it can't be opened.
CodeEdit *StudioSourceLocation::locateSourceFile(const QString &sourceName, const Path &debugPath)
{
    Path file = debugPath;
    // The result is not tested: file starts as the debug path, and that is compared when the call
    // leaves it alone.
    m_window->findLocatedFile(sourceName, debugPath, file);
    for (CodeEdit *editor : m_window->codeEditors()) {
        if (editor && editor->path() == file)
            return editor;
    }
    // Called on the window, not on this object, because the window's operation is virtual and an
    // override must be honoured.
    file = m_window->resolveSourcePath(debugPath, true);
    if (file.isEmpty())
        return nullptr;
    // The resolved file can differ from the one compared above, so it may be open already.
    if (CodeEdit *open = m_window->findCodeEdit(file, 0))
        return open;
    CodeEdit *editor = m_window->openTextFile(file, 0);
    if (!editor)
        return nullptr;
    // Only an editor opened here gets the focus; one that was already open is returned as it is.
    m_window->focusWindow(editor);
    return editor;
}

// ---- Editor files back to debug paths.

bool StudioSourceLocation::debugSourceFromCache(const Path &file, QString &sourceName, Path &debugPath) const
{
    StudioDebugControl *control = m_window->debugControl();
    if (!control)
        return false;
    const StudioLocatedSources &cache = control->locatedSources();
    const auto sources = cache.sources().values(file);
    if (sources.isEmpty())
        return false;
    // values() lists the latest entry first; the first entered is the answer.
    const StudioLocatedSources::Source &first = sources.constLast();
    debugPath = first.debugPath;
    // The stored name is used only when it is unambiguous: one source entry and exactly one
    // session. With two load files listing the same header, say, the source located last decides.
    sourceName = sources.size() > 1 || cache.sessions().count(file) != 1 ? control->lastLocatedSource()
                                                                          : first.sourceName;
    return true;
}

// Asks each session's debugger for the source names under which its
// programs list the file: Named when one gave names. A debugger without
// programs ends the search (NoPrograms): the file stands for itself.
StudioSourceLocation::SessionAnswer StudioSourceLocation::debugSourceFromSessions(const Path &file)
{
    StudioDebugControl *control = m_window->debugControl();
    SessionAnswer named = Unnamed;
    for (int index = 0; control && index < m_window->debugSessionCount(); ++index) {
        QString configuration;
        ProjectElement *session = m_window->debugSession(index, configuration);
        SymbolicDebuggerInterface *debugger = m_window->debuggerFor(session, configuration);
        // A session without a debugger is passed over, while one whose debugger has no load files
        // ends the loop.
        if (!debugger)
            continue;
        if (debugger->loadFileNames().isEmpty())
            return NoPrograms;
        QStringList names;
        debugger->loadFilesOfSource(file, names);
        for (const QString &name : std::as_const(names))
            control->locatedSources().addSource(file, name, file);
        // A session is recorded only when it named the file, because debugSourceFromCache takes
        // the number of sessions as a sign of ambiguity.
        if (!names.isEmpty()) {
            control->locatedSources().addSession(file, session, configuration);
            named = Named;
        }
    }
    return named;
}

// The reverse of resolveSourcePath: asks the cache, then the sessions' debuggers, then the file
// map. An empty path means that the debug information has no known name for the file.
Path StudioSourceLocation::debugSourcePath(const Path &file, QString &sourceName)
{
    sourceName.clear();
    if (file.toString() == QLatin1String("disassembly"))
        return Path();
    Path debugPath;
    if (debugSourceFromCache(file, sourceName, debugPath))
        return debugPath;
    switch (debugSourceFromSessions(file)) {
    case NoPrograms:
        // Not cached, so the debuggers are asked again once they have programs.
        return file;
    case Named:
        // Reads back the entries just added, so the rule for choosing among several names stays in
        // one place.
        if (debugSourceFromCache(file, sourceName, debugPath))
            return debugPath;
        break;
    case Unnamed:
        break;
    }
    StudioDebugControl *control = m_window->debugControl();
    if (!control)
        return Path();
    // The file map is keyed by debug path, so the way back is a linear search; of several debug
    // paths mapped to one file the first in map order is taken.
    for (auto entry = m_fileMap.fileMap().cbegin(); entry != m_fileMap.fileMap().cend(); ++entry) {
        if (entry.value() == file) {
            debugPath = entry.key();
            break;
        }
    }
    sourceName.clear();
    // Cached even when the path is empty: the next call finds this entry and returns the same
    // answer without asking the debuggers.
    control->locatedSources().addSource(file, QString(), debugPath);
    control->locatedSources().addSession(file, m_window->debugProjectElement(), m_window->debugConfiguration());
    return debugPath;
}

// ---- Source lines.

QString StudioSourceLocation::sourceLine(const Path &file, int line)
{
    if (line < 1)
        return QString();
    // The whole file is read once and split into lines. Later changes on disk are not seen until
    // clearSourceLines is called.
    auto cached = m_sourceLines.constFind(file);
    if (cached == m_sourceLines.cend()) {
        QStringList lines;
        // Through the input gate: never a pipe or a device.
        QByteArray bytes;
        // An empty result means that the read succeeded.
        if (readRegularFile(file.toString(), bytes, CodeDocument::maximumFileSize).isEmpty()) {
            bytes.removeIf([](char c) { return c == '\r'; });
            QTextStream stream(bytes);
            QString text;
            while (stream.readLineInto(&text))
                lines.append(text);
        }
        // A file that cannot be read stays empty for the rest of the session.
        cached = m_sourceLines.insert(file, lines);
    }
    return line <= cached->size() ? cached->at(line - 1) : QString();
}
