#include "projectexplorer/tree/projectlistview.h"

#include "projectexplorer/tree/projectitem.h"
#include "projectexplorer/tree/projecttreehost.h"

#include "project/projectelement.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHash>
#include <QHeaderView>

namespace {

// Which elements would show a row of one kind (Solution, Project, Folder or
// File of ProjectItemKinds) below them. Every answer is kept for the call it
// serves: the rows made from a waiting row ask again for their own
// children, and each element is looked at once however deep it lies.
class RowsOfKind
{
public:
    explicit RowsOfKind(int kind)
    {
        static constexpr int elementKinds[] = {ProjectElement::Solution, ProjectElement::Project,
                                               ProjectElement::Folder, ProjectElement::File};
        if (kind >= 0 && kind <= ProjectItemKinds::File)
            m_elementKind = elementKinds[kind];
    }

    // Whether an element below `element` is of the kind.
    bool below(const ProjectElement *element)
    {
        if (!element || m_elementKind < 0)
            return false;
        for (const ProjectElement *child = element->firstChildElement(); child; child = child->nextSiblingElement())
            if (within(child))
                return true;
        return false;
    }

private:
    // Whether the element or one below it is of the kind; the answers of
    // the elements below are kept on the way (walked without recursion).
    bool within(const ProjectElement *root)
    {
        if (const auto known = m_within.constFind(root); known != m_within.constEnd())
            return *known;
        struct Frame
        {
            const ProjectElement *element;
            const ProjectElement *next;
            bool found;
        };
        QList<Frame> frames{{root, root->firstChildElement(), root->kind() == m_elementKind}};
        for (;;) {
            Frame &top = frames.last();
            if (const ProjectElement *child = top.next) {
                top.next = child->nextSiblingElement();
                if (const auto known = m_within.constFind(child); known != m_within.constEnd())
                    top.found = top.found || *known;
                else
                    frames.append({child, child->firstChildElement(), child->kind() == m_elementKind});
                continue;
            }
            const Frame done = frames.takeLast();
            m_within.insert(done.element, done.found);
            if (frames.isEmpty())
                return done.found;
            frames.last().found = frames.last().found || done.found;
        }
    }

    int m_elementKind = -1;
    QHash<const ProjectElement *, bool> m_within;
};

} // namespace

ProjectListView::ProjectListView(QWidget *parent, const char *name, Qt::WindowFlags flags)
    : StudioListView(parent, name, flags)
{
    addColumn(QStringLiteral("Options"));
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header()->hide();
    setAllColumnsShowFocus(true);
    setSorting(0, true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(this, &ProjectListView::dropped, this, &ProjectListView::listViewDropEvent);
    m_toolTip = new ProjectListViewToolTip(viewport());
}

ProjectListView::~ProjectListView() = default;

QString ProjectListView::solutionToOpen(const QList<QUrl> &urls)
{
    for (const QUrl &url : urls) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        const QString suffix = QFileInfo(path).suffix();
        if (suffix == QLatin1String("kwp"))
            return path;
        if (suffix == QLatin1String("qxProject") && QFileInfo::exists(path))
            return path;
    }
    return QString();
}

void ProjectListView::listViewDropEvent(QDropEvent *event)
{
    if (!event || !event->mimeData() || !event->mimeData()->hasUrls())
        return;
    const QString path = solutionToOpen(event->mimeData()->urls());
    if (path.isEmpty())
        return;
    if (ProjectTreeHost *host = projectTreeHost())
        host->openSolution(path);
}

QStringList ProjectListView::mimeTypes() const
{
    return {QString::fromLatin1(ProjectItemDrag::mimeType), QStringLiteral("text/uri-list")};
}

QMimeData *ProjectListView::mimeData(const QList<QTreeWidgetItem *> &) const
{
    // The selected row is not put into the payload: the receiver asks the
    // tree.
    return new ProjectItemDrag;
}

void ProjectListView::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        StudioListView::dragEnterEvent(event);
}

void ProjectListView::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        StudioListView::dragMoveEvent(event);
}

void ProjectListView::dropEvent(QDropEvent *event)
{
    // A row that takes drops gets them; elsewhere a dropped solution opens.
    if (auto *row = dynamic_cast<ProjectItem *>(itemAt(event->position().toPoint()));
        row && row->acceptDrop(event->mimeData())) {
        row->dropped(event);
        event->acceptProposedAction();
        return;
    }
    if (event->mimeData()->hasUrls()) {
        Q_EMIT dropped(event);
        event->acceptProposedAction();
        return;
    }
    StudioListView::dropEvent(event);
}

void ProjectListView::makeRows(int kind)
{
    QList<QTreeWidgetItem *> rows;
    for (int i = topLevelItemCount() - 1; i >= 0; --i)
        rows.append(topLevelItem(i));
    RowsOfKind ofKind(kind);
    // One sort at the end, not one per row made.
    suspendSorting();
    while (!rows.isEmpty()) {
        QTreeWidgetItem *row = rows.takeLast();
        if (auto *item = dynamic_cast<ProjectItem *>(row);
            item && item->childrenPending() && (kind < 0 || ofKind.below(item->element())))
            item->ensureChildren();
        for (int i = row->childCount() - 1; i >= 0; --i)
            rows.append(row->child(i));
    }
    resumeSorting();
}

void ProjectListView::collapseTo(int kind)
{
    // Every row, also those below closed rows, walked without recursion;
    // rows not made yet are made where they hold a row of the kind.
    QList<QTreeWidgetItem *> rows;
    for (int i = topLevelItemCount() - 1; i >= 0; --i)
        rows.append(topLevelItem(i));
    QList<QTreeWidgetItem *> all;
    makeRows(kind);
    while (!rows.isEmpty()) {
        QTreeWidgetItem *row = rows.takeLast();
        all.append(row);
        for (int i = row->childCount() - 1; i >= 0; --i)
            rows.append(row->child(i));
    }
    for (QTreeWidgetItem *row : std::as_const(all))
        setOpen(row, false);
    for (QTreeWidgetItem *row : std::as_const(all)) {
        const auto *item = dynamic_cast<const ProjectItem *>(row);
        if (!item || item->kind() != kind)
            continue;
        for (QTreeWidgetItem *above = row->parent(); above; above = above->parent())
            setOpen(above, true);
    }
    if (QTreeWidgetItem *first = topLevelItem(0)) {
        setCurrentItem(first);
        scrollToItem(first);
    }
}

QString ProjectItemDrag::format(int index)
{
    return index == 0 ? QString::fromLatin1(mimeType) : QString();
}

QStringList ProjectItemDrag::formats() const
{
    return {QString::fromLatin1(mimeType)};
}

bool ProjectItemDrag::hasFormat(const QString &type) const
{
    return type == QLatin1String(mimeType) || type == QLatin1String("zorvik.project.xml")
           || type == QLatin1String("text/plain");
}

QVariant ProjectItemDrag::retrieveData(const QString &, QMetaType) const
{
    return m_payload.toUtf8();
}

ProjectListViewToolTip::ProjectListViewToolTip(QWidget *viewport) : QTx::ToolTip(viewport)
{
}

QString ProjectListViewToolTip::tipText(const QPoint &position) const
{
    QWidget *viewport = parentWidget();
    auto *view = viewport ? qobject_cast<ProjectListView *>(viewport->parentWidget()) : nullptr;
    if (!view)
        return QString();
    const auto *item = dynamic_cast<const ProjectItem *>(view->itemAt(position));
    return item ? item->filePath() : QString();
}

void ProjectListViewToolTip::maybeTip(const QPoint &position)
{
    const QString text = tipText(position);
    if (text.isEmpty())
        return;
    auto *view = qobject_cast<ProjectListView *>(parentWidget()->parentWidget());
    tip(view->visualItemRect(view->itemAt(position)), text);
}

ProjectItem *findItemByNames(ProjectItem *first, const QStringList &names, int index)
{
    if (!first || index < 0 || index >= names.size())
        return nullptr;
    // Level by level, so a deep tree costs no deep recursion.
    QTreeWidgetItem *row = first;
    for (;;) {
        ProjectItem *match = nullptr;
        QTreeWidgetItem *parent = row->parent();
        QTreeWidget *tree = row->treeWidget();
        int position = parent ? parent->indexOfChild(row) : (tree ? tree->indexOfTopLevelItem(row) : 0);
        const int count = parent ? parent->childCount() : (tree ? tree->topLevelItemCount() : 1);
        for (; position < count; ++position) {
            QTreeWidgetItem *sibling = parent ? parent->child(position) : (tree ? tree->topLevelItem(position) : row);
            auto *item = dynamic_cast<ProjectItem *>(sibling);
            if (!item)
                break;
            if (item->element() && item->element()->displayName() == names.at(index)) {
                match = item;
                break;
            }
        }
        if (!match)
            return nullptr;
        if (index == names.size() - 1)
            return match;
        match->ensureChildren();
        auto *child = match->childCount() > 0 ? dynamic_cast<ProjectItem *>(match->child(0)) : nullptr;
        if (!child)
            return nullptr;
        row = child;
        ++index;
    }
}
