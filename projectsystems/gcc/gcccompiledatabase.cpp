// Compilation-database entries that carry the exact first command of each
// file's compile step, as the build would run it.

#include "projectsystems/gcc/gccprojectsystem.h"

#include "project/buildflag.h"
#include "project/builder.h"
#include "project/projectelement.h"
#include "support/json.h"

#include <QTextStream>

namespace {

// Steps recorded, not run: no directory is made for them.
constexpr int recordedStepFlags =
    BuildFlag::CreateBuildDirectories | BuildFlag::IgnoreMissingSource | BuildFlag::Quiet | BuildFlag::Rebuild;

void writeMember(QTextStream &stream, const char *name, const QString &value)
{
    QString text = QLatin1Char('"') + QLatin1String(name) + QStringLiteral("\":\"");
    JSON::appendEscapedString(text, value);
    text += QLatin1Char('"');
    stream << text;
}

} // namespace

class GCCProjectSystem::ProjectAnswerUse
{
public:
    explicit ProjectAnswerUse(GCCProjectSystem &system) : m_system(system) { ++m_system.m_projectAnswerUsers; }
    ~ProjectAnswerUse()
    {
        if (--m_system.m_projectAnswerUsers == 0)
            m_system.m_projectAnswers = ProjectAnswers();
    }
    ProjectAnswerUse(const ProjectAnswerUse &) = delete;
    ProjectAnswerUse &operator=(const ProjectAnswerUse &) = delete;

private:
    GCCProjectSystem &m_system;
};

QString GCCProjectSystem::clangdCompilationDatabaseChanges(ProjectElement *project, const QString &configuration)
{
    // Without the answers every file's command walked its whole project
    // again to find out whether it holds C++: quadratic in the project's
    // size, on the user-interface thread when an editor starts the server.
    const ProjectAnswerUse answers(*this);
    return StandardProjectSystem::clangdCompilationDatabaseChanges(project, configuration);
}

void GCCProjectSystem::writeCompileCommands(QTextStream &stream, ProjectElement *element,
                                            const QString &configuration, bool &first)
{
    if (!element)
        return;
    // What every file asks about its project stays the same for the whole
    // write: it is found out once per project.
    const ProjectAnswerUse answers(*this);
    for (ProjectElement *child = element->firstChildElement(); child; child = child->nextSiblingElement())
        writeCompileCommands(stream, child, configuration, first);
    const OutputKind kind = buildOutputKind(element, configuration);
    if (!isCompiledKind(kind))
        return;
    const QString output = outputFilePath(kind, element, configuration, true);
    const QString source = absolutePath(element, configuration);
    if (!first)
        stream << ',';
    first = false;
    stream << '{';
    writeMember(stream, "file", source);
    stream << ',';
    writeMember(stream, "directory", elementDirectory(element));
    stream << ',';
    ExportBuilder2 builder(&stream);
    GCCProjectSystem::toolBuildSteps(element, configuration, kind, output, output, QStringList{source}, &builder,
                                     recordedStepFlags, false, false);
    writeMember(stream, "output", output);
    stream << '}';
}

GCCProjectSystem::ProjectAnswers *GCCProjectSystem::rememberedProjectAnswers(const QString &configuration)
{
    if (m_projectAnswerUsers == 0 && !building())
        return nullptr;
    if (m_projectAnswersGeneration != buildMemoGeneration() || m_projectAnswers.configuration != configuration) {
        m_projectAnswers = ProjectAnswers();
        m_projectAnswers.configuration = configuration;
        m_projectAnswersGeneration = buildMemoGeneration();
    }
    return &m_projectAnswers;
}

bool GCCProjectSystem::isCppProject(ProjectElement *element, const QString &configuration)
{
    ProjectAnswers *remembered = rememberedProjectAnswers(configuration);
    if (!remembered || !element || !element->isKind(ProjectElement::Project))
        return StandardProjectSystem::isCppProject(element, configuration);
    auto &answers = remembered->cppProjects;
    const auto cached = answers.constFind(element);
    if (cached != answers.cend())
        return cached.value();
    const bool answer = StandardProjectSystem::isCppProject(element, configuration);
    answers.insert(element, answer);
    return answer;
}
