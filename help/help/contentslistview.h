#pragma once

// The help contents: a tree of entries, each with a title, a URL, the id by
// which the word index refers to it and a bookmark, and the look-ups the
// help needs (by id, by URL, the topic of an anchor). Every comparison of
// help URLs goes through normaliseHelpUrl.

#include "support/bookmark.h"
#include "widgets/itemviews/studiolistview.h"
#include "widgets/itemviews/studiolistviewitem.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

class ContentsListView;
class HelpIndexReader;
class QMimeData;

// The normal form of a help URL: a local-file URL becomes "file://" and its
// cleaned absolute path (a relative path is taken below the installation's
// "html/"; the fragment is dropped); any other text is returned unchanged.
QString normaliseHelpUrl(const QString &url);
// The path of a help page given relative to the installation's "html" folder.
QString installedHelpPath(const QString &relative);

class ContentsListViewItem : public StudioListViewItem
{
public:
    // A heading after the last top-level entry, from a bookmark's title and URL.
    ContentsListViewItem(ContentsListView *view, const Bookmark &bookmark, const QString &text);
    // A plain row after the parent's last child, from a bookmark.
    ContentsListViewItem(ContentsListViewItem *parent, const Bookmark &bookmark, const QString &text);
    // An open heading after the last top-level entry.
    ContentsListViewItem(ContentsListView *view, const QString &title, const QString &url, const QString &text);
    // An open heading after `after` below the parent.
    ContentsListViewItem(ContentsListViewItem *parent, QTreeWidgetItem *after, const QString &title,
                         const QString &url, const QString &text);
    // A plain row after the parent's last child.
    ContentsListViewItem(ContentsListViewItem *parent, const QString &title, const QString &url, const QString &text);
    // Tells its view, which drops what may point at it.
    ~ContentsListViewItem() override;

    // Reads one contents node into this entry (title, URL resolved against
    // `directory`, id) and makes its children, depth first. False when the
    // reading stopped inside the entry's own fields.
    bool read(HelpIndexReader &reader, const QString &directory);

    QString title() const { return text(0); }
    // Column 1 as set, or (normalised) its normal form, worked out on the
    // first request and kept.
    QString url(bool normalised) const;
    void setTitle(const QString &title) { setText(0, title); }
    void setUrl(const QString &url) { setText(1, url); }
    QString extraText() const { return text(3); }
    void setExtraText(const QString &text) { setText(3, text); }

    // No id: the entry was not read from an index file.
    std::optional<qint32> id() const { return m_id; }
    void setId(qint32 id);
    Bookmark bookmark() const { return m_bookmark; }
    bool isExternal() const { return m_external; }
    void setExternal(bool external) { m_external = external; }
    bool isPackageGroup() const { return m_packageGroup; }
    void setPackageGroup(bool group) { m_packageGroup = group; }
    // The spare pair nothing else reads.
    QString spareText() const { return m_spareText; }
    void setSpareText(const QString &text) { m_spareText = text; }
    bool spareFlag() const { return m_spareFlag; }
    void setSpareFlag(bool flag) { m_spareFlag = flag; }

    bool hasAnchor() const { return url(true).contains(QLatin1Char('#')); }
    // The entry itself when its URL has no anchor, else its parent's topic.
    ContentsListViewItem *topicItem();
    ContentsListViewItem *createChild(const QString &title, const QString &url, const QString &text);

    // The name of the row's icon (empty for none), by the rules of the rows.
    QString iconName() const;
    QPixmap pixmap(int column) const override;
    // "%1 installed" (children) on a package-group heading.
    QString annotation(int column, int line) const override;

    ContentsListView *contentsView() const;

private:
    void initialise(const QString &title, const QString &url, const QString &text, int style, bool open);

    std::optional<qint32> m_id;
    mutable QString m_normalisedUrl;
    Bookmark m_bookmark;
    QString m_spareText;
    bool m_external = false;
    bool m_packageGroup = false;
    bool m_spareFlag = false;
};

class ContentsListView : public StudioListView
{
    Q_OBJECT

public:
    explicit ContentsListView(QWidget *parent = nullptr, const char *name = nullptr);
    ~ContentsListView() override;

    void clear() override;
    // Makes the root entry of an index file (below `parent`, or at the top)
    // and reads it, then opens it.
    ContentsListViewItem *readContents(HelpIndexReader &reader, ContentsListViewItem *parent,
                                       const QString &directory);

    ContentsListViewItem *itemForId(qint32 id) const;
    ContentsListViewItem *findItemById(QTreeWidgetItem *start, qint32 id) const;
    ContentsListViewItem *findItemByUrl(QTreeWidgetItem *start, const QString &url) const;
    // Every contents entry from `start` on, in display order.
    void collectItems(QTreeWidgetItem *start, QList<ContentsListViewItem *> &list) const;
    // By binary search over the table of normal URLs, built on first use.
    ContentsListViewItem *itemForUrl(const QString &url) const;
    // Drops the URL table (entries were added or removed).
    void dropUrlTable() { m_urlTable.clear(); }
    // Grows whenever an entry goes: what kept entries must look up again.
    quint64 generation() const { return m_generation; }

    // The drag data of the selected entry, or null.
    QMimeData *dragObject();

public Q_SLOTS:
    void showContextMenu(QTreeWidgetItem *item, const QPoint &position, int column);
    void openWithExternalBrowser();
    void addToBookmarks() {}

protected:
    void startDrag(Qt::DropActions actions) override;

private:
    friend class ContentsListViewItem;
    void entryRemoved();
    void entryAdded();
    ContentsListViewItem *selectedEntry() const;

    mutable QList<ContentsListViewItem *> m_urlTable;
    mutable QHash<qint32, ContentsListViewItem *> m_idTable;
    quint64 m_generation = 0;
};
