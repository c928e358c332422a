// The arguments with which tools that parse a file must start, and the
// system's front of static analysis (sourceanalysis.h).

#include "projectsystems/standard/standardprojectsystem.h"

// The language of the file ("-x" and the like), the compile's own
// arguments (preprocessorArguments, which tool chains answer), then
// code_completion_options: what tools that parse the file start with.
QStringList StandardProjectSystem::compilerArguments(ProjectElement *element, const QString &configuration)
{
    QStringList arguments;
    if (!element)
        return arguments;
    const QString type = fileType(element, configuration);
    if (type == QLatin1String("C")) {
        arguments << QStringLiteral("-x") << QStringLiteral("c");
    } else if (type == QLatin1String("C++")) {
        arguments << QStringLiteral("-x") << QStringLiteral("c++");
    } else if (type == QLatin1String("Assembly")) {
        arguments << QStringLiteral("-x") << QStringLiteral("c") << QStringLiteral("-E");
    } else if (type == QLatin1String("Header")) {
        ProjectElement *project = enclosingProject(element);
        arguments << (project && isCppProject(project, configuration) ? QStringLiteral("-xc++-header")
                                                                      : QStringLiteral("-xc-header"));
    }
    arguments += preprocessorArguments(element, configuration);
    arguments += resolvedValue(element, QStringLiteral("code_completion_options"), configuration)
                     .split(QLatin1Char(';'), Qt::SkipEmptyParts);
    return arguments;
}

bool StandardProjectSystem::canAnalyze(ProjectElement *element, const QString &configuration)
{
    return m_analysis.canAnalyze(element, configuration);
}

void StandardProjectSystem::analyze(ProjectElement *element, const QString &configuration, Builder *builder)
{
    m_analysis.analyze(element, configuration, builder);
}
