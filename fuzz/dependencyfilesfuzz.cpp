#include "fuzz/dependencyfilesfuzz.h"
#include "fuzz/standardproject.h"

#include "projectsystems/standard/dependencyfiles.h"
#include "projectsystems/standard/dependencylog.h"
#include "projectsystems/standard/modulescananswer.h"
#include "projectsystems/standard/steplog.h"
#include "support/hexception.h"

#include <QFile>

#include <cstdlib>
#include <iterator>

namespace {

const QString common = QStringLiteral("Common");

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// One C file of a project in a directory of its own, with the dependency
// cache on, made once for the whole run.
struct DependencyProject : FuzzStandardProject
{
    ProjectElement *file = nullptr;
    const QString objectFile = QStringLiteral("obj/main.o");
    QString dependencyFile;

    DependencyProject() : FuzzStandardProject(true)
    {
        settings->setAttribute(QStringLiteral("build_intermediate_directory"), QString());
        auto source = system.createElement(QStringLiteral("file"));
        source->setFileName(QStringLiteral("main.c"));
        file = project->appendChild(std::move(source));
        dependencyFile = system.dependencyFilePath(file, QStringLiteral("Common"), objectFile, true, true);
    }
};

void checkWords(const QStringList &words)
{
    for (const QString &word : words)
        check(!word.isEmpty());
}

void readDependencyFile(const QByteArray &bytes)
{
    static DependencyProject project;
    StandardProjectSystem &system = project.system;

    QFile file(project.dependencyFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return;
    file.close();
    system.markDependenciesStale(project.file, common);
    const QStringList read = system.outputDependencies(project.file, common, project.objectFile, nullptr);
    checkWords(read);
    check(system.outputDependencies(project.file, common, project.objectFile, nullptr) == read);
    // The same object file named absolute reads the same file and targets.
    system.markDependenciesStale(project.file, common);
    const QString absolute = project.directory.filePath(project.objectFile);
    check(system.outputDependencies(project.file, common, absolute, nullptr) == read);

    // The reader of ASCII bytes answers what the reader of text answers,
    // with a test of targets that takes some words and leaves others.
    QByteArray joined = bytes;
    joined.replace("\r\n", "\n");
    const auto someTargets = [](const QString &name) { return name.size() % 2 == 0; };
    QStringList ascii;
    if (asciiMakeRulePrerequisites(
            joined, [&](QByteArrayView name) { return someTargets(QString::fromLatin1(name)); },
            [](QByteArrayView name) { return QString::fromLatin1(name); }, ascii))
        check(ascii == makeRulePrerequisites(QString::fromUtf8(joined), someTargets));

    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        QStringList targets;
        QStringList prerequisites;
        parseMakeRule(line, targets, prerequisites);
        checkWords(prerequisites);
    }
}

// The answer of a module dependency scanner, decoded as UTF-8 the way the
// scan decodes the scanner's output: text that is not JSON must be refused
// with an HException, anything else read into rules that hold no empty names
// or sources.
void readModuleScanText(const QByteArray &bytes)
{
    ModuleScanAnswer answer;
    try {
        answer = readModuleScanAnswer(QString::fromUtf8(bytes));
    } catch (const HException &) {
        return;
    }
    check(answer.hasRules || answer.rules.empty());
    for (const ModuleScanRule &rule : answer.rules) {
        check(rule.hasRequirements || rule.requiredSources.isEmpty());
        for (const QString &source : rule.requiredSources)
            check(!source.isEmpty());
    }
}

// A dependency log's bytes: refused with a reason, or read into records that
// write out as bytes which read back into the same records.
void readDependencyLog(const QByteArray &bytes)
{
    DependencyLog log(QStringLiteral("/fuzz/P.deplog"));
    QString problem;
    if (!log.parse(bytes, problem)) {
        check(!problem.isEmpty());
        return;
    }
    const QByteArray written = log.serialized({});
    DependencyLog again(QStringLiteral("/fuzz/P.deplog"));
    check(again.parse(written, problem));
    check(again.serialized({}) == written);
}

// A step log's bytes: refused with a reason, or read into records that
// write out as the same bytes, each found again by its path.
void readStepLog(const QByteArray &bytes)
{
    StepLog log(QStringLiteral("/fuzz/P.steplog"));
    QString problem;
    if (!log.parse(bytes, problem)) {
        check(!problem.isEmpty());
        return;
    }
    const QByteArray written = log.serialized();
    check(written == bytes);
    StepLog again(QStringLiteral("/fuzz/P.steplog"));
    check(again.parse(written, problem));
    check(again.serialized() == written);
}

using Reader = void (*)(const QByteArray &input);

// Add readers at the end only: corpus entries choose theirs by number.
const Reader readers[] = {readDependencyFile, readModuleScanText, readDependencyLog, readStepLog};

} // namespace

int fuzzDependencyFiles(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const Reader reader = readers[data[0] % std::size(readers)];
    reader(QByteArray(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1)));
    return 0;
}
