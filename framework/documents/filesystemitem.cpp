#include "framework/documents/filesystemitem.h"

#include "icons/images.h"
#include "framework/documents/virtualstore.h"
#include "settings/environment/sizedisplaystyle.h"
#include "support/datetext.h"
#include "support/numberformat.h"
#include "widgets/itemviews/qtxlistview.h"

#include <QDateTime>
#include <QDir>

QString formatFileSize(uint64_t size, int style, const QString &unit, bool spaced)
{
    QString prefix = QStringLiteral("k");
    uint64_t divisor = 1000;
    if (style == 1) {
        prefix = QStringLiteral("K");
        divisor = 1024;
    } else if (style == 2) {
        prefix = QStringLiteral("ki");
        divisor = 1024;
    }
    const QString number = size == 0 ? QStringLiteral("0") : formatNumber(int64_t(size / divisor + 1));
    return number + (spaced ? QStringLiteral(" ") : QString()) + prefix + unit;
}

namespace {

// Shown by the file name, the file type's icon or the platform's; the
// computer and the volumes (which have no file name) by their paths.
VirtualStore::DisplayNameAndIcon fileSystemItemLook(const QFileInfo &info, bool noFileInfo)
{
    if (noFileInfo)
        return {QStringLiteral("Computer"), *computerPixmap()};
    VirtualStore::DisplayNameAndIcon shown = VirtualStore::fileDisplayNameAndIcon(info, 1 + 4 + 8);
    if (shown.text.isEmpty())
        shown.text = QDir::toNativeSeparators(info.absoluteFilePath());
    return shown;
}

} // namespace

FileSystemItem::FileSystemItem(QTreeWidgetItem *parent, const QFileInfo *info, bool inFolderTree)
    : StudioListViewItem(parent, parent ? parent->child(parent->childCount() - 1) : nullptr),
      m_inFolderTree(inFolderTree)
{
    init(info);
}

FileSystemItem::FileSystemItem(QTx::ListView *parent, const QFileInfo *info, bool inFolderTree)
    : StudioListViewItem(parent, parent ? parent->topLevelItem(parent->topLevelItemCount() - 1) : nullptr),
      m_inFolderTree(inFolderTree)
{
    init(info);
}

void FileSystemItem::init(const QFileInfo *info)
{
    if (info)
        m_fileInfo = *info;
    else
        m_noFileInfo = true;
    const VirtualStore::DisplayNameAndIcon shown = fileSystemItemLook(m_fileInfo, m_noFileInfo);
    m_displayText = shown.text;
    m_icon = shown.icon;
    setText(0, m_displayText);
    if (!m_noFileInfo) {
        setText(1, sizeText(m_fileInfo));
        setText(2, dateText(m_fileInfo));
    }
    if (m_inFolderTree)
        setExpandable(true);
}

QString FileSystemItem::sizeText(const QFileInfo &info)
{
    if (info.isDir())
        return QString();
    return formatFileSize(uint64_t(qMax<qint64>(0, info.size())), sizeDisplayStyle(), QStringLiteral("B"), true)
        + QLatin1Char(' ');
}

QString FileSystemItem::dateText(const QFileInfo &info)
{
    return QLatin1Char(' ') + dateTimeText(info.lastModified());
}

void FileSystemItem::setup()
{
    if (!m_nothingToOpen)
        setExpandable(true);
    StudioListViewItem::setup();
}

void FileSystemItem::setOpen(bool open)
{
    if (!m_inFolderTree)
        return;
    if (m_noFileInfo) {
        StudioListViewItem::setOpen(open);
        return;
    }
    if (!m_fileInfo.isDir())
        return;
    if (open && childCount() == 0) {
        const QString path = m_fileInfo.absoluteFilePath();
        if (QFileInfo(path).isReadable() && !m_nothingToOpen)
            populateFileSystemItems(listView(), this, path, m_inFolderTree);
        if (childCount() > 0) {
            StudioListViewItem::setOpen(true);
        } else {
            m_nothingToOpen = true;
            setExpandable(false);
            setExpanded(false);
        }
        return;
    }
    StudioListViewItem::setOpen(open);
}

QPixmap FileSystemItem::pixmap(int column) const
{
    return column == 0 ? m_icon : QPixmap();
}

namespace {

int threeWay(bool less, bool equal)
{
    return less ? -1 : equal ? 0 : 1;
}

} // namespace

int FileSystemItem::compare(const QTx::ListViewItem *other, int column, bool ascending) const
{
    Q_UNUSED(ascending);
    const auto *that = dynamic_cast<const FileSystemItem *>(other);
    if (!that)
        return StudioListViewItem::compare(other, column, ascending);
    if (isDir() != that->isDir())
        return isDir() ? -1 : 1;
    if (column == 2) {
        const QDateTime mine = m_fileInfo.lastModified();
        const QDateTime theirs = that->m_fileInfo.lastModified();
        return threeWay(mine < theirs, mine == theirs);
    }
    if (column == 1 && !isDir()) {
        const qint64 mine = m_fileInfo.size();
        const qint64 theirs = that->m_fileInfo.size();
        return threeWay(mine < theirs, mine == theirs);
    }
    if (column == 0 || column == 1) {
        const QString mine = m_fileInfo.fileName().toLower();
        const QString theirs = that->m_fileInfo.fileName().toLower();
        const int order = mine.compare(theirs);
        return threeWay(order < 0, order == 0);
    }
    return 0;
}

void populateFileSystemItems(QTx::ListView *view, FileSystemItem *parent, const QString &path, bool inFolderTree,
                             const QStringList &extensions)
{
    if (path == QLatin1String("//")) {
        const QFileInfoList volumes = QDir::drives();
        for (const QFileInfo &volume : volumes)
            new FileSystemItem(view, &volume, inFolderTree);
        return;
    }
    if (view)
        view->setUpdatesEnabled(false);
    const QDir dir(path);
    const QFileInfoList entries = dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot,
                                                    QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &entry : entries) {
        if (inFolderTree && !entry.isDir())
            continue;
        if (!entry.isDir() && !extensions.isEmpty()
            && !extensions.contains(entry.suffix(), Qt::CaseInsensitive))
            continue;
        if (parent)
            new FileSystemItem(parent, &entry, inFolderTree);
        else
            new FileSystemItem(view, &entry, inFolderTree);
    }
    if (view)
        view->setUpdatesEnabled(true);
}
