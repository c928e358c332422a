/*
 * Parses the bytes directly to get the expected lists, then writes them to lines.txt and has the
 * project system read that file in both roles, requiring equal results. The project is built on
 * the first input and kept; only lines.txt changes between inputs.
 */
#include "fuzz/optionfilesfuzz.h"
#include "fuzz/standardproject.h"

#include "projectsystems/standard/optionfiles.h"

#include <QFile>

#include <cstdlib>

namespace {

const QString common = QStringLiteral("Common");

// One project whose options file and inputs file are the same file in a
// directory of its own, made once for the whole run.
struct OptionFilesProject : FuzzStandardProject
{
    // The base class is constructed before these members, so system and directory are ready for
    // their initializers.
    const PropertyClass *optionsFile = system.standardProperty(QStringLiteral("c_additional_options_from_file"));
    QString path = directory.filePath(QStringLiteral("lines.txt"));

    OptionFilesProject() : FuzzStandardProject(false)
    {
        // Named relative to the project directory.
        settings->setAttribute(QStringLiteral("c_additional_options_from_file"), QStringLiteral("lines.txt"));
        // Both attributes name one file, so a single write serves both readers.
        settings->setAttribute(QStringLiteral("inputs_file"), QStringLiteral("lines.txt"));
    }
};

void check(bool condition)
{
    if (!condition)
        std::abort();
}

qsizetype lineCount(const QByteArray &bytes)
{
    // A last line without a line end still counts: "a\nb" and "a\nb\n" both give 2, and empty
    // input gives 0.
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
    // A failed or short write says nothing about the readers, so the input is given up without a
    // verdict.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return 0;
    // Closing flushes the bytes; the project system opens the file by its path.
    file.close();
    QStringList read;
    check(files.system.readAdditionalOptionsFile(files.project, common, files.optionsFile, nullptr, read));
    check(read == options);
    QStringList linked;
    check(files.system.collectLinkInputs(files.project, common, nullptr, 0, linked));
    check(linked == inputs);
    return 0;
}
