#include "projectsystems/standard/buildmemos.h"

void OutputMemo::startFiles(quint64 generation, qsizetype files)
{
    if (m_filesGeneration == generation)
        return;
    m_fileKinds.clear();
    m_fileTypes.clear();
    // Every file of the build is asked about: room for them all at once.
    m_fileKinds.reserve(files);
    m_fileTypes.reserve(files);
    m_filesGeneration = generation;
}

void OutputMemo::startObjectPaths(bool building, quint64 generation, qsizetype files)
{
    if (building && m_objectPathsGeneration == generation)
        return;
    m_objectPaths.clear();
    m_objectPathsGeneration = generation;
    if (building)
        m_objectPaths.reserve(files);
}

const PlannedDependencyFiles::Entry *PlannedDependencyFiles::find(const ProjectElement *element,
                                                                  const QString &configuration,
                                                                  const QString &objectFile, bool building,
                                                                  quint64 generation) const
{
    if (!building || m_generation != generation)
        return nullptr;
    const auto found = m_entries.constFind(element);
    if (found == m_entries.cend() || found->configuration != configuration || found->objectFile != objectFile)
        return nullptr;
    return &*found;
}
