// The memory summary after a build: one row of the build log showing how
// much of each memory region the program occupies.

#include "mainwindow/studiowindow/studiobuildcommands.h"

#include "build/buildloginterface.h"
#include "mainwindow/studiowindow/memorysummarylistviewitem.h"
#include "mainwindow/studiowindow/buildcommandshost.h"
#include "objectfile/objectfileinterface.h"
#include "project/memoryregion.h"
#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "widgets/itemviews/studiolistview.h"
#include "widgets/itemviews/studiolistviewitem.h"

#include <vector>

Path StudioBuildCommands::outputFile(ProjectElement *project, const QString &configuration) const
{
    ProjectSystem *system = m_host->projectSystem();
    if (!project || !system || !system->isExecutable(project, configuration))
        return Path();
    return Path(system->outputFilePath(project, configuration, 1));
}

void StudioBuildCommands::showMemorySummary(ProjectElement *project, const QString &configuration)
{
    ProjectSystem *system = m_host->projectSystem();
    const Path path = outputFile(project, configuration);
    if (!system || path.isEmpty())
        return;
    ObjectFileInterface *objectFile = m_host->openObjectFile(path, true);
    if (!objectFile)
        return;
    std::vector<const SectionInformation *> found;
    objectFile->getSections(found);
    QList<MemorySection> sections;
    for (const SectionInformation *section : found) {
        // A size the object file cannot hold as a positive 32-bit number
        // is no section worth measuring.
        if (section && section->getSize() > 0)
            sections.append({section->getName(), section->getAddress(), std::uint64_t(section->getSize())});
    }
    const QList<MemoryRegion> regions = memoryRegions(*system, project, configuration);
    StudioListView *view = buildLog()->listView();
    if (view && !regions.isEmpty() && !sections.isEmpty()) {
        auto *item = new MemorySummaryListViewItem(view, lastTopLevelItem(view));
        for (const MemoryRegion &region : regions) {
            MemorySummaryListViewItem::Region record;
            if (MemorySummaryListViewItem::makeRegion(region, sections, record))
                item->appendRegion(std::move(record));
        }
        view->scrollToItem(item);
        // The log drops its selected entry as the current row leaves it;
        // it does so before the summary row (no entry of its own) becomes
        // current, so that the row stays current.
        view->clearSelection();
        view->setCurrentItem(nullptr);
        view->setCurrentItem(item);
        item->setSelected(true);
    }
    m_host->closeObjectFile(objectFile);
}
