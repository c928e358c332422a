// The Project window's one-property commands on the current element: its
// flag, its exclusion from the build, and the "use for" commands that make
// the current file one of its project's linker, memory-map, register,
// target-script or threads-script files.

#include "projectexplorer/window/projectwindow.h"

#include "projectexplorer/tree/projectitem.h"
#include "projectexplorer/tree/projectlistview.h"
#include "projectexplorer/window/projectexplorerhost.h"

#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "project/propertyclass.h"

namespace projectwindowflags {

const QString common = QStringLiteral("Common");
const QString clearText = QStringLiteral("Clear");

const PropertyClass *definition(ProjectElement *element, const char *key)
{
    ProjectSystem *system = element ? element->projectSystem() : nullptr;
    return system ? system->findPropertyClass(QLatin1String(key)) : nullptr;
}

} // namespace projectwindowflags

void ProjectWindow::setFlag(const QString &fill)
{
    using namespace projectwindowflags;
    ProjectItem *item = currentElementItem();
    ProjectElement *element = item ? item->element() : nullptr;
    ProjectSystem *system = element ? element->projectSystem() : nullptr;
    const PropertyClass *flag = definition(element, "file_flag");
    if (!system || !flag)
        return;
    // The palette strip reports "Clear" as a choice of its own.
    if (fill == clearText)
        system->revertPropertyValue(element, flag, common);
    else
        system->setPropertyValue(element, flag, common, fill);
    requestRefresh(item, RefreshProperties);
    projectExplorerHost()->checkPackageDependencies();
    refresh(false);
}

void ProjectWindow::excludeFromBuild(bool exclude)
{
    using namespace projectwindowflags;
    ProjectItem *item = currentElementItem();
    ProjectElement *element = item ? item->element() : nullptr;
    ProjectSystem *system = element ? element->projectSystem() : nullptr;
    const PropertyClass *excluded = definition(element, "build_exclude_from_build");
    if (!system || !excluded)
        return;
    system->setPropertyValue(element, excluded, buildConfiguration(),
                             exclude ? QStringLiteral("Yes") : QStringLiteral("No"));
    // Excluding leaves the project's outputs stale; including cleans the
    // element itself and then its project.
    ProjectElement *target = exclude ? enclosingElement(element, ProjectElement::Project) : element;
    if (target) {
        cleanBuildOutputs(target, exclude);
        requestRefresh(madeItemOf(target), RefreshOutputs);
    }
    refresh(false);
    if (element->isKind(ProjectElement::Folder))
        repaintSubtree(item);
}

void ProjectWindow::repaintSubtree(ProjectItem *item)
{
    if (!item)
        return;
    if (item->element())
        item->repaint();
    for (int i = 0; i < item->childCount(); ++i) {
        auto *child = dynamic_cast<ProjectItem *>(item->child(i));
        if (!child)
            break;
        repaintSubtree(child);
    }
}

namespace projectwindowflags {

// One value of a use-for command: the property and the value it gets (the
// current file's raw "file_name" unless `fixed` is given).
struct UseForValue {
    const char *key;
    const char *fixed;
};

// Sets the values on the project holding the current element, in order, in
// the build configuration; nothing when the project system lacks one of
// the properties or the element lies in no project.
void useFor(ProjectWindow &window, std::initializer_list<UseForValue> values)
{
    ProjectElement *element = window.currentElement();
    if (!enclosingElement(element, ProjectElement::Project))
        return;
    QList<const PropertyClass *> definitions;
    for (const UseForValue &value : values) {
        definitions.append(definition(element, value.key));
        if (!definitions.last())
            return;
    }
    const QString fileName = element->fileName();
    const QString configuration = window.buildConfiguration();
    for (qsizetype i = 0; i < definitions.size(); ++i) {
        const char *fixed = std::data(values)[i].fixed;
        window.setProjectPropertyValue(element, definitions.at(i), configuration,
                                       fixed ? QString::fromLatin1(fixed) : fileName);
    }
}

} // namespace projectwindowflags

void ProjectWindow::useForSectionPlacement()
{
    projectwindowflags::useFor(*this,
                              {{"link_use_linker_script_file", "No"}, {"linker_section_placement_file", nullptr}});
}

void ProjectWindow::useForMemoryMap()
{
    projectwindowflags::useFor(*this, {{"linker_memory_map_file", nullptr}});
}

void ProjectWindow::useForLinkerScript()
{
    projectwindowflags::useFor(*this, {{"link_use_linker_script_file", "Yes"}, {"link_linker_script_file", nullptr}});
}

void ProjectWindow::useForRegisterDefinitions()
{
    projectwindowflags::useFor(*this, {{"debug_register_definition_file", nullptr}});
}

// The product layer's project system defines the target script's property;
// without it nothing is set.
void ProjectWindow::useForTargetScript()
{
    projectwindowflags::useFor(*this, {{"target_script_file", nullptr}});
}

void ProjectWindow::useForThreadsScript()
{
    projectwindowflags::useFor(*this, {{"debug_threads_script", nullptr}});
}
