// An importer plug-in for the tests of the import commands. It writes what
// it was given to "<input>.kind" beside the input and builds a solution of
// one executable project through the IDE's helper:
//   - "*.fail" inputs report an error and write nothing;
//   - the kind "Ninja" makes no importer at all.
// The solution's "c_preprocessor_definitions" is "DEMO=1" in Common; the
// project is handed the same value, which it inherits already, and an
// unknown property name is read once.

#include "mainwindow/product/importprojecthelperfunctions.h"

#include <QFile>
#include <QFileInfo>

namespace {

class TestImporter : public ProjectImporter
{
public:
    TestImporter(ImportProjectHelperFunctions *helper, const QString &kind) : m_helper(helper), m_kind(kind) {}

    QString import(const QString &fileName, QString &errorText) override
    {
        const QFileInfo input(fileName);
        QFile record(fileName + QStringLiteral(".kind"));
        if (record.open(QIODevice::WriteOnly))
            record.write(m_kind.toUtf8());
        if (input.suffix() == QLatin1String("fail")) {
            errorText = QStringLiteral("cannot convert ") + input.fileName();
            return QString();
        }
        const QString directory = input.absolutePath();
        ProjectElement *solution = m_helper->newSolution(input.completeBaseName(), directory, 0);
        ProjectElement *project = m_helper->newProject(solution, QStringLiteral("Imported"), directory,
                                                       QStringLiteral("Executable"));
        m_helper->addFile(m_helper->addFolder(project, QStringLiteral("Source Files")),
                          directory + QStringLiteral("/main.c"));
        const QString common = m_helper->commonConfigurationName();
        m_helper->setProperty(solution, QStringLiteral("c_preprocessor_definitions"), common,
                              QStringLiteral("DEMO=1"));
        m_helper->setProperty(project, QStringLiteral("c_preprocessor_definitions"), common,
                              QStringLiteral("DEMO=1"));
        m_helper->settingFor(project, QStringLiteral("no_such_property"), common);
        if (!m_helper->saveSolution(solution)) {
            errorText = QStringLiteral("cannot save the solution");
            return QString();
        }
        return m_helper->elementPath(solution);
    }

private:
    ImportProjectHelperFunctions *m_helper;
    QString m_kind;
};

} // namespace

extern "C" __attribute__((visibility("default"))) ProjectImporter *mkImporter(ImportProjectHelperFunctions *helper,
                                                                             const QString &kind)
{
    if (kind == QLatin1String("Ninja"))
        return nullptr;
    return new TestImporter(helper, kind);
}

extern "C" __attribute__((visibility("default"))) void delImporter(ProjectImporter *importer)
{
    delete importer;
}
