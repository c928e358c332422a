#pragma once

// One row of the Project window's tree: a solution, project, folder or file
// of the solution model, a property value, a file shown by its path (an
// output or dependency file), or one of the grouping nodes the window adds
// under an element. The row decides its texts, sort position, icon with
// overlay marks, colours and annotation from the model and the settings
// (the decisions themselves are projectexplorer/core/projectitemrules.h),
// and keeps the state the window's background refresh fills in.

#include "projectexplorer/core/itemstatistics.h"
#include "projectexplorer/core/projectitemrules.h"
#include "projectexplorer/core/refreshqueues.h"
#include "projectexplorer/core/sourcecontrolstatus.h"
#include "support/path.h"
#include "widgets/dialogs/newfiletemplate.h"
#include "widgets/itemviews/studiolistviewitem.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>

class ProjectElement;
class ProjectListView;
class PropertyValue;
class PropertyValueList;
class QDomDocument;
class QDomElement;
class QDropEvent;
class QMimeData;

class ProjectItem : public StudioListViewItem, public ProjectItemKinds, public ProjectWindowItem
{
public:
    // An element row placed after `after` (null: first).
    ProjectItem(ProjectListView *view, QTreeWidgetItem *after, ProjectElement *element);
    ProjectItem(QTreeWidgetItem *parent, QTreeWidgetItem *after, ProjectElement *element);
    // The same with the "Starred File Names" patterns read by the caller:
    // building many rows reads the setting once, not once per row.
    ProjectItem(ProjectListView *view, QTreeWidgetItem *after, ProjectElement *element,
                const QStringList &starredPatterns);
    ProjectItem(QTreeWidgetItem *parent, QTreeWidgetItem *after, ProjectElement *element,
                const QStringList &starredPatterns);
    // A property row; takes the value.
    ProjectItem(QTreeWidgetItem *parent, QTreeWidgetItem *after, ProjectElement *owner,
                std::unique_ptr<PropertyValue> value);
    // A grouping node (kinds 7 to 10) with `text`, or an output file row
    // whose `text` is the file's path.
    ProjectItem(QTreeWidgetItem *parent, QTreeWidgetItem *after, const QString &text, int kind);
    // An element row first leaves the refresh queues.
    ~ProjectItem() override;

    // Binds the element (once, from the element constructors).
    void setElement(ProjectElement *element);
    void setElement(ProjectElement *element, const QStringList &starredPatterns);
    // The "Starred File Names" patterns as the settings hold them now.
    static QStringList starredPatterns();
    // The element's name and the decorated first-column text again.
    void updateText();

    // Rows of a solution, project, folder or file take drops; the data is
    // not examined. A drop goes to the tree's host.
    bool acceptDrop(const QMimeData *data) const;
    void dropped(QDropEvent *event);

    // Starts the editor with the bare name of a solution or project.
    void startRename(int column) override;
    // Restores the decorated text.
    void cancelRename(int column) override;
    void cancelRename() { cancelRename(0); }

    QString key(int column, bool ascending) const override;
    int compare(const QTx::ListViewItem *other, int column, bool ascending) const override;
    QPixmap pixmap(int column) const override;
    QColor textColor(int column) const override;
    QString annotation(int column, int line) const override;
    // Queues the row's pending work first (never does it: painting must not
    // change the tree), then paints; property rows paint label and value.
    void paintCell(QPainter *painter, const QPalette &palette, int column, int width, int alignment) override;

    // The resolved path of a solution or file, an output row's path, else
    // empty.
    QString filePath() const;
    Path sourceControlPath() const;
    void setPath(const QString &path) { m_path = Path(path); }
    Path path() const override { return m_path; }
    bool isWritable() const;
    // What the properties window shows for the row: null for nodes and
    // where the project system gives nothing; the source-control values are
    // appended for a controlled row.
    std::unique_ptr<PropertyValueList> properties(const QString &configuration) const;
    bool isFavoriteProperty() const;

    // Writes the session records of the row and its open descendants.
    void writeOpenState(QDomDocument &document, QDomElement &parent, const QString &prefix) const;

    ProjectElement *element() const { return m_element; }
    // The item as the main window's commands see it.
    ProjectElement *projectElement() const override { return m_element; }
    ProjectElement *propertyOwner() const { return m_propertyOwner; }
    PropertyValue *propertyValue() const { return m_propertyValue.get(); }
    QString name() const { return m_name; }
    int kind() const { return m_kind; }
    // Pending refresh work (RefreshFlag bits).
    int refreshFlags() const { return m_refreshFlags; }
    void setRefreshFlags(int flags) { m_refreshFlags = flags; }
    bool hasRefreshFlags(int mask) const { return (m_refreshFlags & mask) != 0; }
    // Rows below this one not made yet: the row shows an expander and its
    // host makes them when asked (ensureChildren) or when it is opened.
    bool childrenPending() const { return m_childrenPending; }
    void setChildrenPending(bool pending);
    void ensureChildren();
    bool matched() const { return m_matched; }
    void setMatched(bool matched) { m_matched = matched; }
    SourceControlStatus &sourceControlStatus() { return m_sourceControlStatus; }
    const SourceControlStatus &sourceControlStatus() const { return m_sourceControlStatus; }
    QString objectFilePath() const { return m_objectFilePath; }
    QDateTime objectFileTime() const { return m_objectFileTime; }

    // --- Code and data sizes of columns 1 and 2 (projectitemstatistics.cpp)
    // Records the object file of a file row (empty: none); a new path or
    // time measures it again and makes the folders above sum again.
    void setObjectFile(const QString &path);
    // Measures the row when its sizes are unknown (folders sum their rows).
    void computeStatistics() const;
    void setStatistics(qint64 code, qint64 data, qint64 readOnlyData);
    // Known sizes become the ones changes are shown against.
    void snapshotStatistics();
    const ItemStatistics &currentStatistics() const { return m_currentStatistics; }
    const ItemStatistics &previousStatistics() const { return m_previousStatistics; }
    // Columns 1 and 2 show the sizes.
    QVariant data(int column, int role) const override;
    int width(const QFontMetrics &metrics, const QTx::ListView *view, int column) const override;

    bool isSolution() const { return m_kind == Solution; }
    bool isProject() const { return m_kind == Project; }
    bool isFolder() const { return m_kind == Folder; }
    bool isFile() const { return m_kind == File; }
    bool isProperty() const { return m_kind == Property; }
    bool isOutputFile() const { return m_kind == OutputFile; }
    bool isConfigurationNode() const { return m_kind == ConfigurationNode; }
    bool isNode() const { return m_kind >= PropertiesNode && m_kind <= OutputFilesNode; }
    bool isKind(int kind) const { return m_kind == kind; }
    bool hasElement(const ProjectElement *element) const { return m_element == element; }
    bool isCMakeProject() const { return m_kind == Project && !m_path.isEmpty(); }
    bool hasSourceControlStatus() const { return isSolution() || isFile() || isCMakeProject(); }
    bool isControlled() const { return m_sourceControlStatus.state == SourceControlStatus::Controlled; }
    // Source-control state with what shows it, and a provider's answer
    // (projectitemsourcecontrol.cpp). The Project window registers a row
    // left UnknownAtPresent under its relativePath.
    void setSourceControlState(int state);
    void applyProviderStatus(const SourceControlFileStatus &answer);
    QPixmap badge() const override;

    // The element and the solution that holds it can be modified.
    static bool canModify(const ProjectElement *element);
    // The element's "build_exclude_from_build" is "Yes" in the configuration.
    static bool isExcluded(ProjectElement *element, const QString &configuration);
    // A property value's text as its row shows it: the special value of a
    // zero integer, integers with digit groups and their unit.
    static QString propertyDisplayText(const PropertyValue *value);

private:
    void initialise();
    void setSortOrderOf(int order);
    IconFacts iconFacts() const;
    AnnotationFacts annotationFacts() const;
    QString buildConfiguration() const;
    void paintPropertyCell(QPainter *painter, const QPalette &palette, int width);

    int compareStatistics(const ProjectItem *other, int column) const;
    QColor statisticsColor(int column) const;
    void forgetFolderSums();

    QString m_name;
    mutable ItemStatistics m_currentStatistics;
    mutable ItemStatistics m_previousStatistics;
    QString m_objectFilePath;
    QDateTime m_objectFileTime;
    ProjectElement *m_element = nullptr;
    ProjectElement *m_propertyOwner = nullptr;
    std::unique_ptr<PropertyValue> m_propertyValue;
    Path m_path;
    int m_kind = File;
    int m_refreshFlags = 0;
    bool m_matched = false;
    bool m_childrenPending = false;
    SourceControlStatus m_sourceControlStatus;
};

// The first child of `parent` whose first-column text is `text`, as a
// ProjectItem (null when that child is another kind of row, or for a null
// parent).
ProjectItem *findChildByText(QTreeWidgetItem *parent, const QString &text);
