// C++ modules and the precompiled header: what makes the compile steps of
// a project depend on each other, and the files each compile reads besides
// its source.

#include "projectsystems/gcc/gccprojectsystem.h"

#include "project/projectelement.h"

#include <utility>
#include <vector>

// Returns whether the compile steps depend on each other. The precompiled header is tested first,
// so with both options on no module scan is run from here. Otherwise the overload called below is
// given the maps of names and imports that the other methods read.
bool GCCProjectSystem::scanModuleDependencies(ProjectElement *project, const QString &configuration, int,
                                              Builder *builder)
{
    // The precompiled header orders the steps by itself: no scan is needed.
    if (optionValue(project, GccOption::EnablePrecompiledHeader, configuration) == QLatin1String("Yes"))
        return true;
    if (optionValue(project, GccOption::EnableModules, configuration) != QLatin1String("Yes"))
        return false;
    scanModuleDependencies(project, configuration, builder, m_moduleNames, m_moduleDependencies);
    return true;
}

QString GCCProjectSystem::elementDisplayName(ProjectElement *element)
{
    const auto name = m_moduleNames.constFind(element);
    return name != m_moduleNames.cend() ? name.value() : elementName(element);
}

// Files wait for the precompiled header alone if there is one. The header is excluded from this,
// or it would wait for itself. An element without recorded imports gets an empty list.
QList<ProjectElement *> GCCProjectSystem::moduleDependencies(ProjectElement *element, const QString &configuration)
{
    QString headerName;
    ProjectElement *header = precompiledHeaderOf(element, configuration, headerName);
    if (header && header != element)
        return {header};
    return m_moduleDependencies.value(element);
}

QStringList GCCProjectSystem::outputDependencies(ProjectElement *element, const QString &configuration,
                                                 const QString &target, Builder *builder, bool *damaged)
{
    QStringList files = StandardProjectSystem::outputDependencies(element, configuration, target, builder, damaged);
    // Direct imports are enough here: a module is itself rebuilt when one of its own imports
    // changes.
    for (ProjectElement *imported : m_moduleDependencies.value(element))
        files.append(moduleOutputFileName(imported, configuration));
    return files;
}

void GCCProjectSystem::addForcedIncludeDependencies(ProjectElement *element, const QString &configuration,
                                                    OutputKind kind, QStringList &files)
{
    StandardProjectSystem::addForcedIncludeDependencies(element, configuration, kind, files);
    // Assembler sources do not read the precompiled header, so a change to it need not assemble
    // them again.
    if (kind == OutputKind::Assemble)
        return;
    QString headerName;
    ProjectElement *header = precompiledHeaderOf(element, configuration, headerName);
    if (header && header != element)
        files.append(headerName);
}

OutputKind GCCProjectSystem::headerOutputKind(ProjectElement *element, const QString &configuration)
{
    QString headerName;
    // Of all elements, just the header found by the search is compiled as one; for the others the
    // answer is None.
    if (precompiledHeaderOf(element, configuration, headerName) != element)
        return OutputKind::None;
    return isCppProject(element, configuration) ? OutputKind::CompileCpp : OutputKind::CompileC;
}

QString GCCProjectSystem::moduleOutputFileName(ProjectElement *element, const QString &configuration)
{
    // With an object file unit.o this gives unit.gcm beside it.
    return withObjectSuffixReplaced(outputFilePath(OutputKind::CompileCpp, element, configuration, true),
                                    QStringLiteral(".gcm"));
}

bool GCCProjectSystem::isModuleUnit(ProjectElement *element, const QString &configuration)
{
    const QString value = optionValue(element, GccOption::IsCppModule, configuration);
    // Detect depends on the names recorded by a scan, so the answer is false until one has found
    // the element to be a module.
    if (value == QLatin1String("Detect"))
        return m_moduleNames.contains(element);
    return value == QLatin1String("Yes");
}

// Depth first, in the order of each file's imports, with a stack of its own:
// an import chain may be as long as the project has files.
void GCCProjectSystem::collectModuleImports(ProjectElement *element, const QString &configuration,
                                            ModuleMapping &mapping)
{
    // m_visited is not cleared here and outlives the call: a caller that wants a complete mapping
    // has to start with it empty.
    if (m_visited.contains(element))
        return;
    m_visited.insert(element);
    std::vector<std::pair<QList<ProjectElement *>, qsizetype>> stack;
    stack.emplace_back(m_moduleDependencies.value(element), 0);
    while (!stack.empty()) {
        auto &[imports, next] = stack.back();
        if (next == imports.size()) {
            stack.pop_back();
            continue;
        }
        // The position is advanced before anything is pushed, because emplace_back may move the
        // stack's storage and leave imports and next dangling. If A imports B and C, and B imports
        // D, the order is B, D, C.
        ProjectElement *imported = imports.at(next++);
        const auto name = m_moduleNames.constFind(imported);
        if (name == m_moduleNames.cend())
            continue; // not a module unit: neither mapped nor walked
        // Mapped before the visited test, so that an import that was the starting element or was
        // walked earlier still gets its entry. The first file with a given name wins.
        if (!mapping.contains(name.value()))
            mapping.insert(name.value(), outputFilePath(OutputKind::CompileCpp, imported, configuration, false));
        if (m_visited.contains(imported))
            continue;
        m_visited.insert(imported);
        stack.emplace_back(m_moduleDependencies.value(imported), 0);
    }
}

// Returns the first file marked as precompiled header, the starting element included, or null if
// there is none or element is null.
ProjectElement *GCCProjectSystem::findPrecompiledHeader(ProjectElement *element, const QString &configuration)
{
    ProjectElement *current = element;
    while (current) {
        if (current->isKind(ProjectElement::File)
            && optionValue(current, GccOption::PrecompiledHeader, configuration) == QLatin1String("Yes"))
            return current;
        // Each element before its children, children in order, never
        // leaving the subtree of the element the search started at.
        if (ProjectElement *child = current->firstChildElement()) {
            current = child;
            continue;
        }
        // Climbs from a finished branch to the nearest ancestor with a next sibling. Arriving back
        // at the starting element ends the search, and its own siblings are not looked at.
        while (current != element && !current->nextSiblingElement())
            current = current->parentElement();
        current = current == element ? nullptr : current->nextSiblingElement();
    }
    return nullptr;
}
