#pragma once

// A solution with one project whose group file and library sets are copies
// of a folder of tests/project/data (groups/ unless told) in a temporary
// directory.

#include "project/propertyvaluegroup.h"
#include "tests/project/solutiontreefixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

inline bool copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + source.mid(from.size());
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(source, target))
            return false;
    }
    return true;
}

struct GroupFixture
{
    QTemporaryDir directory;
    bool copied;
    SolutionTree tree{directory.filePath(QStringLiteral("s.kwp"))};
    std::unique_ptr<PropertyClass> opt = testDefinition(QStringLiteral("opt"), PropertyClass::String);
    ProjectElement *project = nullptr;
    const QString groupFile;

    // `data`: the folder under tests/project/data copied (or the folder of an
    // absolute path, for tests of other folders); `groupFileName`: the
    // project's group file inside it.
    explicit GroupFixture(const QString &data = QStringLiteral("groups"),
                          const QString &groupFileName = QStringLiteral("project/groups.xml"))
        : copied(copyTree(QDir::isAbsolutePath(data) ? data : QStringLiteral(TESSARY_TEST_DATA "/") + data,
                          directory.path()))
        , groupFile(directory.filePath(groupFileName))
    {
        tree.macros.setSystemMacro(QStringLiteral("StudioDir"), directory.filePath(QStringLiteral("studio")));
        tree.macros.setSystemMacro(QStringLiteral("PackagesDir"), directory.filePath(QStringLiteral("packages")));
        tree.system.addPropertyClass(opt.get());
        project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("P"));
        tree.set(project, QStringLiteral("Common"), QStringLiteral("project_directory"),
                 directory.filePath(QStringLiteral("p")));
        tree.set(project, QStringLiteral("Common"), QStringLiteral("property_groups_file_path"), groupFile);
        tree.configuration(tree.solution, QStringLiteral("Debug"));
        tree.configuration(tree.solution, QStringLiteral("Release"));
        tree.inherit(QStringLiteral("Sub"), QStringLiteral("Debug"));
        tree.system.refreshSolution();
    }

    PropertyValueGroupRegistry &registry() { return tree.system.propertyValueGroups(); }
    PropertyValueGroupFile *file() { return tree.system.propertyValueGroupFile(project, QStringLiteral("Common")); }
};
