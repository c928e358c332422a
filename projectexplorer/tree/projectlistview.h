#pragma once

// The tree view of the Project window and its small companions: the drag
// object its rows produce, the tool tip that shows a row's file, and the
// session record of an open branch.

#include "widgets/itemviews/studiolistview.h"
#include "widgets/menus/qtxtooltip.h"

#include <QMimeData>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

class ProjectItem;
class ProjectListViewToolTip;
class QDropEvent;

class ProjectListView : public StudioListView
{
    Q_OBJECT

public:
    ProjectListView(QWidget *parent = nullptr, const char *name = nullptr, Qt::WindowFlags flags = {});
    ~ProjectListView() override;

    ProjectListViewToolTip *toolTip() const { return m_toolTip; }

    // Closes every row, open or not, then opens the ancestors of every row
    // of the kind; the first top-level row becomes current.
    void collapseTo(int kind);
    // Makes the rows still waiting below closed rows: those that would hold
    // a row of the kind (Solution to File), or every one for -1.
    void makeRows(int kind = -1);

    // Of dropped URLs, the first local solution file to open: "kwp" whether
    // or not it exists, "qxProject" only when it exists; other suffixes
    // (compared exactly) are skipped. Empty when none.
    static QString solutionToOpen(const QList<QUrl> &urls);

public Q_SLOTS:
    // Opens the solution a drop on the view (not on a row) carries.
    void listViewDropEvent(QDropEvent *event);

Q_SIGNALS:
    void dropped(QDropEvent *event);

protected:
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QList<QTreeWidgetItem *> &items) const override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    ProjectListViewToolTip *m_toolTip = nullptr;
};

// What a row of the tree offers when dragged: one format, and no payload
// (the receiver asks the tree for the selected row).
class ProjectItemDrag : public QMimeData
{
    Q_OBJECT

public:
    static constexpr const char *mimeType = "x-zorvik/zorvik-project-item";

    ProjectItemDrag() = default;

    // The format of index 0; empty for every other index.
    static QString format(int index);
    QStringList formats() const override;
    // Also the older "zorvik.project.xml" and "text/plain".
    bool hasFormat(const QString &type) const override;
    QString payload() const { return m_payload; }

protected:
    // The payload in UTF-8, whatever type is asked.
    QVariant retrieveData(const QString &type, QMetaType preferred) const override;

private:
    QString m_payload;
};

// Shows the file of the row under the mouse.
class ProjectListViewToolTip : public QTx::ToolTip
{
    Q_OBJECT

public:
    explicit ProjectListViewToolTip(QWidget *viewport);

    // The text shown for a point of the viewport (empty: no tip).
    QString tipText(const QPoint &position) const;

protected:
    void maybeTip(const QPoint &position) override;
};

// One open branch of the tree in the session file: the names of the open
// rows from the top down to it, joined with ";".
class ProjectSessionItem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString path READ path WRITE setPath STORED true)

public:
    explicit ProjectSessionItem(const QString &path = QString()) : m_path(path) {}

    QString path() const { return m_path; }
    void setPath(const QString &path) { m_path = path; }

private:
    QString m_path;
};

// The row reached by following `names` from `index` on, one name per level,
// starting among `first` and its following siblings; null when a name is
// not found.
ProjectItem *findItemByNames(ProjectItem *first, const QStringList &names, int index);
