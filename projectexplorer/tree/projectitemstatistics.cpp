// The size columns of a project row: the object file a file row measures,
// the lazy measuring (folders sum their rows), the snapshot the changes are
// shown against, and the texts, colours, widths and order of columns 1 and
// 2. The decisions are projectexplorer/core/itemstatistics.h.

#include "projectexplorer/tree/projectitem.h"

#include "objectfile/objectfileinterface.h"
#include "projectexplorer/tree/projectexplorersettings.h"
#include "widgets/itemviews/studiolistview.h"
#include "projectexplorer/window/projectexplorerhost.h"
#include "settings/environment/sizedisplaystyle.h"

#include <QFileInfo>
#include <QFontMetrics>

namespace {

StatisticsDisplay statisticsDisplay()
{
    using namespace ProjectExplorerSettings;
    StatisticsDisplay display;
    display.shown = flag("Statistics Display");
    display.readOnlyWithCode = flag("Statistics Read-Only Data Handling");
    // Stored as a Boolean: on means sizes with unit prefixes.
    display.format = flag("Statistics Format") ? 1 : number("Statistics Format");
    display.unitStyle = sizeDisplayStyle();
    return display;
}

// The main window's shared view when it keeps one, else the file itself.
ItemStatistics objectFileStatistics(const QString &path)
{
    ProjectExplorerHost *host = projectExplorerHost();
    if (ObjectFileInterface *file = host->objectFile(path)) {
        const ItemStatistics sizes = ItemStatistics::known(qint64(file->codeSize()), qint64(file->dataSize()),
                                                           qint64(file->constDataSize()));
        // The sizes are copied out before the release, since the object is not to be used after
        // it.
        host->releaseObjectFile(file);
        return sizes;
    }
    return measureObjectFile(path);
}

bool isSizeColumn(int column)
{
    return column == 1 || column == 2;
}

} // namespace

void ProjectItem::forgetFolderSums()
{
    // Clears the sum of each enclosing folder, because computeStatistics returns early for a
    // folder that already has one. For a file in folder B inside folder A, both are reset, and the
    // walk ends at the first row above that is not a folder.
    for (QTreeWidgetItem *above = parent(); above; above = above->parent()) {
        auto *folder = dynamic_cast<ProjectItem *>(above);
        if (!folder || !folder->isFolder())
            break;
        folder->m_currentStatistics.state = ItemStatistics::Unknown;
    }
}

void ProjectItem::setObjectFile(const QString &path)
{
    if (!path.isEmpty()) {
        const QDateTime time = QFileInfo(path).lastModified();
        // An unchanged path and time keep the measured sizes, so repeated calls cost no new
        // measuring and leave the folder sums alone.
        if (path == m_objectFilePath && time == m_objectFileTime)
            return;
        m_objectFilePath = path;
        m_objectFileTime = time;
        // Only the current sizes are dropped; the snapshot stays so that the rebuilt file can be
        // compared with it. Losing the object file, below, drops both.
        m_currentStatistics = ItemStatistics();
    } else if (!m_objectFilePath.isEmpty()) {
        m_objectFilePath.clear();
        m_objectFileTime = QDateTime();
        m_previousStatistics = ItemStatistics();
        m_currentStatistics = ItemStatistics();
    } else {
        return;
    }
    repaint();
    forgetFolderSums();
}

void ProjectItem::computeStatistics() const
{
    // Both known and unavailable sizes stop here, so painting and sorting do not open the object
    // file each time. Being const, the method stores its result in mutable members.
    if (m_currentStatistics.state != ItemStatistics::Unknown)
        return;
    if (!ProjectExplorerSettings::flag("Statistics Display")) {
        m_currentStatistics = ItemStatistics::known(0, 0, 0);
        m_previousStatistics = ItemStatistics();
        return;
    }
    if (isFolder()) {
        // The sum starts as known zeros, so an empty folder counts as measured. Rows with code
        // sizes 100 and 50 and a third that is unavailable give 150.
        ItemStatistics sums = ItemStatistics::known(0, 0, 0);
        for (int i = 0; i < childCount(); ++i) {
            const auto *row = dynamic_cast<const ProjectItem *>(child(i));
            if (!row || !(row->isFolder() || row->isFile()))
                continue;
            // Recursion settles nested folders first, so their sums are ready to be added here.
            row->computeStatistics();
            if (!row->m_currentStatistics.isKnown())
                continue;
            sums.code += row->m_currentStatistics.code;
            sums.data += row->m_currentStatistics.data;
            sums.readOnlyData += row->m_currentStatistics.readOnlyData;
        }
        m_currentStatistics = sums;
        // A recomputed folder sum has no earlier sizes to be compared with.
        m_previousStatistics.state = ItemStatistics::Unknown;
        return;
    }
    if (m_objectFilePath.isEmpty()) {
        m_currentStatistics = ItemStatistics();
        // Unavailable, unlike Unknown, is not tried again at the next call; setObjectFile with a
        // path makes the row measurable.
        m_currentStatistics.state = ItemStatistics::Unavailable;
        return;
    }
    m_currentStatistics = objectFileStatistics(m_objectFilePath);
}

void ProjectItem::setStatistics(qint64 code, qint64 data, qint64 readOnlyData)
{
    m_currentStatistics = ItemStatistics::known(code, data, readOnlyData);
    repaint();
}

void ProjectItem::snapshotStatistics()
{
    // Unknown or unavailable sizes leave the earlier snapshot in place. After a snapshot at code
    // size 100 and a rebuild to 120, the two members hold 100 and 120.
    if (m_currentStatistics.isKnown())
        m_previousStatistics = m_currentStatistics;
}

QVariant ProjectItem::data(int column, int role) const
{
    if (role == Qt::DisplayRole && isSizeColumn(column) && m_element) {
        const StatisticsDisplay display = statisticsDisplay();
        if (!display.shown)
            return QString();
        // Measuring waits until a text is asked for, and must precede statisticsText, which reads
        // the stored sizes.
        computeStatistics();
        return statisticsText(m_currentStatistics, m_previousStatistics, column, isFolder(), display);
    }
    return StudioListViewItem::data(column, role);
}

int ProjectItem::width(const QFontMetrics &metrics, const QTx::ListView *view, int column) const
{
    if (!isSizeColumn(column))
        return StudioListViewItem::width(metrics, view, column);
    const QFont font = StudioListView::cellFont(dynamic_cast<const StudioListView *>(view), column, bold(),
                                                underline(), monospace());
    // A fixed sample text sets the width, so sizing a column measures no object files.
    return QFontMetrics(font).horizontalAdvance(QStringLiteral("10,000,000")) + 10;
}

int ProjectItem::compareStatistics(const ProjectItem *other, int column) const
{
    const StatisticsDisplay display = statisticsDisplay();
    // Both rows need settled sizes before they are compared, so a sort can measure rows that were
    // never painted.
    computeStatistics();
    other->computeStatistics();
    const qint64 difference = statisticsMeasure(m_currentStatistics, column, display)
                              - statisticsMeasure(other->m_currentStatistics, column, display);
    // The sign is taken explicitly because narrowing the 64-bit difference to int could lose it:
    // 4,294,967,296 would become 0 and make unequal rows look equal.
    return difference < 0 ? -1 : (difference > 0 ? 1 : 0);
}

QColor ProjectItem::statisticsColor(int column) const
{
    // The colour may be asked for before the text, so the sizes are settled here too.
    computeStatistics();
    return QColor(QRgb(statisticsColour(m_currentStatistics, m_previousStatistics, column, statisticsDisplay())));
}
