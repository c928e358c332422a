// Dependency files: where the compiler writes them, how they are read and
// cached, and every input file that a build of an element depends on.

#include "projectsystems/standard/dependencyfiles.h"
#include "projectsystems/standard/standardprojectsystem.h"

#include "project/builder.h"
#include "project/projectelement.h"
#include "project/uptodatecheck.h"
#include "support/filesystem.h"
#include "support/path.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

const QChar ruleBlank = QLatin1Char(' ');

// Whether a word ends at position i of the text that starts at `from`: a
// blank not escaped by '\', or any blank that opens the text.
bool cutsMakeWord(const QString &text, qsizetype from, qsizetype i)
{
    return text.at(i) == ruleBlank && (i == from || text.at(i - 1) != QLatin1Char('\\'));
}

// Target words: every cut ends a word, empty or not, and so does the end.
void appendMakeTargets(const QString &part, QStringList &targets)
{
    qsizetype from = 0;
    for (qsizetype i = 0; i < part.size(); ++i) {
        if (cutsMakeWord(part, from, i)) {
            appendUnescapedDependencyToken(targets, part.mid(from, i - from));
            from = i + 1;
        }
    }
    appendUnescapedDependencyToken(targets, part.mid(from));
}

// Prerequisite words: blanks before a word are skipped, so that runs of
// blanks give no empty words, and the last word loses trailing blanks. One
// pass over the text: a compiler's rule can name hundreds of headers on one
// logical line.
void appendMakePrerequisites(QStringView part, QStringList &prerequisites)
{
    const qsizetype size = part.size();
    qsizetype start = 0;
    for (;;) {
        while (start < size && part.at(start).isSpace())
            ++start;
        if (start >= size)
            return;
        qsizetype cut = start + 1;
        while (cut < size && !(part.at(cut) == ruleBlank && part.at(cut - 1) != QLatin1Char('\\')))
            ++cut;
        qsizetype end = cut;
        if (cut >= size) {
            while (end > start && part.at(end - 1).isSpace())
                --end;
        }
        appendUnescapedDependencyToken(prerequisites, part.sliced(start, end - start).toString());
        start = cut + 1;
    }
}

// An absolute path that path normalisation leaves as it is: no empty, "."
// or ".." component and no trailing '/'.
bool isPlainAbsolutePath(QByteArrayView name)
{
    return name.startsWith('/') && hasPlainComponents(name.data(), name.size());
}

// A name of a dependency rule as a path under the directory that relative
// names of the element's build are taken in.
Path inRuleDirectory(const QString &directory, const QString &name)
{
    if (name.isEmpty() || QDir::isAbsolutePath(name) || directory.isEmpty())
        return Path(name);
    return Path(directory) / name;
}

// ---- the same rules over ASCII bytes

bool isAsciiSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// One word with its escapes removed, as appendUnescapedDependencyToken does.
std::string_view unescapeMakeWord(std::string_view token, std::string &word)
{
    if (!std::memchr(token.data(), '$', token.size()) && !std::memchr(token.data(), '\\', token.size()))
        return token;
    word.clear();
    for (std::size_t i = 0; i < token.size(); ++i) {
        const char c = token[i];
        const char next = i + 1 < token.size() ? token[i + 1] : '\0';
        if ((c == '$' && next == '$') || (c == '\\' && (next == ' ' || next == '#' || next == ':'))) {
            word += next;
            ++i;
            continue;
        }
        word += c;
    }
    return word;
}

// The first blank at or after `from` (which is above 0) that no '\\'
// escapes, or the size: where a word of a rule ends.
std::size_t unescapedBlank(std::string_view part, std::size_t from)
{
    while (from < part.size()) {
        const void *blank = std::memchr(part.data() + from, ' ', part.size() - from);
        if (!blank)
            break;
        const std::size_t at = std::size_t(static_cast<const char *>(blank) - part.data());
        if (part[at - 1] != '\\')
            return at;
        from = at + 1;
    }
    return part.size();
}

// Hands each prerequisite word of a rule's right-hand side to the sink, cut
// as appendMakePrerequisites cuts them.
template <typename Sink>
void forEachAsciiPrerequisite(std::string_view part, Sink &&sink)
{
    const std::size_t size = part.size();
    std::size_t start = 0;
    std::string buffer;
    for (;;) {
        while (start < size && isAsciiSpace(part[start]))
            ++start;
        if (start >= size)
            return;
        const std::size_t cut = unescapedBlank(part, start + 1);
        std::size_t end = cut;
        if (cut >= size) {
            while (end > start && isAsciiSpace(part[end - 1]))
                --end;
        }
        sink(unescapeMakeWord(part.substr(start, end - start), buffer));
        start = cut + 1;
    }
}

// How many target words of a rule's left-hand side (cut as
// appendMakeTargets cuts them) the test accepts.
template <typename IsTarget>
int acceptedAsciiTargets(std::string_view part, IsTarget &isTarget)
{
    int accepted = 0;
    std::string buffer;
    const auto test = [&](std::string_view token) {
        const std::string_view word = unescapeMakeWord(token, buffer);
        if (isTarget(QByteArrayView(word.data(), qsizetype(word.size()))))
            ++accepted;
    };
    std::size_t from = 0;
    for (std::size_t i = 0; i < part.size(); ++i) {
        const void *blank = std::memchr(part.data() + i, ' ', part.size() - i);
        if (!blank)
            break;
        i = std::size_t(static_cast<const char *>(blank) - part.data());
        if (i == from || part[i - 1] != '\\') {
            test(part.substr(from, i - from));
            from = i + 1;
        }
    }
    test(part.substr(from));
    return accepted;
}

// asciiMakeRulePrerequisites with the callbacks called directly.
template <typename IsTarget, typename Word>
bool readAsciiMakeRules(QByteArrayView text, IsTarget &&isTarget, Word &&word, QStringList &answer)
{
    if (!isAscii(text))
        return false;
    const std::string_view all(text.data(), std::size_t(text.size()));
    QStringList found;
    // Room for a source and a few headers at once instead of growing the
    // list name by name.
    found.reserve(16);
    std::string joined;
    std::size_t start = 0;
    for (;;) {
        // Every piece between line ends is a line, the one after the last too.
        const std::size_t end = all.find('\n', start);
        const std::string_view physical = all.substr(start, end == std::string_view::npos ? all.size() - start
                                                                                            : end - start);
        const bool continued = !physical.empty() && physical.back() == '\\';
        if (continued) {
            joined.append(physical.substr(0, physical.size() - 1));
        } else {
            // A line that continues none is read where it stands.
            std::string_view line = physical;
            if (!joined.empty()) {
                joined.append(physical);
                line = joined;
            }
            const std::size_t colon = line.find(": ");
            const int times = colon == std::string_view::npos ? -1 : acceptedAsciiTargets(line.substr(0, colon), isTarget);
            // A line without targets answers only while nothing was found.
            if (times > 0 || (times < 0 && found.isEmpty())) {
                const qsizetype first = found.size();
                forEachAsciiPrerequisite(colon == std::string_view::npos ? line : line.substr(colon + 2),
                                         [&](std::string_view name) {
                                             found.append(word(QByteArrayView(name.data(), qsizetype(name.size()))));
                                         });
                // The rule's words once more for each further target it names.
                const qsizetype count = found.size() - first;
                for (int i = 1; i < times; ++i) {
                    for (qsizetype k = 0; k < count; ++k)
                        found.append(found.at(first + k));
                }
            }
            joined.clear();
        }
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    answer = std::move(found);
    return true;
}

} // namespace

bool isAscii(QByteArrayView text)
{
    // Eight bytes at a time: the files are read whole on every check.
    const char *data = text.data();
    const qsizetype size = text.size();
    qsizetype i = 0;
    for (; i + 8 <= size; i += 8) {
        quint64 word;
        std::memcpy(&word, data + i, sizeof word);
        if (word & 0x8080808080808080ull)
            return false;
    }
    for (; i < size; ++i) {
        if (static_cast<unsigned char>(data[i]) > 0x7F)
            return false;
    }
    return true;
}

void parseMakeRule(const QString &line, QStringList &targets, QStringList &prerequisites)
{
    const qsizetype colon = line.indexOf(QLatin1String(": "));
    if (colon < 0) {
        appendMakePrerequisites(line, prerequisites);
        return;
    }
    appendMakeTargets(line.left(colon), targets);
    appendMakePrerequisites(QStringView(line).sliced(colon + 2), prerequisites);
}

QStringList makeRulePrerequisites(const QString &text, const std::function<bool(const QString &)> &isTarget)
{
    QStringList answer;
    if (text.isEmpty())
        return answer;
    const QStringList lines = text.split(QLatin1Char('\n'));
    QString logical;
    for (const QString &line : lines) {
        if (line.endsWith(QLatin1Char('\\'))) {
            logical += QStringView(line).chopped(1);
            continue;
        }
        logical += line;
        QStringList targets;
        QStringList prerequisites;
        parseMakeRule(logical, targets, prerequisites);
        logical.clear();
        if (targets.isEmpty() && answer.isEmpty()) {
            answer = prerequisites;
            continue;
        }
        for (const QString &target : std::as_const(targets)) {
            if (isTarget(target))
                answer += prerequisites;
        }
    }
    return answer;
}

bool asciiMakeRulePrerequisites(QByteArrayView text, const std::function<bool(QByteArrayView)> &isTarget,
                                const std::function<QString(QByteArrayView)> &word, QStringList &answer)
{
    return readAsciiMakeRules(text, isTarget, word, answer);
}

// The dependency file of an object file: build_dependency_file_name,
// else the intermediate directory (the object file's own when none is
// set) and the object file's complete base name with ".d". A relative
// name is taken under the element's directory when `absolute` is set;
// `makeDirectory` creates the directory that will hold the file.
QString StandardProjectSystem::dependencyFilePath(ProjectElement *element, const QString &configuration,
                                                  const QString &objectFile, bool absolute, bool makeDirectory)
{
    QString name = resolvedValue(element, HotKey::BuildDependencyFileName, configuration);
    if (name.isEmpty()) {
        QString directory = resolvedValue(element, HotKey::BuildIntermediateDirectory, configuration);
        if (objectFile.isEmpty() || hasFileEnginePrefix(objectFile)) {
            const QFileInfo object(objectFile);
            if (directory.isEmpty())
                directory = object.path();
            name = directory + QLatin1Char('/') + object.completeBaseName() + QStringLiteral(".d");
        } else {
            // QFileInfo's path() and completeBaseName() of a plain name.
            const qsizetype slash = objectFile.lastIndexOf(QLatin1Char('/'));
            if (directory.isEmpty())
                directory = slash < 0 ? QStringLiteral(".") : objectFile.left(std::max<qsizetype>(slash, 1));
            const QStringView fileName = QStringView(objectFile).sliced(slash + 1);
            const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
            name = directory + QLatin1Char('/') + (dot < 0 ? fileName : fileName.first(dot)) + QLatin1String(".d");
        }
    }
    // Relative names belong to the element's directory. Without one there
    // is nothing to make them absolute against, and no directory is made
    // for them: the process's working directory means nothing to a project.
    const QString base = element && isRelativeFilePath(name) ? element->directory() : QString();
    const QString absoluteName = base.isEmpty() ? name : base + QLatin1Char('/') + name;
    if (makeDirectory && QDir::isAbsolutePath(absoluteName))
        makeParentDirectory(absoluteName);
    return absolute ? absoluteName : name;
}

// dependency files and up-to-date checks
void StandardProjectSystem::forgetElement(const ProjectElement *element)
{
    m_dependencyCache.forget(element);
    m_dependencyLogs.forget(element);
}

namespace {

// A project's name as a file name: what is not a letter, a digit, '.', '-'
// or '_' becomes '_'.
QString fileNameOf(const QString &name)
{
    QString text = name.isEmpty() ? QStringLiteral("project") : name;
    for (QChar &c : text) {
        if (!(c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('_')))
            c = QLatin1Char('_');
    }
    return text;
}

} // namespace

DependencyLog *StandardProjectSystem::dependencyLog(ProjectElement *project, const QString &configuration,
                                                    Builder *builder)
{
    if (!m_dependencyLogs.active() || !project)
        return nullptr;
    DependencyLog *log = m_dependencyLogs.find(project, configuration);
    if (!log) {
        // In the project's intermediate directory (else its own), under the
        // project's name: projects may share the directory. Without an
        // absolute directory there is no place for it.
        const QString base = project->directory();
        QString directory = resolvedValue(project, HotKey::BuildIntermediateDirectory, configuration);
        if (isRelativeFilePath(directory))
            directory = directory.isEmpty() ? base : base + QLatin1Char('/') + directory;
        // The step log lies beside it, under the same name.
        const QString stem = QDir::isAbsolutePath(directory) && !hasFileEnginePrefix(directory)
                                 ? QDir::cleanPath(directory + QLatin1Char('/') + fileNameOf(project->displayName()))
                                 : QString();
        log = &m_dependencyLogs.open(project, configuration, stem.isEmpty() ? stem : stem + QStringLiteral(".deplog"),
                                     stem.isEmpty() ? stem : stem + QStringLiteral(".steplog"));
    }
    if (log->path().isEmpty())
        return nullptr;
    if (builder) {
        const QString problem = log->takeProblem();
        if (!problem.isEmpty())
            builder->warning(problem);
    }
    return log;
}

// The logs learn each compiled object's prerequisites from its new
// dependency file, read as a check would read it.
void StandardProjectSystem::buildFinished(Builder *builder)
{
    const auto remake = [this](ProjectElement *element, const QString &configuration, const QString &objectFile,
                               const QString &objectPath, DependencyLog::Record &record) {
        const FileState object = uncachedFileState(objectPath);
        if (!object.exists)
            return false;
        record.objectNanoseconds = object.modifiedNanoseconds;
        // A damaged file makes no record: the next check reads it again.
        bool damaged = false;
        record.prerequisites = outputDependencies(element, configuration, objectFile, nullptr, &damaged);
        return !damaged;
    };
    std::vector<BuildDependencyLogs::Problem> problems;
    m_dependencyLogs.finish(remake, problems);
    if (!builder)
        return;
    // Each is told as a message of its project's job: it is counted in
    // that project's card, which has ended by now, as is the build's sum.
    for (const BuildDependencyLogs::Problem &problem : problems) {
        builder->setJob(problem.project, problem.configuration);
        builder->warning(problem.text);
    }
}

// For the compile step, before it writes the dependency file again:
// the cached prerequisites are dropped and read again on the next use.
void StandardProjectSystem::markDependenciesStale(ProjectElement *element, const QString &configuration)
{
    if (DependencyCacheEntry *entry = m_dependencyCache.entry(element, configuration)) {
        entry->stale = true;
        entry->prerequisites.clear();
    }
}

// What the element's dependency file lists for the target (the object
// file). A target named relative to the project directory and one named
// absolute are the same. Cached while the cache is on; a missing or
// damaged file answers nothing and is not cached. Damaged is a file that
// is there but not read (a pipe, a device, a folder, a link to one, a file
// too large or one that fails to read) or holds a zero byte, which no make
// rule has (a file cut off by a crash reads as zeros): what its object
// depends on is not known, which `damaged` tells and the builder warns of.
QStringList StandardProjectSystem::outputDependencies(ProjectElement *element, const QString &configuration,
                                                      const QString &target, Builder *builder, bool *damaged)
{
    if (damaged)
        *damaged = false;
    // Without an element there is no directory to find its file in.
    if (!element)
        return QStringList();
    DependencyCacheEntry *entry = m_dependencyCacheEnabled ? m_dependencyCache.entry(element, configuration) : nullptr;
    if (entry && !entry->stale)
        return entry->prerequisites;

    // Read with the fewest system calls: a build asks this of every source,
    // and a planned build has most files read ahead. A missing or
    // unreadable file is not cached: the next use tries again.
    QByteArray bytes;
    bool readable = false;
    const PlannedDependencyFiles::Entry *planned =
        m_plannedDependencyFiles.find(element, configuration, target, building(), buildMemoGeneration());
    if (!planned || !takePrefetchedFile(m_plannedDependencyFiles.prefetch(), planned->place, bytes, readable))
        readable = readCheckedFile(dependencyFilePath(element, configuration, target, true, false), bytes);
    QString damage;
    if (!readable) {
        // Asked again for why: a missing file is no damage.
        const QString path = dependencyFilePath(element, configuration, target, true, false);
        if (!readCheckedFile(path, bytes, &damage) && damage.isEmpty() && ::fileExists(path))
            damage = QStringLiteral("cannot be read");
    } else if (bytes.contains('\0')) {
        damage = QStringLiteral("a zero byte in it");
    }
    if (!damage.isEmpty() || !readable) {
        if (!damage.isEmpty() && damaged)
            *damaged = true;
        if (!damage.isEmpty() && builder)
            builder->warning(dependencyFilePath(element, configuration, target, true, false)
                             + QStringLiteral(": damaged dependency file (") + damage
                             + QStringLiteral("); what its object depends on is not known"));
        return QStringList();
    }
    if (bytes.contains('\r'))
        bytes.replace("\r\n", "\n");

    // Compilers write the target as they were given it: the object file's
    // name relative to the project, or absolute when the command named it
    // so. Both name the same file once resolved in the project directory.
    const QString directory = projectDirectory(element);
    std::optional<Path> wanted;
    const auto isTarget = [&](const QString &name) {
        if (!wanted)
            wanted = inRuleDirectory(directory, target);
        return Path(name) == Path(target) || inRuleDirectory(directory, name) == *wanted;
    };
    // Most files name the target as it was given or by its absolute path
    // without "." or ".." in it: those compare as text, any other name as
    // paths. The names here are ASCII, so comparing them as Latin-1 with
    // the texts answers what comparing the UTF-8 bytes would.
    const bool joinable = directory.startsWith(QLatin1Char('/')) && !directory.endsWith(QLatin1Char('/'));
    const auto isTargetBytes = [&](QByteArrayView name) {
        const QLatin1StringView text(name.data(), name.size());
        if (text == target)
            return true;
        if (joinable && name.size() == directory.size() + 1 + target.size() && name.at(directory.size()) == '/'
            && text.last(target.size()) == target && text.first(directory.size()) == directory
            && isPlainAbsolutePath(name))
            return true;
        return isTarget(QString::fromLatin1(name));
    };
    QStringList answer;
    qsizetype position = 0;
    // The source named first is most often the element's own path as the
    // build knows it: that text is handed on, not a copy.
    element->resolvePaths(configuration);
    const QString source = element->resolvedPath().toString();
    const auto shared = [this, &position, &source](QByteArrayView name) {
        if (position == 0 && QLatin1StringView(name.data(), name.size()) == source) {
            ++position;
            return source;
        }
        return m_dependencyNames.shared(name, position++);
    };
    if (!readAsciiMakeRules(bytes, isTargetBytes, shared, answer))
        answer = makeRulePrerequisites(QString::fromUtf8(bytes), isTarget);

    if (m_dependencyCacheEnabled) {
        if (!entry)
            entry = &m_dependencyCache.add(element, configuration);
        entry->prerequisites = answer;
        // The cache keeps the names, not the room reserved for them.
        entry->prerequisites.squeeze();
        entry->stale = false;
    }
    return answer;
}

// The forced-include files (c_include_files and the kind's own member).
void StandardProjectSystem::addForcedIncludeDependencies(ProjectElement *element, const QString &configuration,
                                                         OutputKind kind, QStringList &files)
{
    files += familyItems(HotKey::CIncludeFiles, QString(), element, configuration, kind, true, true);
}

// Every file a build of the element depends on: for a compiled file
// its recorded dependencies (with `absolute`, existing ones only, and
// not the source itself), forced includes and macro files; for an
// executable its object files, the outputs of the Library and Object
// file projects it depends on (`withDependentProjects`), its linker
// script (else section placement and memory map files) and additional
// link inputs; for a library its object files.
void StandardProjectSystem::dependencyFiles(ProjectElement *element, const QString &configuration, int absolute,
                                            int unityOff, int withDependentProjects, QStringList &files,
                                            Builder *builder)
{
    if (!element)
        return;
    const OutputKind kind = buildOutputKind(element, configuration);
    switch (kind) {
    case OutputKind::CompileC:
    case OutputKind::CompileCpp:
    case OutputKind::Assemble:
        compiledFileDependencies(element, configuration, kind, absolute != 0, files, builder);
        break;
    case OutputKind::LinkExecutable:
        linkInputDependencies(element, configuration, absolute != 0, unityOff != 0, withDependentProjects != 0, files);
        break;
    case OutputKind::ArchiveLibrary:
        collectObjectFiles(element->firstChildElement(), configuration, files, absolute != 0, unityOff != 0);
        break;
    default:
        break;
    }
}

void StandardProjectSystem::compiledFileDependencies(ProjectElement *element, const QString &configuration,
                                                     OutputKind kind, bool absolute, QStringList &files,
                                                     Builder *builder)
{
    const QString objectFile = outputFilePath(kind, element, configuration, false);
    element->resolvePaths(configuration);
    const QStringList recorded = outputDependencies(element, configuration, objectFile, builder);
    if (!absolute) {
        files += recorded;
    } else {
        ProjectElement *project = enclosingProject(element);
        const QString directory = project ? project->directory() : QString();
        const Path &source = element->resolvedPath();
        for (const QString &dependency : recorded) {
            const bool relative = QDir::isRelativePath(dependency);
            const Path path = relative ? Path(directory) / dependency : Path(dependency);
            // A vanished header of an old dependency file is no input any
            // more; an absolute name is kept, as it was recorded.
            if ((relative && !path.exists()) || path == source)
                continue;
            files.append(path.filePath());
        }
    }
    addForcedIncludeDependencies(element, configuration, kind, files);
    addMacroFileDependencies(element, configuration, kind, files);
}

void StandardProjectSystem::linkInputDependencies(ProjectElement *project, const QString &configuration, bool absolute,
                                             bool unityOff, bool withDependentProjects, QStringList &files)
{
    collectObjectFiles(project->firstChildElement(), configuration, files, absolute, unityOff);
    if (withDependentProjects) {
        const QList<ProjectElement *> projects = projectsToBuild(project, configuration);
        for (ProjectElement *dependent : projects) {
            const QString type = projectType(dependent, configuration);
            if (type == QLatin1String("Library"))
                files.append(outputFilePath(OutputKind::ArchiveLibrary, dependent, configuration, absolute));
            else if (type == QLatin1String("Object file"))
                collectObjectFiles(dependent->firstChildElement(), configuration, files, absolute, unityOff);
        }
    }
    QString path;
    if (locateLinkerScriptFile(project, configuration, path, nullptr)) {
        files.append(path);
    } else {
        const QString directory = projectDirectory(project);
        const auto appendFound = [&](const QString &found) {
            files.append(absolute ? found : relativeOrAbsolutePath(directory, found));
        };
        if (locateSectionPlacementFile(project, configuration, path, nullptr))
            appendFound(path);
        if (locateMemoryMapFile(project, configuration, path, nullptr))
            appendFound(path);
    }
    files += additionalLinkerInputs(project, configuration);
}
