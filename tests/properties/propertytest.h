#pragma once

// Shared by the property list tests: a corpus sample converted by the built
// wsconvert and loaded by the ARM project system (in a temporary copy; the
// corpus is never touched), environment settings in a temporary directory,
// property values of every kind, and a host that records the Project
// window's file commands.

#include "project/projectelement.h"
#include "project/projectpropertyvalue.h"
#include "project/projectsystem.h"
#include "project/propertyclass.h"
#include "project/propertyvalue.h"
#include "projectsystems/arm/armprojectsystem.h"
#include "properties/propertyeditorhost.h"
#include "properties/propertylistview.h"
#include "properties/propertylistviewitem.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/macros/macrotable.h"
#include "tests/buildroad/buildroad.h"
#include "tests/framework/optionstest.h"
#include "tests/testrequire.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QTreeWidgetItemIterator>

#include <memory>
#include <vector>

namespace propertytest {

// The corpus sample: one uVision project with one target.
inline const QString sampleName = QStringLiteral("stm32f1-uart-printf");
inline const QString sampleProject =
    QStringLiteral("Projects/STM32F103RB-Nucleo/Examples/UART/UART_Printf/MDK-ARM/Project.uvprojx");
inline const QString templatesFile = QStringLiteral(TESSARY_SOURCE_DIR "/tests/buildroad/data/project_templates.xml");

// The converted and loaded sample. Empty failure() when it loaded.
class CorpusSolution
{
public:
    CorpusSolution()
    {
        const QString corpus = testrequire::requireCorpus(QStringLiteral("uvision/") + sampleName);
        if (corpus.isEmpty()) {
            m_failure = QStringLiteral("no corpus");
            return;
        }
        const QString copy = m_directory.filePath(sampleName);
        if (!m_directory.isValid() || !buildroad::copyTree(corpus, copy)) {
            m_failure = QStringLiteral("cannot copy the sample");
            return;
        }
        const QString project = copy + QLatin1Char('/') + sampleProject;
        const buildroad::ToolRun conversion = buildroad::runTool(
            QStringLiteral(WSCONVERT_PATH),
            {QStringLiteral("uvision2kwp"), QStringLiteral("-templatesfile"), templatesFile,
             QStringLiteral("-executable-template"), QStringLiteral("BUILD_EXE"), project},
            copy);
        if (conversion.status != 0) {
            m_failure = QStringLiteral("wsconvert failed: ") + QString::fromUtf8(conversion.error);
            return;
        }
        m_macros.setGlobalMacro(QStringLiteral("StudioDir"), m_directory.path());
        m_system = std::make_unique<ARMProjectSystem>(&m_macros, templatesFile, QStringList(), 0);
        QString solutionFile = project;
        solutionFile.replace(QStringLiteral(".uvprojx"), QStringLiteral(".kwp"));
        m_failure = buildroad::loadSolution(*m_system, solutionFile);
        if (m_failure.isEmpty() && buildroad::projectsOf(*m_system).isEmpty())
            m_failure = QStringLiteral("the converted solution has no project");
    }

    QString failure() const { return m_failure; }
    ProjectSystem *system() const { return m_system.get(); }
    ProjectElement *solution() const { return m_system->solution(); }
    ProjectElement *project() const { return buildroad::projectsOf(*m_system).first(); }
    // The project's first folder or file.
    ProjectElement *folderOrFile() const
    {
        for (ProjectElement *child = project()->firstChildElement(); child; child = child->nextSiblingElement()) {
            if (child->isKind(ProjectElement::Folder) || child->isKind(ProjectElement::File))
                return child;
        }
        return nullptr;
    }
    // A public configuration of the solution (the converted solution keeps
    // its configurations in the project), made when it has none.
    QString publicConfiguration()
    {
        const QStringList names = m_system->configurationNames(solution(), ProjectSystem::PublicConfigurations);
        if (!names.contains(QStringLiteral("Common")))
            return names.first();
        m_system->createConfiguration(solution(), QStringLiteral("Public Test"), ProjectSystem::PublicConfiguration);
        return QStringLiteral("Public Test");
    }
    // A private configuration of the solution, made when it has none.
    QString privateConfiguration()
    {
        const QStringList names = m_system->configurationNames(solution(), ProjectSystem::PrivateConfigurations);
        if (!names.contains(QStringLiteral("Common")))
            return names.first();
        m_system->createConfiguration(solution(), QStringLiteral("Private Test"),
                                      ProjectSystem::PrivateConfiguration);
        return QStringLiteral("Private Test");
    }
    const PropertyClass *property(const QString &name) const { return m_system->findPropertyClass(name); }
    // A new value of the property for the element in the configuration,
    // owned by the caller.
    std::unique_ptr<ProjectPropertyValue> value(ProjectElement *element, const QString &name,
                                                const QString &configuration) const
    {
        auto value = std::make_unique<ProjectPropertyValue>(m_system.get(), property(name), configuration, element);
        // The test keeps it, whatever list shows it.
        value->setListOwned(false);
        return value;
    }

private:
    QTemporaryDir m_directory;
    MacroTable m_macros;
    std::unique_ptr<ARMProjectSystem> m_system;
    QString m_failure;
};

// Environment settings of a temporary directory, and settings made by a
// test (definitions and values kept together).
class Settings
{
public:
    Settings() : m_environment(std::make_unique<optionstest::TemporaryEnvironmentSettings>()) {}

    bool isValid() const { return m_environment->isValid(); }
    EnvironmentSettings *environment() const { return m_environment->settings(); }

    EnvironmentPropertyValue *add(std::unique_ptr<PropertyClass> definition, const QString &text = QString())
    {
        m_values.push_back(std::make_unique<EnvironmentPropertyValue>(definition.get(), 1));
        m_definitions.push_back(std::move(definition));
        if (!text.isNull())
            m_values.back()->setPropertyValue(text);
        return m_values.back().get();
    }
    // A String setting with texts taken from its short title.
    EnvironmentPropertyValue *addString(const QString &key, const QString &page, const QString &group,
                                        const QString &title, const QString &text = QString())
    {
        return add(std::make_unique<PropertyClass>(key, PropertyClass::String, page, group, title,
                                                   title + QStringLiteral(" help"), QString(), 0),
                   text);
    }

private:
    std::unique_ptr<optionstest::TemporaryEnvironmentSettings> m_environment;
    std::vector<std::unique_ptr<PropertyClass>> m_definitions;
    std::vector<std::unique_ptr<EnvironmentPropertyValue>> m_values;
};

// Records the Project window's file commands and answers editor dialogs
// with a fixed text.
class RecordingHost : public PropertyEditorHost
{
public:
    RecordingHost() { setPropertyEditorHost(this); }
    ~RecordingHost() override { setPropertyEditorHost(nullptr); }

    bool hasPropertyEditor(const PropertyClass *) const override { return dialogsForAll; }
    void editPropertyValue(PropertyValue *, QString *text, bool *accepted) override
    {
        calls.append(QStringLiteral("edit"));
        *text = dialogText;
        *accepted = !dialogText.isNull();
    }
    void openFileForProperty(ProjectElement *, const PropertyClass *property, const QString &configuration) override
    {
        calls.append(QStringLiteral("open ") + property->name() + u' ' + configuration);
    }
    void importFileForProperty(ProjectElement *, const PropertyClass *property,
                               const QString &configuration) override
    {
        calls.append(QStringLiteral("import ") + property->name() + u' ' + configuration);
    }

    bool dialogsForAll = false;
    QString dialogText;
    QStringList calls;
};

// "group/short title" for every property row, in list order; a group row
// alone gives its name.
inline QStringList rowLines(const QTreeWidget *list)
{
    QStringList lines;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *group = list->topLevelItem(i);
        if (group->childCount() == 0)
            lines.append(group->text(0));
        for (int j = 0; j < group->childCount(); ++j)
            lines.append(group->text(0) + u'/' + group->child(j)->text(0));
    }
    return lines;
}

// The group rows' names in list order.
inline QStringList groupNames(const QTreeWidget *list)
{
    QStringList names;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        names.append(list->topLevelItem(i)->text(0));
    return names;
}

// The property row with that short title, or null.
inline PropertyListViewItem *rowTitled(const QTreeWidget *list, const QString &title)
{
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(list)); *it; ++it) {
        auto *row = dynamic_cast<PropertyListViewItem *>(*it);
        if (row && row->text(0) == title)
            return row;
    }
    return nullptr;
}

} // namespace propertytest
