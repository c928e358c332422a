#include "converter/templatecheck.h"

#include "converter/converteroptions.h"
#include "project/projecttemplate.h"
#include "settings/macros/macrotable.h"

#include <QHash>

#include <utility>

namespace {

// The option that put each entry (macros expanded) into the path list; a
// value that puts none there names no file.
QHash<QString, QString> entryOptions(const ConverterOptions &options, MacroTable &macros, QStringList &warnings)
{
    QHash<QString, QString> given;
    for (const ConverterOptions::TemplatesFileOption &option : options.templatesFileOptions) {
        const QStringList entries = macros.expandMacros(option.value).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        if (entries.isEmpty())
            warnings.append(QStringLiteral("%1 %2 names no file")
                                .arg(option.option, option.value.isEmpty() ? QStringLiteral("''") : option.value));
        for (const QString &entry : entries)
            given.insert(entry, option.option);
    }
    return given;
}

// An entry the user gave that names nothing, every file that did not read
// and what the preprocessor said about each: the user's by the option, the
// installation's as a template file.
void addSourceWarnings(const QList<ProjectTemplateSource> &sources, const QHash<QString, QString> &given,
                       QStringList &warnings)
{
    for (const ProjectTemplateSource &source : sources) {
        const QString option = given.value(source.entry);
        const QString named = option.isEmpty() ? QStringLiteral("template file") : option;
        if (source.files.isEmpty() && !option.isEmpty())
            warnings.append(QStringLiteral("%1 %2 %3")
                                .arg(option, source.entry,
                                     source.isPattern ? QStringLiteral("matches no file")
                                                      : QStringLiteral("names no file")));
        for (const ProjectTemplateSource::File &file : source.files)
            warnings += templateFileWarnings(file, named);
    }
}

// The names "-executable-template" and "-library-template" give, with the
// option.
QList<std::pair<QString, QString>> namedTemplates(const ConverterOptions &options)
{
    QList<std::pair<QString, QString>> names;
    for (const auto &[option, name] : {std::pair{QStringLiteral("-executable-template"), options.executableTemplate},
                                       std::pair{QStringLiteral("-library-template"), options.libraryTemplate}})
        if (!name.isEmpty())
            names.append({option, name});
    return names;
}

} // namespace

QStringList templateWarnings(const ConverterOptions &options, MacroTable &macros)
{
    QStringList warnings;
    if (options.expandTemplates) {
        // The expansion reads the files the options name; a template it
        // does not find there is its error.
        const QHash<QString, QString> given = entryOptions(options, macros, warnings);
        const ProjectTemplates templates(macros, options.projectTemplatesPath);
        addSourceWarnings(templates.sources(), given, warnings);
        return warnings;
    }
    // Unexpanded, the solution names its templates, and the IDE expands them
    // when it opens it, from the installation's files alone: the names are
    // checked against those, whatever the template options say.
    const QList<std::pair<QString, QString>> names = namedTemplates(options);
    if (names.isEmpty())
        return warnings;
    const ProjectTemplates installed(macros, ConverterOptions::defaultProjectTemplatesPath());
    addSourceWarnings(installed.sources(), {}, warnings);
    for (const auto &[option, name] : names) {
        if (installed.findProject(name, 0))
            continue;
        QString text = QStringLiteral("%1 %2 names no project template the IDE will find (searched %3)")
                           .arg(option, name, templateSearchSummary(installed.sources()));
        if (!options.templatesFileOptions.isEmpty()) {
            const ProjectTemplates own(macros, options.projectTemplatesPath);
            if (own.findProject(name, 0))
                text += QStringLiteral("; %1 has it, which only -expand-templates reads")
                            .arg(own.projectTemplateFile(name));
        }
        warnings.append(text);
    }
    return warnings;
}

QString templateSearchSummary(const QList<ProjectTemplateSource> &sources)
{
    QStringList searched;
    QStringList missing;
    QStringList unreadable;
    for (const ProjectTemplateSource &source : sources) {
        if (source.files.isEmpty() && !source.isPattern)
            missing.append(source.entry);
        for (const ProjectTemplateSource::File &file : source.files)
            (file.failure.isEmpty() ? searched : unreadable).append(file.path);
    }
    searched.append(QStringLiteral("the built-in templates"));
    QString text = searched.join(QStringLiteral(", "));
    if (!missing.isEmpty())
        text += QStringLiteral("; missing: ") + missing.join(QStringLiteral(", "));
    if (!unreadable.isEmpty())
        text += QStringLiteral("; unreadable: ") + unreadable.join(QStringLiteral(", "));
    return text;
}
