#include "mainwindow/studiowindow/studiolanguageclient.h"

#include "console/outputwindow.h"
#include "editor/core/codeedit.h"
#include "framework/documents/filetype.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studiobrowsing.h"
#include "mainwindow/studiowindow/studiofileopening.h"
#include "mainwindow/studiowindow/studiosettingreactions.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "mainwindow/studiowindow/studiowindowevents.h"
#include "mainwindow/studiowindow/workspacetextedits.h"
#include "languageserver/clangdserver.h"
#include "languageserver/navigationrequests.h"
#include "languageserver/position.h"
#include "languageserver/protocolnames.h"
#include "languageserver/studiolanguageserver.h"
#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "projectexplorer/core/projectwindowinterface.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "settings/macros/macrotable.h"
#include "settings/macros/studiomacros.h"
#include "support/diagnosticlog.h"
#include "support/atomicfile.h"
#include "support/inputfile.h"
#include "support/json.h"
#include "support/productidentity.h"
#include "widgets/controls/studiostatusbar.h"
#include "widgets/textlog/textlogwidget.h"

#include <QEvent>
#include <QTimer>
#include <QApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QProcessEnvironment>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <optional>

namespace {

const QString clangdProgram = QStringLiteral("$(CLANGD:$(StudioDir)/llvm/bin/clangd$(HostEXE))");
// The Output window's view of clangd's console lines.
const QString clangdConsoleView = QStringLiteral("Language Server Console");

bool logsErrors()
{
    return (logMask & LogErrors) != 0;
}

void logError(const QString &text)
{
    if (logsErrors())
        logMessage("error", LogNewline, "%s", text.toLocal8Bit().constData());
}

// The project's file that stands for the path, searched depth first.
ProjectElement *elementFor(ProjectElement *element, const Path &path, const QString &configuration, int depth = 0)
{
    // The solution tree is shallow; the bound only guards a damaged one.
    if (!element || depth > 256)
        return nullptr;
    for (ProjectElement *child = element->firstChildElement(); child; child = child->nextSiblingElement()) {
        if (child->firstChildElement() == nullptr && child->refersTo(path, configuration))
            return child;
        if (ProjectElement *found = elementFor(child, path, configuration, depth + 1))
            return found;
    }
    return nullptr;
}

// The open code editor of the file; null when none shows it.
CodeEdit *openCodeEditor(const StudioWindow *window, const Path &path)
{
    for (CodeEdit *editor : window->codeEditors()) {
        if (editor->path() == path)
            return editor;
    }
    return nullptr;
}

LanguageServer::Position protocolPosition(const CodeEditBufferPosition &position)
{
    LanguageServer::Position out;
    out.line = position.line;
    out.character = position.column;
    return out;
}

} // namespace

StudioLanguageClient::StudioLanguageClient(StudioWindow *window) : QObject(window), m_window(window)
{
    setObjectName(QStringLiteral("StudioLanguageClient"));
    // A later library's servers, registered first, keep their place.
    if (!LaterObjects::instance().object(QStringLiteral("LanguageServers")))
        LaterObjects::instance().registerObject(QStringLiteral("LanguageServers"), this);
}

StudioLanguageClient::~StudioLanguageClient()
{
    // The editors forget their server before it goes. The window's editor
    // list is gone by now (its members go before its children), so the
    // editors are found among the widgets.
    const QList<LanguageServer::Server *> servers = m_servers.values();
    for (QWidget *widget : QApplication::allWidgets()) {
        auto *editor = qobject_cast<CodeEdit *>(widget);
        if (editor && servers.contains(editor->server))
            editor->languageServerOperations().detachLanguageServer();
    }
    // A server says goodbye while it goes; the Output window may be gone.
    for (LanguageServer::Server *server : servers)
        server->setLogFunction({});
    qDeleteAll(servers);
}

StudioLanguageClient *studioLanguageClient(const StudioWindow *window)
{
    return window ? window->findChild<StudioLanguageClient *>(QStringLiteral("StudioLanguageClient"),
                                                              Qt::FindDirectChildrenOnly)
                  : nullptr;
}

// --- Servers

LanguageServer::Server *StudioLanguageClient::languageServer(int kind)
{
    if (!m_enabled || m_held || kind != 1)
        return nullptr;
    if (LanguageServer::Server *server = m_servers.value(kind))
        return server;
    return startClangd();
}

void StudioLanguageClient::releaseServersAfterNextPaint(int limitMs)
{
    if (!m_held)
        return;
    m_window->installEventFilter(this);
    QTimer::singleShot(limitMs, this, &StudioLanguageClient::releaseHeldServers);
}

bool StudioLanguageClient::eventFilter(QObject *watched, QEvent *event)
{
    // The window's own paint event comes as its first picture is drawn; the
    // timer runs once that picture is out.
    if (m_held && watched == m_window && event->type() == QEvent::Paint) {
        m_window->removeEventFilter(this);
        QTimer::singleShot(0, this, &StudioLanguageClient::releaseHeldServers);
    }
    return QObject::eventFilter(watched, event);
}

void StudioLanguageClient::releaseHeldServers()
{
    if (!m_held)
        return;
    m_held = false;
    m_window->removeEventFilter(this);
    // A copy of the window's own list.
    const QList<CodeEdit *> editors = m_window->codeEditors();
    for (CodeEdit *editor : editors) {
        if (!editor->server)
            editor->attachLanguageServer();
    }
}

LanguageServer::Server *StudioLanguageClient::languageServerForKind(int fileKind)
{
    return fileKind >= 1 && fileKind <= 3 ? languageServer(1) : nullptr;
}

int StudioLanguageClient::languageKind(const Path &file) const
{
    FileType *type = nullptr;
    ProjectSystem *system = m_window->projectSystem();
    const QString configuration = m_window->buildConfiguration();
    if (system && system->solution()) {
        if (ProjectElement *element = elementFor(system->solution(), file, configuration)) {
            const QString typeName = system->fileType(element, configuration);
            type = m_window->fileTypes().fileTypeByTypeName(typeName);
        }
    }
    if (!type)
        type = m_window->fileTypes().fileType(file, false);
    return type ? type->languageKind() : 0;
}

QStringList StudioLanguageClient::languageServerArguments(int kind) const
{
    if (kind != 1)
        return {};
    const EnvironmentPropertyValue *options =
        environmentSetting(QStringLiteral("Environment/Language Server/Additional clangd Options"));
    QStringList arguments = options ? options->listValue() : QStringList();
    if (environmentSettingOn(QStringLiteral("Text Editor/Use .clang-format File")))
        arguments.append(QStringLiteral("--style=file"));
    else
        arguments.append(QStringLiteral("--style=file:") + StudioSettingReactions::clangFormatFilePath());
    return arguments;
}

namespace {

// Where the IDE keeps what its language servers store, below the user-data directory.
QString languageServerCacheRoot()
{
    return userDataDirectory() + QStringLiteral("/Language Server Cache/");
}

} // namespace

QString StudioLanguageClient::clangdCacheDirectory(const QString &solutionFile)
{
    const QString key = solutionFile.isEmpty()
                            ? QStringLiteral("no-solution")
                            : QString::fromLatin1(QCryptographicHash::hash(QFileInfo(solutionFile).absoluteFilePath().toUtf8(),
                                                                           QCryptographicHash::Sha256)
                                                      .toHex()
                                                      .left(24));
    return languageServerCacheRoot() + key;
}

void StudioLanguageClient::useClangdCache(LanguageServer::Server *server, const QString &solutionFile)
{
    if (!server || !server->serverProcess())
        return;
    const QString cache = clangdCacheDirectory(solutionFile);
    QDir().mkpath(cache);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), cache);
    server->serverProcess()->setProcessEnvironment(environment);
}

QString StudioLanguageClient::clangdProgramPath() const
{
    MacroTable *macros = m_window->macroTable();
    return macros ? macros->expandMacros(clangdProgram) : clangdProgram;
}

QStringList StudioLanguageClient::serverArguments(int kind) const
{
    if (kind != 1)
        return QStringList();
    QStringList arguments = argumentsKnownTo(clangdProgramPath(), languageServerArguments(kind));
    // clangd looks for a compile_commands.json in the folders above every
    // file it sees, and its background index takes up every file such a
    // database lists: one above the project, or beside the installation's
    // start-up files (the build tree's), would have it index a foreign
    // project, thousands of files and gigabytes. The window gives clangd
    // the commands of the solution's files itself; clangd's own search is
    // kept to the solution's cache folder, which holds no database. A
    // folder of the user's options is the user's.
    const bool ownFolder = std::any_of(arguments.cbegin(), arguments.cend(), [](const QString &argument) {
        return argument.startsWith(QLatin1String("--compile-commands-dir"));
    });
    if (!ownFolder)
        arguments.append(QStringLiteral("--compile-commands-dir=")
                         + clangdCacheDirectory(m_window->solutionFileName()));
    return arguments;
}

namespace {

// What a program's help said about --style, kept across starts beside the
// language-server caches: asking costs a process start (some 60 ms) on the
// way to the first C editor. One line a program: its path, size, change
// time in ms and 1 or 0; a program replaced or touched is asked again.
QString styleAnswersFile()
{
    return languageServerCacheRoot() + QStringLiteral("style-options");
}

QString styleAnswerKey(const QString &program)
{
    const QString found = program.contains(QLatin1Char('/')) ? program : QStandardPaths::findExecutable(program);
    const QFileInfo file(found);
    if (found.isEmpty() || !file.isFile())
        return QString();
    return file.canonicalFilePath() + QLatin1Char('\t') + QString::number(file.size()) + QLatin1Char('\t')
           + QString::number(file.lastModified().toMSecsSinceEpoch());
}

std::optional<bool> storedStyleAnswer(const QString &key)
{
    QFile file(styleAnswersFile());
    if (key.isEmpty() || !openRegularFile(file, 64 * 1024).isEmpty())
        return std::nullopt;
    const QString prefix = key + QLatin1Char('\t');
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QString text = QString::fromUtf8(line);
        if (text.startsWith(prefix) && text.size() == prefix.size() + 1)
            return text.endsWith(QLatin1Char('1'));
    }
    return std::nullopt;
}

void storeStyleAnswer(const QString &key, bool style)
{
    if (key.isEmpty())
        return;
    QByteArray kept;
    QFile file(styleAnswersFile());
    if (openRegularFile(file, 64 * 1024).isEmpty()) {
        // The program's older answers go; others stay.
        const QByteArray path = key.section(QLatin1Char('\t'), 0, 0).toUtf8() + '\t';
        for (const QByteArray &line : file.readAll().split('\n')) {
            if (!line.isEmpty() && !line.startsWith(path))
                kept += line + '\n';
        }
        file.close();
    }
    // (A file opened through the gate has forgotten its name.)
    const QString path = styleAnswersFile();
    QDir().mkpath(QFileInfo(path).path());
    kept += key.toUtf8() + (style ? "\t1\n" : "\t0\n");
    writeFileAtomically(path, kept);
}

bool programKnowsStyle(const QString &program)
{
    const QString key = styleAnswerKey(program);
    if (const std::optional<bool> stored = storedStyleAnswer(key))
        return *stored;
    QProcess help;
    help.setProcessChannelMode(QProcess::MergedChannels);
    help.start(program, {QStringLiteral("--help-hidden")});
    const bool answered = help.waitForStarted(5000) && help.waitForFinished(5000);
    if (help.state() != QProcess::NotRunning) {
        help.kill();
        help.waitForFinished(1000);
    }
    // A program that cannot tell keeps its arguments (and is asked again).
    if (!answered)
        return true;
    const bool style = help.readAll().contains("--style");
    storeStyleAnswer(key, style);
    // Said once per program: its formatting then follows the .clang-format
    // files it finds, not the IDE's generated style.
    if (!style && (logMask & LogWarnings))
        logMessage("warning", LogNewline, "%s does not take --style: the style argument is left out",
                   program.toLocal8Bit().constData());
    return style;
}

} // namespace

QStringList StudioLanguageClient::argumentsKnownTo(const QString &program, const QStringList &arguments)
{
    if (programKnowsStyle(program))
        return arguments;
    QStringList kept;
    for (const QString &argument : arguments) {
        if (!argument.startsWith(QLatin1String("--style=")))
            kept.append(argument);
    }
    return kept;
}

ProjectElement *StudioLanguageClient::activeProject() const
{
    ProjectWindowInterface *projects = m_window->projectWindow();
    return projects ? projects->activeProject() : nullptr;
}

QString StudioLanguageClient::fallbackFlagsOption() const
{
    ProjectSystem *system = m_window->projectSystem();
    ProjectElement *project = activeProject();
    if (!system || !project)
        return QString();
    return fallbackFlagsOption(system->compilerArguments(project, m_window->buildConfiguration()),
                               system->elementDirectory(project));
}

QString StudioLanguageClient::fallbackFlagsOption(const QStringList &compilerArguments,
                                                  const QString &projectDirectory)
{
    const auto absolute = [&projectDirectory](const QString &path) {
        return path.startsWith(QLatin1Char('/')) || path.isEmpty() ? path
                                                                   : projectDirectory + QLatin1Char('/') + path;
    };
    QStringList items;
    for (const QString &argument : compilerArguments) {
        QString flag = argument;
        if (argument.startsWith(QLatin1String("-isystem")))
            flag = QStringLiteral("-isystem") + absolute(argument.mid(8));
        else if (argument.startsWith(QLatin1String("-I")))
            flag = QStringLiteral("-I") + absolute(argument.mid(2));
        items.append(QLatin1Char('"') + JSON::escapeString(flag) + QLatin1Char('"'));
    }
    return QStringLiteral("\"fallbackFlags\": [") + items.join(QLatin1Char(',')) + QLatin1Char(']');
}

void StudioLanguageClient::defineClangdMacro(MacroTable &macros)
{
    if (!macros.systemMacroValue(QStringLiteral("CLANGD")).isEmpty())
        return;
    const QString installed = macros.expandMacros(QStringLiteral("$(StudioDir)/llvm/bin/clangd$(HostEXE)"));
    if (QFileInfo(installed).isExecutable())
        return;
    for (const char *name : {"clangd-16", "clangd"}) {
        const QString found = QStandardPaths::findExecutable(QLatin1String(name));
        if (!found.isEmpty()) {
            macros.setSystemMacro(QStringLiteral("CLANGD"), found);
            return;
        }
    }
}

LanguageServer::Server *StudioLanguageClient::startClangd()
{
    const int debugging = [] {
        const EnvironmentPropertyValue *value =
            environmentSetting(QStringLiteral("Environment/Language Server/Enable Debugging"));
        return value ? value->intValue() : 0;
    }();
    const QString program = clangdProgramPath();
    auto *server = new LanguageServer::ClangdServer(program, serverArguments(1));
    useClangdCache(server, m_window->solutionFileName());
    const QString options = fallbackFlagsOption();
    m_servers.insert(1, server);
    connect(server, &LanguageServer::Server::initialized, this, &StudioLanguageClient::languageServerInitialized);
    connect(server, &LanguageServer::Server::restarted, this, &StudioLanguageClient::languageServerRestarted);
    connect(server, &LanguageServer::Server::stayedDown, this, &StudioLanguageClient::languageServerDown);
    connect(server, &LanguageServer::Server::outputUnreadable, this, &StudioLanguageClient::languageServerEnded);
    QPointer<StudioLanguageClient> client(this);
    server->setLogFunction([client](const char *line) {
        if (client)
            client->appendConsoleLine(clangdConsoleView, line);
    });
    server->setLogLevel(debugging);
    server->setInitializeParams(initializeParams(QString::fromUtf8(ideFamilyName()),
                                                 QString::fromUtf8(productPatchVersionText()), options,
                                                 QCoreApplication::applicationPid()));
    server->start();
    if (StudioSettingReactions *reactions = StudioSettingReactions::of(m_window))
        reactions->updateClangdCompilationCommands();
    return server;
}

// The view is made on the server's first line and raised then; a view the
// user closed comes back with the next line.
void StudioLanguageClient::appendConsoleLine(const QString &viewName, const char *line)
{
    QPointer<TextLogWidget> &console = m_consoles[viewName];
    if (!console) {
        auto *output = qobject_cast<OutputWindow *>(LaterObjects::instance().object(QStringLiteral("OutputWindow")));
        if (!output) {
            logMessage("clangd", LogNewline, "%s", line);
            return;
        }
        console = new TextLogWidget(output, "LanguageServerConsole");
        console->setHighlightLinks(true);
        output->addView(viewName, console, nullptr);
        output->raiseView(viewName);
    }
    console->appendText(QString::fromUtf8(line) + QLatin1Char('\n'));
}

TextLogWidget *StudioLanguageClient::consoleView(const QString &viewName) const
{
    return m_consoles.value(viewName).data();
}

LanguageServer::Server *StudioLanguageClient::runningServer(LanguageServer::Server *server)
{
    if (!server)
        server = languageServer(1);
    return server && server->isRunning() ? server : nullptr;
}

void StudioLanguageClient::languageServerInitialized()
{
    auto *server = qobject_cast<LanguageServer::Server *>(sender());
    if (!server)
        return;
    if (!server->userData()) {
        auto legend = std::make_unique<StudioLanguageServer::UserData>();
        legend->readLegend(*server);
        server->setUserData(std::move(legend));
    }
    for (CodeEdit *editor : m_window->codeEditors()) {
        if (editor->server == server)
            editor->languageServerOperations().serverInitialized();
    }
    refreshCommands();
}

void StudioLanguageClient::languageServerRestarted()
{
    auto *server = qobject_cast<LanguageServer::Server *>(sender());
    if (!server)
        return;
    if (auto *clangd = qobject_cast<LanguageServer::ClangdServer *>(server)) {
        StudioSettingReactions *reactions = StudioSettingReactions::of(m_window);
        const QString commands = reactions ? reactions->lastCompilationCommands() : QString();
        // Only the setting: the documents are opened again below, and
        // clangd's new process has none of them open yet.
        if (!commands.isEmpty())
            clangd->didChangeConfiguration(QStringLiteral("{\"compilationDatabaseChanges\":") + commands
                                           + QLatin1Char('}'));
    }
    for (CodeEdit *editor : m_window->codeEditors()) {
        if (editor->server == server)
            editor->languageServerOperations().openInLanguageServer(editor->languageId);
    }
    refreshCommands();
}

// Without a word the editors would just lose their navigation, completion
// and diagnostics: the status bar and the server's console view say it.
void StudioLanguageClient::languageServerDown(const QString &reason)
{
    tell(QStringLiteral("The language server stays down: ") + reason);
    // Tools > Restart Language Server is offered from now on.
    refreshCommands();
}

// The server is ended for it and comes back by the restart rule (or stays
// down, which is told then).
void StudioLanguageClient::languageServerEnded(const QString &reason)
{
    tell(QStringLiteral("The language server was ended: ") + reason);
}

void StudioLanguageClient::tell(const QString &text)
{
    appendConsoleLine(clangdConsoleView, text.toUtf8().constData());
    if (StudioStatusBar *status = m_window->studioStatusBar())
        status->error(text);
}

// The commands that need a running server, or one that stayed down,
// follow a server's start and end.
void StudioLanguageClient::refreshCommands()
{
    if (StudioWindowEvents *events = m_window->windowEvents())
        events->refreshSoon();
}

bool StudioLanguageClient::hasServerDown() const
{
    return std::any_of(m_servers.cbegin(), m_servers.cend(),
                       [](const LanguageServer::Server *server) { return server->isDown(); });
}

void StudioLanguageClient::restartLanguageServers()
{
    for (LanguageServer::Server *server : std::as_const(m_servers)) {
        // Told before the start: a server that ends at once reports its
        // stay down again from inside it.
        if (server->isDown()) {
            const QString text = QStringLiteral("The language server is started again: ") + server->programPath();
            appendConsoleLine(clangdConsoleView, text.toUtf8().constData());
        }
        server->renewRestarts();
    }
}

// --- Requests

void StudioLanguageClient::goToDeclaration(const LanguageServer::Position &position, const QString &uri,
                                           LanguageServer::Server *server)
{
    if (LanguageServer::Server *running = runningServer(server))
        m_pendingDeclaration = LanguageServer::declaration(*running, this, uri, position);
}

void StudioLanguageClient::goToDeclaration(const CodeEditBufferPosition &position, const Path &file,
                                           LanguageServer::Server *server)
{
    goToDeclaration(protocolPosition(position), LanguageServer::pathToUri(file), server);
}

void StudioLanguageClient::goToDefinition(const LanguageServer::Position &position, const QString &uri,
                                          LanguageServer::Server *server)
{
    if (LanguageServer::Server *running = runningServer(server))
        m_pendingDeclaration = LanguageServer::definition(*running, this, uri, position);
}

void StudioLanguageClient::goToDefinition(const CodeEditBufferPosition &position, const Path &file,
                                          LanguageServer::Server *server)
{
    goToDefinition(protocolPosition(position), LanguageServer::pathToUri(file), server);
}

void StudioLanguageClient::renameSymbol(const LanguageServer::Position &position, const QString &uri,
                                        const QString &newName, LanguageServer::Server *server)
{
    if (LanguageServer::Server *running = runningServer(server))
        m_pendingRename = LanguageServer::rename(*running, this, uri, position, newName);
}

void StudioLanguageClient::renameSymbol(const CodeEditBufferPosition &position, const Path &file,
                                        const QString &newName, LanguageServer::Server *server)
{
    renameSymbol(protocolPosition(position), LanguageServer::pathToUri(file), newName, server);
}

void StudioLanguageClient::switchSourceHeader(const Path &file, LanguageServer::Server *server)
{
    if (auto *clangd = qobject_cast<LanguageServer::ClangdServer *>(runningServer(server)))
        m_pendingSwitch = clangd->switchSourceHeader(this, LanguageServer::pathToUri(file));
}

// --- Answers

void StudioLanguageClient::resultReceived(const QString &, const JSON::Value &result, int id)
{
    if (id == m_pendingDeclaration)
        navigateTo(result);
    else if (id == m_pendingRename)
        renameAnswered(result);
    else if (id == m_pendingSwitch)
        switchAnswered(result);
}

void StudioLanguageClient::navigateTo(const JSON::Value &result)
{
    const JSON::Value *location = &result;
    if (result.isArray()) {
        if (result.toArray().empty())
            return;
        location = result.toArray().front().get();
    }
    const bool link = !location->member(QStringLiteral("uri")) && location->member(QStringLiteral("targetUri"));
    const QString uri = location->stringAt(link ? QStringLiteral("targetUri") : QStringLiteral("uri"));
    const JSON::Value *start = location->member(link ? QStringLiteral("targetRange.start") : QStringLiteral("range.start"));
    const Path path = LanguageServer::uriToPath(uri);
    if (path.isEmpty())
        return;
    LanguageServer::Position position;
    if (start)
        LanguageServer::readPosition(*start, position);
    const Bookmark target(path, position.line + 1, position.character + 1, QString(), 0, 0, 0, QString(), 0);
    if (StudioBrowsing *browsing = studioBrowsing(m_window))
        browsing->goToBookmarkWithSnapback(target);
}

// The answer is a workspace edit, in either of its forms: the client
// advertises "documentChanges", and servers that do not use it answer with
// "changes".
void StudioLanguageClient::renameAnswered(const JSON::Value &result)
{
    const WorkspaceTextEdits workspaceEdit(result);
    const QString stale = staleFile(workspaceEdit);
    if (!stale.isEmpty()) {
        reportRefusal(QStringLiteral("Rename: %1 changed since the rename was made; nothing renamed").arg(stale));
        return;
    }
    int count = 0;
    for (const FileTextEdits &file : workspaceEdit.files) {
        StudioFileOpening *opening = m_window->fileOpening();
        auto *editor = opening ? dynamic_cast<CodeEdit *>(opening->openFile(LanguageServer::uriToPath(file.uri))) : nullptr;
        if (!editor || !file.edits)
            continue;
        editor->languageServerOperations().applyTextEdits(*file.edits);
        count += file.edits->isArray() ? int(file.edits->toArray().size()) : 0;
    }
    if (StudioStatusBar *status = m_window->studioStatusBar())
        status->showMessage(QString::number(count) + QStringLiteral(" symbols renamed"), 0);
}

void StudioLanguageClient::switchAnswered(const JSON::Value &result)
{
    const Path path = result.isString() ? LanguageServer::uriToPath(result.toString()) : Path();
    if (path.isEmpty())
        return;
    if (StudioFileOpening *opening = m_window->fileOpening())
        opening->openFile(path);
}

void StudioLanguageClient::errorReceived(int code, const QString &message, const JSON::Value *, int)
{
    if (message.isNull())
        return;
    if (logsErrors())
        logMessage(nullptr, LogNewline, "%s (%d)", message.toLocal8Bit().constData(), code);
    if (StudioStatusBar *status = m_window->studioStatusBar())
        status->error(message);
}

// --- Workspace edits

CodeEdit *StudioLanguageClient::openEditor(const Path &path)
{
    return path.isEmpty() ? nullptr : m_window->openTextFile(path, 0);
}

bool StudioLanguageClient::applyEdits(const QString &uri, const JSON::Value &edits, int *count)
{
    const Path path = LanguageServer::uriToPath(uri);
    CodeEdit *editor = openEditor(path);
    if (!editor) {
        logError(QStringLiteral("applyDocumentChanges cannot open ") + path.toString());
        return false;
    }
    editor->languageServerOperations().applyTextEdits(edits);
    if (count)
        ++*count;
    return true;
}

void StudioLanguageClient::reportRefusal(const QString &text)
{
    logError(text);
    if (StudioStatusBar *status = m_window->studioStatusBar())
        status->error(text);
}

// The client promises transactional text edits: every version is checked
// before anything changes, so that edits computed for an older text never
// land on changed lines.
QString StudioLanguageClient::staleFile(const WorkspaceTextEdits &workspaceEdit) const
{
    for (const FileTextEdits &file : workspaceEdit.files) {
        if (!file.version || file.version->isNull())
            continue;
        const Path path = LanguageServer::uriToPath(file.uri);
        const CodeEdit *editor = openCodeEditor(m_window, path);
        // A version beyond int's range or with a fraction matches no editor
        // (and is never cast, which would be undefined).
        if (!editor || !LanguageServer::statesVersion(*file.version, editor->version))
            return path.toString();
    }
    return QString();
}

bool StudioLanguageClient::applyDocumentChanges(const JSON::Value &edit)
{
    const WorkspaceTextEdits workspaceEdit(edit);
    if (!workspaceEdit.hasEdits) {
        logError(QStringLiteral("applyDocumentChanges - documentChanges or changes values not specified"));
        return false;
    }
    const QString stale = staleFile(workspaceEdit);
    if (!stale.isEmpty()) {
        reportRefusal(QStringLiteral("applyDocumentChanges: %1 changed since the edit was made; nothing applied").arg(stale));
        return false;
    }
    // Files are never created, renamed or deleted here: the client
    // advertises no resource operations.
    for (const QString &kind : workspaceEdit.operations)
        logError(QStringLiteral("applyDocumentChanges skips the \"%1\" operation").arg(kind));
    static const JSON::Value noEdits;
    int applied = 0;
    for (const FileTextEdits &file : workspaceEdit.files)
        applyEdits(file.uri, file.edits ? *file.edits : noEdits, &applied);
    return applied > 0;
}

// --- The window's view of the requests

int StudioWindow::pendingDeclarationRequest() const
{
    const StudioLanguageClient *client = studioLanguageClient(this);
    return client ? client->pendingDeclarationRequest() : -1;
}

int StudioWindow::pendingRenameRequest() const
{
    const StudioLanguageClient *client = studioLanguageClient(this);
    return client ? client->pendingRenameRequest() : -1;
}

int StudioWindow::pendingSwitchSourceHeaderRequest() const
{
    const StudioLanguageClient *client = studioLanguageClient(this);
    return client ? client->pendingSwitchSourceHeaderRequest() : -1;
}
