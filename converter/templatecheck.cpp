#include "converter/templatecheck.h"

#include "converter/converteroptions.h"
#include "project/projecttemplate.h"
#include "settings/macros/macrotable.h"

#include <QHash>

#include <utility>

namespace {

// The option that put each entry (macros expanded) into the path list.
QHash<QString, QString> entryOptions(const ConverterOptions &options, MacroTable &macros)
{
    QHash<QString, QString> given;
    for (const ConverterOptions::TemplatesFileOption &option : options.templatesFileOptions) {
        for (const QString &entry : macros.expandMacros(option.value).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            given.insert(entry, option.option);
    }
    return given;
}

// An entry the user gave that names nothing, and every file that did not
// read: the user's by the option, the installation's as a template file.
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
        for (const ProjectTemplateSource::File &file : source.files) {
            if (!file.failure.isEmpty())
                warnings.append(QStringLiteral("%1 %2 %3").arg(named, file.path, file.failure));
        }
    }
}

} // namespace

QStringList templateWarnings(const ConverterOptions &options, MacroTable &macros)
{
    // Without the expansion the names are checked here; with it, a name
    // not found is the expansion's error.
    QList<std::pair<QString, QString>> names;
    if (!options.expandTemplates) {
        for (const auto &[option, name] : {std::pair{QStringLiteral("-executable-template"), options.executableTemplate},
                                           std::pair{QStringLiteral("-library-template"), options.libraryTemplate}})
            if (!name.isEmpty())
                names.append({option, name});
    }
    if (options.templatesFileOptions.isEmpty() && names.isEmpty() && !options.expandTemplates)
        return {};
    const ProjectTemplates templates(macros, options.projectTemplatesPath);
    QStringList warnings;
    addSourceWarnings(templates.sources(), entryOptions(options, macros), warnings);
    for (const auto &[option, name] : names) {
        if (!templates.findProject(name, 0))
            warnings.append(QStringLiteral("%1 %2 names no project template (searched %3)")
                                .arg(option, name, templateSearchSummary(templates.sources())));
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
