#pragma once

// A Project window tree for the GUI tests: environment settings in a
// temporary folder, an in-memory solution, a ProjectListView, and a tree
// host that records what the rows ask of it and keeps real refresh queues.

#include "projectexplorer/core/refreshqueues.h"
#include "projectexplorer/tree/projectitem.h"
#include "projectexplorer/tree/projectlistview.h"
#include "projectexplorer/tree/projecttreehost.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "tests/console/environmentfixture.h"
#include "tests/project/solutiontreefixture.h"

#include <QDomDocument>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace projecttreetest {

class RecordingTreeHost : public ProjectTreeHost, public RefreshQueueHost
{
public:
    RefreshQueues queues{this};
    QStringList opened;
    QString configuration = QStringLiteral("Debug");
    bool propertiesWindow = false;

    RecordingTreeHost() { setProjectTreeHost(this); }

    void scheduleUrgentRefresh(ProjectItem *item) override { queues.scheduleUrgent(item); }
    void unscheduleRefresh(ProjectItem *item) override { queues.unschedule(item); }
    QString buildConfiguration() const override { return configuration; }
    void openSolution(const QString &path) override { opened.append(path); }
    bool hasPropertiesWindow() const override { return propertiesWindow; }

    int refreshFlags(void *item) const override { return static_cast<ProjectItem *>(item)->refreshFlags(); }
    void processRefreshItem(void *) override {}
    void startRefreshTimer() override {}
};

// The process's environment settings in a temporary folder (the console
// tests' fixture), with setters for the Project window's settings.
class EnvironmentFixture : public consoletest::EnvironmentFixture
{
public:
    // "Environment/Project Explorer/<name>", or a full key.
    EnvironmentPropertyValue *setting(const QString &name) const
    {
        const QString key = name.startsWith(QLatin1String("Environment/"))
                                ? name
                                : QStringLiteral("Environment/Project Explorer/") + name;
        return settings() ? settings()->setting(key) : nullptr;
    }
    void setFlag(const QString &name, bool on)
    {
        if (EnvironmentPropertyValue *value = setting(name))
            value->setValue(on);
    }
    // Also for enumerations, stored as their choice index.
    void setNumber(const QString &name, int n)
    {
        if (EnvironmentPropertyValue *value = setting(name))
            value->setPropertyValue(QString::number(n));
    }
    void setList(const QString &name, const QStringList &list)
    {
        if (EnvironmentPropertyValue *value = setting(name))
            value->setStringList(list);
    }
};

// Element rows for the element and its children, depth first (tests build
// small trees; the window's own builder is the real one).
inline ProjectItem *addRows(ProjectListView *view, QTreeWidgetItem *parent, ProjectElement *element)
{
    if (element->isKind(ProjectElement::Configuration))
        return nullptr;
    ProjectItem *row = parent ? new ProjectItem(parent, lastChildItem(parent), element)
                              : new ProjectItem(view, lastTopLevelItem(view), element);
    for (ProjectElement *child = element->firstChildElement(); child; child = child->nextSiblingElement())
        addRows(view, row, child);
    return row;
}

// A project made from a real uVision project of the shared corpus: its
// first target, each group a folder holding a sub-folder per source
// directory, and the files in them. Null when the file cannot be read.
inline ProjectElement *addCorpusProject(SolutionTree &tree, const QString &uvprojx)
{
    QFile file(uvprojx);
    QDomDocument document;
    if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file))
        return nullptr;
    const QDomElement target = document.elementsByTagName(QStringLiteral("Target")).item(0).toElement();
    ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"),
                                       target.firstChildElement(QStringLiteral("TargetName")).text());
    const QDomNodeList groups = target.elementsByTagName(QStringLiteral("Group"));
    for (int g = 0; g < groups.size(); ++g) {
        const QDomElement group = groups.item(g).toElement();
        ProjectElement *folder =
            tree.add(project, QStringLiteral("folder"), group.firstChildElement(QStringLiteral("GroupName")).text());
        QMap<QString, ProjectElement *> directories;
        const QDomNodeList files = group.elementsByTagName(QStringLiteral("File"));
        for (int f = 0; f < files.size(); ++f) {
            const QString path = files.item(f).firstChildElement(QStringLiteral("FilePath")).text();
            const QString directory = path.section(QLatin1Char('/'), -2, -2);
            ProjectElement *&subFolder = directories[directory];
            if (!subFolder)
                subFolder = tree.add(folder, QStringLiteral("folder"), directory.isEmpty() ? QStringLiteral("Top") : directory);
            ProjectElement *element = tree.add(subFolder, QStringLiteral("file"));
            element->setFileName(path);
        }
    }
    return project;
}

} // namespace projecttreetest
