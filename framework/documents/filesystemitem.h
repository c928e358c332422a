#pragma once

// Rows of the disk explorer: one entry of the file system with its name and
// icon, its size and its modification time, sorted folders first. Rows of
// the folder tree list their sub-folders when they are first opened.

// The row header uses the view class inline.
#include "widgets/itemviews/studiolistview.h"
#include "widgets/itemviews/studiolistviewitem.h"

#include <QFileInfo>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace QTx {
class ListView;
}

// A byte count in kilo units: the size divided by the unit plus one (every
// non-empty file shows at least 1, and exact multiples one more), grouped by
// threes. Styles: 0 "k" of 1000, 1 "K" of 1024, 2 "ki" of 1024. "0 kB" for
// an empty file.
QString formatFileSize(uint64_t size, int style, const QString &unit, bool spaced);

class FileSystemItem : public StudioListViewItem
{
public:
    // Appended after the parent's last row. A null `info` makes a row
    // without file information (the computer's row).
    FileSystemItem(QTreeWidgetItem *parent, const QFileInfo *info, bool inFolderTree);
    FileSystemItem(QTx::ListView *parent, const QFileInfo *info, bool inFolderTree);

    // Folder-tree rows list their sub-folders on the first opening; a folder
    // that cannot be read or holds none loses its expansion mark. File-list
    // rows never open.
    void setOpen(bool open);
    void setup() override;
    QPixmap pixmap(int column) const override;
    // Folders before files in every column; then column 0 by lower-cased
    // name, column 1 by size (folders by name), column 2 by modification
    // time. The direction is not used.
    int compare(const QTx::ListViewItem *other, int column, bool ascending) const override;

    bool isDir() const { return m_fileInfo.isDir(); }
    bool isFile() const { return m_fileInfo.isFile(); }
    bool hasNoFileInfo() const { return m_noFileInfo; }
    bool inFolderTree() const { return m_inFolderTree; }
    QString displayText() const { return m_displayText; }
    const QFileInfo &fileInfo() const { return m_fileInfo; }

    // The texts of the size and date columns for an entry.
    static QString sizeText(const QFileInfo &info);
    static QString dateText(const QFileInfo &info);

private:
    void init(const QFileInfo *info);

    QPixmap m_icon;
    QFileInfo m_fileInfo;
    bool m_inFolderTree;
    bool m_noFileInfo = false;
    // Set once the folder turned out empty or unreadable.
    bool m_nothingToOpen = false;
    QString m_displayText;
};

// Adds a row for each entry of `path` under `parent`, or at the top of
// `view` without one: for "//" the volumes (always at the top), otherwise
// the entries without hidden ones, "." and "..", by name ignoring case. In
// the folder tree only folders (links to folders too). With `extensions`
// given, files are listed only when their suffix, ignoring case, is among
// them; folders always.
void populateFileSystemItems(QTx::ListView *view, FileSystemItem *parent, const QString &path, bool inFolderTree,
                             const QStringList &extensions = QStringList());
