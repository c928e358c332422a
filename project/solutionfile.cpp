#include "project/solutionfile.h"

#include "project/commandtemplate.h"

#include "project/progressgroup.h"
#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "project/propertyclass.h"
#include "support/diagnosticlog.h"
#include "support/inputfile.h"
#include "support/atomicfile.h"
#include "support/oshelpers.h"
#include "support/scopedcount.h"
#include "support/xmlreader.h"
#include "support/xmlwriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

const QByteArray solutionDoctype = QByteArrayLiteral("Lumora_Project_File");

// The entry of a file on the list of files being read. It leaves the list
// when its read ends, however it ends: an entry left behind by a failed
// read would refuse every later read of that file as already loaded.
class LoadChainEntry
{
public:
    LoadChainEntry(QStringList &chain, const QString &path) : m_chain(chain), m_path(path) { m_chain.append(path); }
    ~LoadChainEntry() { remove(); }
    LoadChainEntry(const LoadChainEntry &) = delete;
    LoadChainEntry &operator=(const LoadChainEntry &) = delete;

    void remove()
    {
        if (m_active) {
            const qsizetype at = m_chain.lastIndexOf(m_path);
            if (at >= 0)
                m_chain.removeAt(at);
        }
        m_active = false;
    }

private:
    QStringList &m_chain;
    QString m_path;
    bool m_active = true;
};

thread_local int buildDepth = 0;

// A relative name is taken under the base directory when there is one,
// else under the current directory. Cleaned, so that one file has one text
// on the list of files being read.
QString absoluteSolutionPath(const QString &baseDirectory, const QString &fileName)
{
    QString path = fileName;
    if (QFileInfo(path).isRelative() && !baseDirectory.isEmpty())
        path = baseDirectory + QLatin1Char('/') + path;
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool isImportElement(const XMLElement *element)
{
    return qstrcmp(element->name(), "import") == 0;
}

// Preprocessing may change a configuration's Name after the parser indexed
// it under the raw text; the index is then rebuilt in document order, the
// first configuration of a name winning as always.
void refreshConfigurationIndex(ProjectElement *element)
{
    if (!element->hasConfigurations())
        return;
    const QMap<QString, ProjectElement *> &index = element->configurations();
    bool stale = false;
    for (auto it = index.cbegin(); it != index.cend() && !stale; ++it)
        stale = it.key() != it.value()->displayName();
    if (!stale)
        return;
    for (auto &child : element->takeChildren())
        element->appendChild(std::move(child));
}

// An argument of these beginnings reads as a redirection of the command's
// output. Written in the command text that is meant (the splitter takes it
// out); arrived through a macro (a file name, say) it is not, and such an
// argument is more likely a mistake than a wish.
bool looksLikeRedirection(const QString &argument)
{
    return argument.startsWith(QLatin1Char('>')) || argument.startsWith(QLatin1String("1>"))
           || argument.startsWith(QLatin1String("2>")) || argument.startsWith(QLatin1String("&>"));
}

// The handler of a project system that has none of its own: the load
// commands run as they always have.
class ApprovingLoadCommandHandler : public SolutionLoadCommandHandler
{
public:
    bool approveLoadCommands(const QString &, const QList<QStringList> &) override { return true; }
};

void setEnvironmentEntry(const QString &entry)
{
    if (entry.isEmpty())
        return;
    const qsizetype equals = entry.indexOf(QLatin1Char('='));
    const QString name = equals < 0 ? entry : entry.left(equals);
    const QString value = equals < 0 ? entry : entry.mid(equals + 1);
    if (name.isEmpty())
        return;
    setEnvironmentVariable(QFile::encodeName(name).constData(), QFile::encodeName(value).constData());
}

// Children in the order of the sorted written form: configurations,
// folders, files, then everything else; by name ignoring case within a
// group, and names that compare equal in reverse document order.
QList<ProjectElement *> sortedChildren(ProjectElement *element)
{
    struct Entry
    {
        ProjectElement *element;
        int group;
        QString key;
        int position;
    };
    std::vector<Entry> entries;
    int position = 0;
    for (ProjectElement *child = element->firstChildElement(); child; child = child->nextSiblingElement()) {
        int group = 3;
        if (child->kind() == ProjectElement::Configuration)
            group = 0;
        else if (child->kind() == ProjectElement::Folder)
            group = 1;
        else if (child->kind() == ProjectElement::File)
            group = 2;
        entries.push_back({child, group, child->displayName().toCaseFolded(), position++});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        if (a.group != b.group)
            return a.group < b.group;
        const int order = QString::compare(a.key, b.key);
        if (order != 0)
            return order < 0;
        return a.position > b.position;
    });
    QList<ProjectElement *> children;
    children.reserve(qsizetype(entries.size()));
    for (const Entry &entry : entries)
        children.append(entry.element);
    return children;
}

// Every attribute, in name order. A value set from a null text is written
// as the empty value it stands for: written without a value it would come
// back from the file as an empty one and change the next file's layout.
void copyAttributeValues(const ProjectElement *element, XMLElement *written)
{
    for (const auto &[name, value] : element->attributes())
        written->setAttribute(name, value.isNull() ? QByteArray("") : value);
}


// The element as written, without its children: the kind's name, its
// attributes less an empty "Name" and a folder's "file_name".
std::unique_ptr<XMLElement> exportedShell(XMLDocument &document, ProjectElement *element)
{
    const QByteArray elementName = element->kind() == ProjectElement::NoKind
                                       ? element->nameBytes()
                                       : ProjectElement::kindElementNameBytes(element->kind());
    std::unique_ptr<XMLElement> written = document.createElement(elementName);
    const char *name = nullptr;
    if (element->XMLElement::findAttribute("Name", name) && (!name || !*name))
        element->removeAttribute("Name");
    if (element->kind() == ProjectElement::Folder && element->XMLElement::hasAttribute("file_name"))
        element->removeAttribute("file_name");
    copyAttributeValues(element, written.get());
    return written;
}

// The children in the order they are written.
QList<ProjectElement *> exportedChildren(ProjectElement *element, bool sorted)
{
    if (sorted)
        return sortedChildren(element);
    QList<ProjectElement *> children;
    for (ProjectElement *child = element->firstChildElement(); child; child = child->nextSiblingElement())
        children.append(child);
    return children;
}

// A file with no children whose own name and attributes are what
// exportedShell would write: the bulk of a large project, moved into the
// written tree instead of copied.
bool writtenAsItIs(ProjectElement *element)
{
    if (element->kind() != ProjectElement::File || element->firstChild())
        return false;
    static const QByteArray fileName = ProjectElement::kindElementNameBytes(ProjectElement::File);
    if (element->nameBytes() != fileName)
        return false;
    for (const auto &[name, value] : element->attributes()) {
        if (value.isNull() || (value.isEmpty() && name == "Name"))
            return false;
    }
    return true;
}

// The element's written form as ProjectSystem::exportElement makes it
// unsorted, but each child is taken out of the tree and destroyed once it is
// written: a large project is never held twice.
std::unique_ptr<XMLElement> exportAndFree(ProjectSystem &system, XMLDocument &document, ProjectElement *element)
{
    if (system.isDynamicFolder(element) || (element->kind() == ProjectElement::Solution && element->isLinked()))
        return system.exportElement(document, element, false);
    std::unique_ptr<XMLElement> written = exportedShell(document, element);
    while (ProjectElement *child = element->firstChildElement()) {
        if (writtenAsItIs(child))
            written->appendChild(element->removeChild(child));
        else {
            written->appendChild(exportAndFree(system, document, child));
            element->removeChild(child);
        }
    }
    return written;
}

// Written completely to a temporary file beside the target and renamed
// over it; a failure leaves the target as it was.
bool writeSolutionFile(const QString &path, const XMLDocument &head, const XMLElement &root,
                       const std::function<std::unique_ptr<XMLNode>()> &makeChild, QString *errorText)
{
    AtomicFile file(path);
    bool written = file.open();
    if (written) {
        XMLWriter writer([&file](const char *data, qsizetype size) { return file.write(data, size); }, 2, 75);
        writer.writeHead(head);
        writer.writeStreamed(root, 0, makeChild);
        written = writer.finish() && file.commit();
    }
    if (!written && errorText)
        *errorText = file.errorString();
    return written;
}
} // namespace

QString SolutionLoadError::reason() const
{
    if (fileName.isEmpty())
        return message;
    if (hasPosition)
        return QStringLiteral("%1:%2: %3").arg(fileName).arg(line + 1).arg(message);
    if (message.startsWith(QLatin1Char(' ')))
        return fileName + message;
    if (message.endsWith(QLatin1Char(' ')))
        return message + fileName;
    return message + QStringLiteral(": ") + fileName;
}

// ---- the reader's document and load-command process

ProjectSystemXMLPP2::ProjectSystemXMLPP2(ProjectSystem *system, ProjectLoadProgressInterface *progress)
    : XMLPP2(*system->macros()), m_system(system), m_progress(progress)
{
}

std::unique_ptr<XMLElement> ProjectSystemXMLPP2::createElement(QByteArray name)
{
    return std::make_unique<ProjectElement>(m_system, m_system->macros(), QString::fromLatin1(name));
}

void ProjectSystemXMLPP2::warning(const QString &text)
{
    if (logMask & LogWarnings)
        logMessage("warning", LogNewline, "%s", text.toUtf8().constData());
    // What the solution's preprocessing says (an include that did not read,
    // a pipe or a device among them) is a fault the user hears of.
    if (m_progress)
        m_progress->warning(text);
}

ProjectSystemProcess::ProjectSystemProcess(ProjectLoadProgressInterface *progress, const QStringList &arguments,
                                           const QString &workingDirectory, const QStringList &environment,
                                           const OutputRedirection &redirection)
    : m_progress(progress)
{
    for (const QString &entry : environment)
        setEnvironmentEntry(entry);
    ProgressGroup group(m_progress, arguments.join(QLatin1Char(' ')), 1);
    start(arguments, workingDirectory, true, false, redirection);
    int status = -1;
    while (poll(status)) {
        if (!m_progress)
            continue;
        m_progress->processEvents();
        if (m_progress->cancelRequested()) {
            kill();
            m_cancelled = true;
            status = exitStatus();
            break;
        }
    }
    m_status = status;
}

void ProjectSystemProcess::lineReceived(bool, const QByteArray &line)
{
    if (m_progress)
        m_progress->message(QString::fromUtf8(line));
}

QStringList splitCommandLine(const QString &text)
{
    QStringList arguments;
    QString current;
    bool hasCurrent = false;
    bool quoted = false;
    bool escapedQuoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
            current.append(QLatin1Char('"'));
            hasCurrent = true;
            escapedQuoted = !escapedQuoted;
            ++i;
        } else if (c == QLatin1Char('"')) {
            quoted = !quoted;
            if (quoted && !hasCurrent) {
                current = QStringLiteral(""); // "" is an argument of its own
                hasCurrent = true;
            }
        } else if (c == QLatin1Char(' ') && !quoted && !escapedQuoted) {
            if (hasCurrent)
                arguments.append(current);
            current.clear();
            hasCurrent = false;
        } else {
            current.append(c);
            hasCurrent = true;
        }
    }
    if (hasCurrent)
        arguments.append(current);
    return arguments;
}

namespace {

// Runs the solution's load_command (commands split at "&&") in the
// solution's directory once the handler approved them; throws
// SolutionLoadError when one is refused, cancelled, missing or fails.
void runLoadCommands(MacroTable *macroTable, SolutionLoadCommandHandler *configuredHandler, ProjectElement *root,
                     const QString &solutionPath, const QString &callerName, ProjectLoadProgressInterface *progress)
{
    const QString directory = QFileInfo(solutionPath).path();
    const QString command = root->attribute(QStringLiteral("load_command"));
    if (macroTable->expandMacros(command).isEmpty())
        return;
    // Split before expanding: a macro value (a file name, say) can then
    // neither start another command nor add an argument.
    QList<TemplateCommand> commands;
    QString splitError;
    CommandTemplateMacros macros;
    macros.table = macroTable;
    if (!splitCommandTemplate(command, QStringLiteral("&&"), macros, commands, splitError))
        throw SolutionLoadError(callerName, QStringLiteral("solution load command: ") + splitError);
    // A lone redirection names no program: nothing to run.
    commands.removeIf([](const TemplateCommand &each) { return each.arguments.isEmpty(); });
    QList<QStringList> commandArguments;
    for (const TemplateCommand &each : std::as_const(commands)) {
        // Redirections written in the command were taken out by the splitter.
        for (const QString &argument : each.arguments) {
            if (looksLikeRedirection(argument))
                throw SolutionLoadError(callerName, QStringLiteral("solution load command argument \"%1\" would "
                                                                   "redirect output")
                                                        .arg(argument));
        }
        commandArguments.append(each.arguments);
    }
    // Expanded as a whole, so that one macro may stand for several entries;
    // empty entries are kept, an empty expansion gives none.
    const QString environmentText = macroTable->expandMacros(root->attribute(QStringLiteral("load_command_environment")));
    const QStringList environment = environmentText.isEmpty() ? QStringList() : environmentText.split(QLatin1Char(';'));

    static ApprovingLoadCommandHandler approving;
    SolutionLoadCommandHandler *handler = configuredHandler ? configuredHandler : &approving;
    if (!commands.isEmpty() && !handler->approveLoadCommands(solutionPath, commandArguments))
        throw SolutionLoadError(callerName, QStringLiteral("solution load command \"%1\" was refused; the solution "
                                                           "was not loaded")
                                                .arg(commandArguments.first().first()));

    ProgressGroup executing(progress, QStringLiteral("Executing load commands"), 2);
    for (const TemplateCommand &each : std::as_const(commands)) {
        const QStringList &arguments = each.arguments;
        const ProjectSystemProcess process(progress, arguments, directory, environment, each.redirection);
        if (process.cancelled())
            throw SolutionLoadError(callerName, QStringLiteral("solution load command \"%1\" was cancelled; the "
                                                               "solution was not loaded")
                                                    .arg(arguments.first()));
        if (process.status() == -1)
            throw SolutionLoadError(callerName,
                                    QStringLiteral("solution load command \"%1\" not found").arg(arguments.first()));
        if (process.status() != 0)
            throw SolutionLoadError(callerName, QStringLiteral("solution load command failed (%1) ").arg(process.status()));
    }
}

void setSolutionEnvironment(ProjectSystem &system, ProjectElement *root)
{
    const QStringList entries = system.propertyValueList(QString(), root, system.environmentVariablesProperty(),
                                                         commonConfiguration, true, false, false);
    for (const QString &entry : entries)
        setEnvironmentEntry(entry);
}

} // namespace

// ---- reading

// Reads a solution file into a new tree (see solutionfile.h); throws
// SolutionLoadError. `macros` is a ';'-list of name=value definitions for
// the preprocessor; a null text turns attribute expansion off.
std::unique_ptr<ProjectElement> ProjectSystem::readSolutionFile(const QString &baseDirectory,
                                                                const QString &fileName,
                                                                ProjectFileNotFoundErrorHandler *handler,
                                                                ProjectLoadProgressInterface *progress,
                                                                const QString &macros)
{
    QString file = fileName;
    if (!baseDirectory.isEmpty() && QFileInfo(file).isRelative())
        file = baseDirectory + QLatin1Char('/') + file;
    if (!QFileInfo::exists(file) && !(handler && handler->fileNotFound(file)))
        throw SolutionLoadError(file, QStringLiteral(" does not exist"));
    {
        // Only a regular file: a pipe would block the load, a device never
        // end it.
        QFile probe(file);
        const QString refused = openRegularFile(probe);
        if (!refused.isEmpty())
            throw SolutionLoadError(file, QFileInfo::exists(file) ? QStringLiteral(" cannot access: ") + refused
                                                                  : QStringLiteral(" cannot access"));
    }

    ProgressGroup loading(progress, QStringLiteral("Loading solution ") + QFileInfo(fileName).fileName(), 2);
    const QString absolute = absoluteSolutionPath(baseDirectory, fileName);
    if (m_solutionFiles.loadChain().contains(absolute))
        throw SolutionLoadError(absolute, QStringLiteral(" solution already loaded"));
    if (m_solutionFiles.loadChain().size() >= maximumSolutionNesting)
        throw SolutionLoadError(absolute, QStringLiteral(" solution links nested too deeply"));

    ProjectSystemXMLPP2 document(this, progress);
    if (!document.loadPreprocessed(absolute, macros, !macros.isNull())) {
        if (document.outputBudgetExceeded())
            throw SolutionLoadError(file, QStringLiteral(" grows past %1 elements, %2 bytes or %3 included files "
                                                         "when preprocessed")
                                              .arg(document.outputBudget().limits().nodes)
                                              .arg(document.outputBudget().limits().bytes)
                                              .arg(document.outputBudget().limits().inclusions));
        throw SolutionLoadError(file, true, document.errorText(), document.errorLine(), 0);
    }
    if (document.doctype() != solutionDoctype)
        throw SolutionLoadError(file, QStringLiteral(" not a solution file"));
    auto *root = asProjectElement(document.rootElement());
    // An "import" at the top would have no parent to take its place in.
    if (!root || isImportElement(root))
        throw SolutionLoadError(file, QStringLiteral(" is a malformed solution file (bad XML)"));

    LoadChainEntry chainEntry(m_solutionFiles.loadChain(), absolute);
    const QString absoluteDirectory = QFileInfo(absolute).path();
    runLoadCommands(m_macros, m_solutionFiles.loadCommandHandler(), root, absolute, fileName, progress);

    MacroMap local;
    local.insert(QStringLiteral("SolutionDir"), QFileInfo(file).path());
    const QString templates = m_macros->expand(local, root->attribute(QStringLiteral("templates_file")), true, true);
    if (!templates.isEmpty())
        m_templates.setFiles(QFileInfo(templates).isRelative() ? absoluteDirectory + QLatin1Char('/') + templates
                                                               : templates);

    // Placeholders replaced while this tree is built are dropped when the
    // read ends, whether it succeeds or not.
    struct DiscardedElements
    {
        std::vector<std::unique_ptr<XMLNode>> &list;
        ~DiscardedElements() { list.clear(); }
    } discarded{m_solutionFiles.discardedElements()};

    buildSolutionTree(absoluteDirectory, root, handler, progress);
    root->setResolvedPath(absolute);
    root->setFileStamp(FileStamp::of(absolute));
    chainEntry.remove();

    if (root->attribute(QStringLiteral("version")) != QLatin1String("2")) {
        root->setAttribute(QStringLiteral("version"), QStringLiteral("2"));
        clearModified(root, true);
        clearPropertyChangeLog();
    }
    setSolutionEnvironment(*this, root);
    loading.close();

    std::unique_ptr<XMLNode> tree = document.takeRoot();
    return std::unique_ptr<ProjectElement>(static_cast<ProjectElement *>(tree.release()));
}

// The tree element that stands for the parsed element: an "import"
// placeholder is replaced by the solution it names, anything else is
// walked into. Throws SolutionLoadError.
ProjectElement *ProjectSystem::buildSolutionTree(const QString &baseDirectory, ProjectElement *element,
                                                 ProjectFileNotFoundErrorHandler *handler,
                                                 ProjectLoadProgressInterface *progress)
{
    // No deeper than the parser itself nests elements: trees grown by
    // preprocessor includes could otherwise exhaust the stack.
    const ScopedCount depth(buildDepth);
    if (depth.value() > maxXMLDepth)
        throw SolutionLoadError(baseDirectory, QStringLiteral(" solution elements nested too deeply"));

    ProjectElement *result = element;
    if (isImportElement(element)) {
        const QString rawFileName = element->attribute(QStringLiteral("file_name"));
        QString macros;
        if (element->hasAttribute(QStringLiteral("macros")))
            macros = m_macros->expandMacros(element->attribute(QStringLiteral("macros")));
        std::unique_ptr<ProjectElement> linked =
            readSolutionFile(baseDirectory, m_macros->expandMacros(rawFileName), handler, progress, macros);
        // Not setFileName: that would drop the path the reader resolved.
        linked->setAttribute(QStringLiteral("file_name"), rawFileName);
        linked->setLinked(true);
        linked->setCanModify(element->attribute(QStringLiteral("can_modify_solution")) != QLatin1String("No"));
        result = linked.get();
        m_solutionFiles.discardedElements().push_back(
            element->parent()->replaceChild(element, std::move(linked)));
    } else {
        if (element->hasAttribute(QStringLiteral("template_name")))
            m_solutionFiles.templatedProjects().append(element);
        else if (isDynamicFolder(element))
            m_solutionFiles.dynamicFolders().append(element);
        refreshConfigurationIndex(element);

        int total = 0;
        if (progress) {
            for (XMLNode *child = element->firstChild(); child && child->isElement(); child = child->nextSibling())
                ++total;
        }
        int done = 0;
        for (XMLNode *child = element->firstChild(); child && child->isElement();) {
            auto *childElement = asProjectElement(child);
            if (!childElement)
                break;
            ProjectElement *built = buildSolutionTree(baseDirectory, childElement, handler, progress);
            ++done;
            if (progress && progress->depth() == 1)
                progress->setProgress(done, total);
            child = built->nextSibling();
        }
    }
    if (m_trackChanges)
        result->setModified(false);
    return result;
}

// ---- writing

// The element's written form as a new element of the document; with
// `sorted`, children by group and by name.
std::unique_ptr<XMLElement> ProjectSystem::exportElement(XMLDocument &document, ProjectElement *element, bool sorted)
{
    if (isDynamicFolder(element)) {
        // The files a dynamic folder shows come from the disk, not the file.
        std::unique_ptr<XMLElement> folder = document.createElement(QByteArrayLiteral("folder"));
        copyAttributeValues(element, folder.get());
        for (ProjectElement *child = element->firstChildElement(); child; child = child->nextSiblingElement()) {
            if (child->kind() == ProjectElement::Configuration)
                folder->appendChild(exportElement(document, child, false));
        }
        return folder;
    }
    if (element->kind() == ProjectElement::Solution && element->isLinked()) {
        // A linked solution's contents stay in its own file.
        std::unique_ptr<XMLElement> import = document.createElement(QByteArrayLiteral("import"));
        const char *fileName = element->XMLElement::attribute("file_name");
        import->setAttribute(QByteArrayLiteral("file_name"), QByteArray(fileName ? fileName : ""));
        if (!element->canModify())
            import->setAttribute(QByteArrayLiteral("can_modify_solution"), QByteArrayLiteral("No"));
        return import;
    }

    std::unique_ptr<XMLElement> written = exportedShell(document, element);
    for (ProjectElement *child : exportedChildren(element, sorted))
        written->appendChild(exportElement(document, child, sorted));
    return written;
}

// Writes the solution element's tree to its resolved path (linked
// solutions within as "import" elements); false when it was not written.
// After its present children come those `addChild` adds to it one at a
// time until it answers null: each is written, then taken out of the tree
// and destroyed, so that a solution built while it is written is never held
// whole.
bool ProjectSystem::saveSolution(ProjectElement *element, bool sorted, QString *errorText,
                                 const std::function<ProjectElement *()> &addChild)
{
    if (!element)
        return false;
    // A linked solution saved on its own is written as a solution.
    const bool linked = element->isLinked();
    QByteArray keptFileName;
    bool hadFileName = false;
    if (linked) {
        const char *value = nullptr;
        hadFileName = element->XMLElement::findAttribute("file_name", value);
        keptFileName = value ? QByteArray(value) : QByteArray("");
        element->removeAttribute(QStringLiteral("file_name"));
        element->setLinked(false);
        element->setCanModify(true);
    }
    if (!element->hasAttribute(QStringLiteral("target")))
        element->setAttribute(QStringLiteral("target"), QString::number(targetCode(element, QString())));

    XMLDocument document;
    document.setVersion(QByteArrayLiteral("1.0"));
    document.setEncoding(QByteArrayLiteral("UTF-8"));
    document.setDoctype(solutionDoctype);
    // The children are exported one at a time while the file is written: a
    // copy of a large solution's whole tree would double its memory.
    const std::unique_ptr<XMLElement> root = exportedShell(document, element);
    const QList<ProjectElement *> children = exportedChildren(element, sorted);

    if (linked) {
        element->setLinked(true);
        element->setCanModify(true);
        if (hadFileName)
            element->setAttribute(QByteArrayLiteral("file_name"), keptFileName);
        if (m_trackChanges)
            element->setModified(false);
    }

    element->resolvePaths(commonConfiguration);
    const QString path = element->resolvedPath().filePath();
    // Children added while the file is written follow the last present one
    // (whatever else the one step added to the solution comes with it).
    ProjectElement *lastPresent = nullptr;
    for (ProjectElement *child = element->firstChildElement(); child; child = child->nextSiblingElement())
        lastPresent = child;
    const auto firstAdded = [element, lastPresent] {
        return lastPresent ? lastPresent->nextSiblingElement() : element->firstChildElement();
    };
    const auto nextChild = [&, next = qsizetype(0)]() mutable -> std::unique_ptr<XMLElement> {
        if (next < children.size())
            return exportElement(document, children.at(next++), sorted);
        ProjectElement *added = firstAdded();
        if (!added && addChild && addChild())
            added = firstAdded();
        if (!added)
            return nullptr;
        std::unique_ptr<XMLElement> written =
            sorted ? exportElement(document, added, true) : exportAndFree(*this, document, added);
        element->removeChild(added);
        return written;
    };
    if (path.isEmpty()) {
        if (errorText)
            *errorText = QStringLiteral("the solution has no file name");
        return false;
    }
    if (!writeSolutionFile(path, document, *root, nextChild, errorText))
        return false;

    element->resolvedPath().refresh();
    element->setFileStamp(FileStamp::of(path));
    clearModified(element, false);
    m_index.clearElements();
    indexElements(element);
    element->resolvePaths(commonConfiguration);
    Q_EMIT fileSaved(element->resolvedPath());
    return true;
}

bool ProjectSystem::saveSolutionCopy(ProjectElement *element, const QString &filePath, bool sorted,
                                     QString *errorText)
{
    if (!element)
        return false;
    element->resolvePaths(commonConfiguration);
    const QString kept = element->resolvedPath().filePath();
    element->setResolvedPath(filePath);
    const bool saved = saveSolution(element, sorted, errorText);
    element->setResolvedPath(kept);
    return saved;
}

// The reader empties the log after upgrading an old file, so that the
// upgrade itself does not count as a change.
void ProjectSystem::clearPropertyChangeLog()
{
    m_changeLog.clear();
}
