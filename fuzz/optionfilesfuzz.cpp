#include "fuzz/optionfilesfuzz.h"

#include "projectsystems/standard/optionfiles.h"
#include "projectsystems/standard/standardprojectsystem.h"

#include "project/projectelement.h"
#include "settings/macros/macrotable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace {

const QString common = QStringLiteral("Common");

// One project whose options file and inputs file are the same file in a
// directory of its own, made once for the whole run.
struct OptionFilesProject
{
    QTemporaryDir directory;
    MacroTable macros;
    StandardProjectSystem system{&macros, QString(), QStringList(), false, QString()};
    ProjectElement *project = nullptr;
    const PropertyClass *optionsFile = system.standardProperty(QStringLiteral("c_additional_options_from_file"));
    QString path = directory.filePath(QStringLiteral("lines.txt"));

    OptionFilesProject()
    {
        auto root = system.createElement(QStringLiteral("solution"));
        root->setDisplayName(QStringLiteral("S"));
        root->setResolvedPath(directory.filePath(QStringLiteral("s.kwp")));
        ProjectElement *solution = root.get();
        system.setSolution(std::move(root));
        auto created = system.createElement(QStringLiteral("project"));
        created->setDisplayName(QStringLiteral("P"));
        project = solution->appendChild(std::move(created));
        ProjectElement *configuration = system.createConfiguration(project, common, ProjectSystem::PublicConfiguration);
        configuration->setAttribute(QStringLiteral("project_directory"), directory.path());
        configuration->setAttribute(QStringLiteral("project_type"), QStringLiteral("Executable"));
        // Named relative to the project directory.
        configuration->setAttribute(QStringLiteral("c_additional_options_from_file"), QStringLiteral("lines.txt"));
        configuration->setAttribute(QStringLiteral("inputs_file"), QStringLiteral("lines.txt"));
    }
};

void check(bool condition)
{
    if (!condition)
        std::abort();
}

qsizetype lineCount(const QByteArray &bytes)
{
    return bytes.count('\n') + (bytes.isEmpty() || bytes.endsWith('\n') ? 0 : 1);
}

} // namespace

int fuzzOptionFiles(const std::uint8_t *data, std::size_t size)
{
    static OptionFilesProject files;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    const QStringList options = additionalOptionsFromText(bytes);
    for (const QString &option : options) {
        check(!option.isEmpty());
        check(!option.contains(QLatin1Char('\n')));
    }
    const QStringList inputs = inputsFromText(bytes);
    check(inputs.size() == lineCount(bytes));
    for (const QString &input : inputs)
        check(!input.contains(QLatin1Char('\n')));

    QFile file(files.path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return 0;
    file.close();
    QStringList read;
    check(files.system.readAdditionalOptionsFile(files.project, common, files.optionsFile, nullptr, read));
    check(read == options);
    QStringList linked;
    check(files.system.collectLinkInputs(files.project, common, nullptr, 0, linked));
    check(linked == inputs);
    return 0;
}
