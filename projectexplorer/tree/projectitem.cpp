/*
 * Implements the Project window's tree row, which stands for a project element, a property value,
 * an output file or a plain text node. `setElement` derives kind, sort order and text from the
 * element; icon, colour and annotation are worked out from the current settings and project data
 * each time they are asked for. For icons and annotations the row gathers plain facts and leaves
 * the choice to functions outside the class. Work that changes the tree goes through the
 * `ProjectTreeHost`, which may be absent, so its users test for null.
 */
#include "projectexplorer/tree/projectitem.h"

#include <QDropEvent>
#include <QMimeData>

#include "projectexplorer/tree/projectexplorersettings.h"
#include "projectexplorer/tree/projectitemicons.h"
#include "projectexplorer/tree/projectlistview.h"
#include "projectexplorer/tree/projecttreehost.h"
#include "projectexplorer/tree/sourcecontrolproperties.h"

#include "project/builtinproperties.h"
#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "project/propertyclass.h"
#include "project/propertyvalue.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "settings/environment/flagcolours.h"
#include "settings/macros/objectproperties.h"
#include "support/gui/guihost.h"
#include "support/numberformat.h"
#include "support/productidentity.h"
#include "widgets/itemviews/studiolistview.h"

#include <QDomDocument>
#include <QFontMetrics>
#include <QPainter>

ProjectItem::ProjectItem(ProjectListView *view, QTreeWidgetItem *after, ProjectElement *element)
    : StudioListViewItem(view, after)
{
    setElement(element);
}

ProjectItem::ProjectItem(QTreeWidgetItem *parent, QTreeWidgetItem *after, ProjectElement *element)
    : StudioListViewItem(parent, after)
{
    setElement(element);
}

ProjectItem::ProjectItem(ProjectListView *view, QTreeWidgetItem *after, ProjectElement *element,
                         const QStringList &starredPatterns)
    : StudioListViewItem(view, after)
{
    // Takes patterns the caller has already read, so that filling a tree need not read the setting
    // for each row.
    setElement(element, starredPatterns);
}

ProjectItem::ProjectItem(QTreeWidgetItem *parent, QTreeWidgetItem *after, ProjectElement *element,
                         const QStringList &starredPatterns)
    : StudioListViewItem(parent, after)
{
    setElement(element, starredPatterns);
}

// The row owns the value but merely refers to the element. `m_element` stays null, so the element
// paths skip this row and `properties` uses `m_propertyOwner` instead.
ProjectItem::ProjectItem(QTreeWidgetItem *parent, QTreeWidgetItem *after, ProjectElement *owner,
                         std::unique_ptr<PropertyValue> value)
    : StudioListViewItem(parent, after), m_propertyOwner(owner), m_propertyValue(std::move(value)), m_kind(Property)
{
}

ProjectItem::ProjectItem(QTreeWidgetItem *parent, QTreeWidgetItem *after, const QString &text, int kind)
    : StudioListViewItem(parent, after), m_kind(kind)
{
    if (kind == OutputFile) {
        m_path = Path(text);
        // The last part after a slash is shown: "out/debug/app.elf" gives "app.elf", and a text
        // without a slash is kept whole.
        m_name = text.section(QLatin1Char('/'), -1);
    } else {
        m_name = text;
    }
    setText(0, m_name);
}

bool ProjectItem::acceptDrop(const QMimeData *) const
{
    // Property, output and text rows have no element and refuse the drop.
    return m_element && (isSolution() || isProject() || isFolder() || isFile());
}

void ProjectItem::dropped(QDropEvent *event)
{
    // A row that is in no ProjectListView ignores the drop.
    if (!event || !qobject_cast<ProjectListView *>(treeWidget()))
        return;
    if (ProjectTreeHost *host = projectTreeHost())
        host->dropOnItem(this, event->mimeData());
}

ProjectItem::~ProjectItem()
{
    // The queues must never meet a deleted row.
    if (m_element) {
        // This runs before the members and the base class are destroyed, so the host still
        // receives an intact row. Rows without an element are not reported.
        if (ProjectTreeHost *host = projectTreeHost())
            host->itemDeleted(this);
    }
}

QString ProjectItem::buildConfiguration() const
{
    // The tree's host decides when there is one; the GUI host is the fallback, and without either
    // the name is empty.
    if (const ProjectTreeHost *host = projectTreeHost())
        return host->buildConfiguration();
    const GuiHost *gui = guiHost();
    return gui ? gui->buildConfiguration() : QString();
}

void ProjectItem::setSortOrderOf(int order)
{
    // setSortPriority re-sorts the siblings (or the view) when it changes.
    setSortPriority(order);
}

QStringList ProjectItem::starredPatterns()
{
    return ProjectExplorerSettings::list("Starred File Names");
}

void ProjectItem::setElement(ProjectElement *element)
{
    // The setting is not read when the element is null.
    setElement(element, element ? starredPatterns() : QStringList());
}

void ProjectItem::setElement(ProjectElement *element, const QStringList &starred)
{
    // A null element clears the pointer and changes nothing else: kind, text and sort order stay
    // as they were.
    m_element = element;
    if (!element)
        return;
    switch (element->kind()) {
    case ProjectElement::Solution:
        m_kind = Solution;
        // Without an "order" attribute the row keeps the sort priority it has.
        if (element->hasAttribute(QStringLiteral("order")))
            setSortOrderOf(elementSortOrder(Solution, element->attribute(QStringLiteral("order")), false));
        break;
    case ProjectElement::Project:
        m_kind = Project;
        setUserToggle(false);
        setOpenOnDoubleClick(false);
        if (element->hasAttribute(QStringLiteral("order")))
            setSortOrderOf(elementSortOrder(Project, element->attribute(QStringLiteral("order")), false));
        break;
    case ProjectElement::Folder:
        m_kind = Folder;
        setSortOrderOf(elementSortOrder(Folder, QString(), false));
        break;
    case ProjectElement::File:
        m_kind = File;
        setUserToggle(false);
        setOpenOnDoubleClick(false);
        // Starred files get their sort order here, from the patterns passed in; a later change of
        // the setting moves the row only when the order is set again.
        setSortOrderOf(elementSortOrder(File, QString(), matchesStarredFileName(starred, element->fileName())));
        break;
    default:
        break;
    }
    // The kind must be set by now, because the row's text depends on it as well as on the name.
    updateText();
    setRenameEnabled(m_kind == Solution || m_kind == Project || m_kind == Folder);
    // Both flags start set, so the first paint of the row asks the host for a refresh.
    m_refreshFlags = RefreshOutputs | RefreshProperties;
    m_sourceControlStatus.state = SourceControlStatus::NotControllable;
}

void ProjectItem::setChildrenPending(bool pending)
{
    m_childrenPending = pending;
    // While children are pending the expander is shown although the row has none yet, so the user
    // can open it and cause them to be made.
    setChildIndicatorPolicy(pending ? QTreeWidgetItem::ShowIndicator : QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

void ProjectItem::ensureChildren()
{
    if (!m_childrenPending)
        return;
    // The host is expected to clear the pending flag; if it does not, the flag is cleared below,
    // so a second call returns at once.
    if (ProjectTreeHost *host = projectTreeHost())
        host->makeChildren(this);
    // Without a host nothing would ever make them: show none rather than
    // an expander that opens on nothing.
    if (m_childrenPending)
        setChildrenPending(false);
}

void ProjectItem::updateText()
{
    // `m_name` keeps the bare display name, while column 0 shows the text `elementRowText` makes
    // of it. Renaming and session keys need the bare form.
    m_name = m_element ? m_element->displayName() : QString();
    setText(0, elementRowText(ProjectItemKinds::Kind(m_kind), m_name));
}

void ProjectItem::startRename(int column)
{
    // The editor starts from the column's text, so the bare name is put there first.
    if (column == 0 && (isSolution() || isProject()))
        setText(0, m_name);
    StudioListViewItem::startRename(column);
}

void ProjectItem::cancelRename(int column)
{
    StudioListViewItem::cancelRename(column);
    // Brings back the full row text that `startRename` replaced.
    updateText();
}

QString ProjectItem::key(int column, bool ascending) const
{
    // Project rows build their key from the display name together with the column's text; other
    // rows use the base class's key.
    if (m_element && m_element->isKind(ProjectElement::Project))
        return projectItemSortKey(true, m_element->displayName(), text(column));
    return StudioListViewItem::key(column, ascending);
}

int ProjectItem::compare(const QTx::ListViewItem *other, int column, bool ascending) const
{
    if (const auto *row = dynamic_cast<const ProjectItem *>(other)) {
        // In columns 1 and 2 two files compare by their statistics, ahead of the order by kind.
        if ((column == 1 || column == 2) && isFile() && row->isFile())
            return compareStatistics(row, column);
        // A value means that the two kinds have a fixed order, returned without regard to
        // `ascending`. An empty optional leaves the decision to the base class.
        if (const std::optional<int> fixed = kindOrder(Kind(m_kind), Kind(row->m_kind)))
            return *fixed;
    }
    return StudioListViewItem::compare(other, column, ascending);
}

bool ProjectItem::canModify(const ProjectElement *element)
{
    // A null element counts as not modifiable, so callers need not test for one.
    if (!element || !element->canModify())
        return false;
    // Every solution above counts: a solution linked into a read-only one
    // is read-only too.
    for (const ProjectElement *above = element->parentElement(); above; above = above->parentElement()) {
        if (above->isKind(ProjectElement::Solution) && !above->canModify())
            return false;
    }
    return true;
}

bool ProjectItem::isExcluded(ProjectElement *element, const QString &configuration)
{
    ProjectSystem *system = element ? element->projectSystem() : nullptr;
    if (!system)
        return false;
    // Without a project system or the property's definition the element counts as included. The
    // value must be exactly "Yes".
    const PropertyClass *definition = system->builtin(BuiltinProperty::BuildExcludeFromBuild);
    return definition && system->propertyValue(element, definition, configuration) == QLatin1String("Yes");
}

namespace {

// Reads what the element itself sets for "Common", so a flag does not depend on the active build
// configuration. The element must not be null.
QString ownCommonValue(ProjectElement *element, BuiltinProperty id)
{
    ProjectSystem *system = element->projectSystem();
    const PropertyClass *definition = system ? system->builtin(id) : nullptr;
    return definition ? system->ownPropertyValue(element, definition, QStringLiteral("Common")) : QString();
}

// The fill a flag names, as the palette strip gives it: the grey tones
// count among the fills, so the names after them keep their own codes.
int fillCodeOf(const QString &name)
{
    // Zero stands for no fill, which is why the callers test for a code above 0.
    return name.isEmpty() ? 0 : bookmarkFillFromName(name);
}

bool isDynamicFolder(const ProjectElement *element)
{
    // Null is accepted because a file's parent is passed in without a test.
    const ProjectSystem *system = element ? element->projectSystem() : nullptr;
    return system && element->isKind(ProjectElement::Folder) && system->isDynamicFolder(element);
}

} // namespace

IconFacts ProjectItem::iconFacts() const
{
    IconFacts facts;
    facts.kind = Kind(m_kind);
    facts.open = isOpen();
    facts.path = m_path.toString();
    facts.extraAssemblerSuffix = QString::fromLatin1(extraAssemblerSuffix());
    facts.favoriteProperty = isFavoriteProperty();
    ProjectElement *element = m_element;
    ProjectSystem *system = element ? element->projectSystem() : nullptr;
    // Rows without an element stop here with the kind, open state, path, suffix and favourite
    // mark; the remaining facts keep their defaults.
    if (!element || !system)
        return facts;
    const QString configuration = buildConfiguration();
    facts.modifiable = canModify(element);
    switch (m_kind) {
    case Solution:
        facts.hasFlag = fillCodeOf(ownCommonValue(element, BuiltinProperty::SolutionFlag)) > 0;
        facts.importedSolution = element->isLinked();
        break;
    case Project:
        facts.cmakeBound = isCMakeProject();
        facts.projectType = system->projectType(element, configuration);
        // Both sides are asked for "Common", so changing the build configuration does not change
        // this mark.
        facts.foreignPlatform =
            system->propertyValue(element, system->platformProperty(), QStringLiteral("Common"))
            != system->platformName(element, QStringLiteral("Common"));
        break;
    case Folder:
        facts.dynamicFolder = isDynamicFolder(element);
        facts.excluded = isExcluded(element, configuration);
        break;
    case File:
        facts.fileType = system->fileType(element, configuration);
        // The patterns are read from the settings on each call, so a changed list shows at the
        // next paint.
        facts.starred = matchesStarredFileName(starredPatterns(), text(0));
        facts.hasFlag = fillCodeOf(ownCommonValue(element, BuiltinProperty::FileFlag)) > 0;
        facts.inDynamicFolder = isDynamicFolder(element->parentElement());
        // Paths are resolved for this configuration first, since the base directory test depends
        // on them.
        element->resolvePaths(configuration);
        facts.outsideBaseDirectory = !element->isInsideBaseDirectory();
        facts.excluded = isExcluded(element, configuration);
        break;
    default:
        break;
    }
    facts.showDynamicOverlay = ProjectExplorerSettings::flag("Show Dynamic Overlay");
    facts.showNonLocalOverlay = ProjectExplorerSettings::flag("Show Non-Local Overlay");
    return facts;
}

QPixmap ProjectItem::pixmap(int column) const
{
    if (column != 0)
        return StudioListViewItem::pixmap(column);
    const IconChoice choice = projectItemIcon(iconFacts());
    int fill = 0;
    // The fill matters to the flag icon alone, so the property is not read for other roles.
    if (choice.role == ProjectIconRole::Flag && m_element)
        fill = fillCodeOf(ownCommonValue(m_element, isSolution() ? BuiltinProperty::SolutionFlag
                                                                 : BuiltinProperty::FileFlag));
    return overlayPixmap(projectIconPixmap(choice.role, fill), choice.marks);
}

QColor ProjectItem::textColor(int column) const
{
    if (column == 1 || column == 2)
        return statisticsColor(column);
    if (column != 0)
        return StudioListViewItem::textColor(column);
    // The colour depends on the active build configuration, so the same row can look different
    // after a switch.
    const bool excluded = m_element && isExcluded(m_element, buildConfiguration());
    switch (projectTextColor(Kind(m_kind), m_element != nullptr, excluded, ProjectExplorerSettings::flag("Color Nodes"))) {
    case ProjectTextColor::Grey: return QColor(128, 128, 128);
    case ProjectTextColor::DarkBlue: return QColor(0, 0, 160);
    case ProjectTextColor::DarkRed: return QColor(160, 0, 0);
    case ProjectTextColor::Green: return QColor(0, 128, 0);
    case ProjectTextColor::Base: break;
    }
    return StudioListViewItem::textColor(column);
}

namespace {

// File elements in a folder and its sub-folders, walked without recursion.
int countFiles(const ProjectElement *folder)
{
    int count = 0;
    // Folders still to be visited. For a folder with 2 files and a sub-folder with 3, the first
    // round counts 2 and appends the sub-folder, the second brings the count to 5, and the empty
    // list ends the loop.
    QList<const ProjectElement *> pending{folder};
    while (!pending.isEmpty()) {
        const ProjectElement *element = pending.takeLast();
        for (const ProjectElement *child = element->firstChildElement(); child; child = child->nextSiblingElement()) {
            if (child->isKind(ProjectElement::File))
                ++count;
            else if (child->isKind(ProjectElement::Folder))
                pending.append(child);
        }
    }
    return count;
}

int countProjects(const ProjectElement *solution)
{
    // Direct children alone are counted: projects inside a linked solution do not add to the
    // number.
    int count = 0;
    for (const ProjectElement *child = solution->firstChildElement(); child; child = child->nextSiblingElement()) {
        if (child->isKind(ProjectElement::Project))
            ++count;
    }
    return count;
}

bool hasConfigurationChild(const ProjectElement *element)
{
    for (const ProjectElement *child = element->firstChildElement(); child; child = child->nextSiblingElement()) {
        if (child->isKind(ProjectElement::Configuration))
            return true;
    }
    return false;
}

} // namespace

// The element must not be null for solution, folder and file rows, since it is used without a
// test; `annotation` checks it before calling.
AnnotationFacts ProjectItem::annotationFacts() const
{
    AnnotationFacts facts;
    facts.kind = Kind(m_kind);
    facts.countProjects = ProjectExplorerSettings::flag("Count Projects");
    facts.countFiles = ProjectExplorerSettings::flag("Count Files");
    facts.showModifiedProperties = ProjectExplorerSettings::flag("Show Modified Properties");
    facts.modifiable = canModify(m_element);
    if (m_kind == Solution && facts.countProjects)
        facts.projectCount = countProjects(m_element);
    if (m_kind == Folder) {
        // Counting walks the whole folder, so it is done only when the setting asks for it.
        if (facts.countFiles)
            facts.fileCount = countFiles(m_element);
        facts.hasOwnSettings = hasConfigurationChild(m_element);
    }
    // A child of any sort marks a file as having its own settings. A folder also holds files and
    // folders, so there a configuration child is looked for.
    if (m_kind == File)
        facts.hasOwnSettings = m_element->firstChild() != nullptr;
    return facts;
}

QString ProjectItem::annotation(int column, int line) const
{
    if (column != 0 || line != 0 || !m_element)
        return QString();
    return annotationText(annotationFacts());
}

void ProjectItem::paintCell(QPainter *painter, const QPalette &palette, int column, int width, int alignment)
{
    // Only queued: doing the work here would change the tree while it paints.
    if (m_refreshFlags != 0) {
        // The flags stay set here, so each paint asks again until they are cleared elsewhere.
        if (ProjectTreeHost *host = projectTreeHost())
            host->scheduleUrgentRefresh(this);
    }
    if (m_kind == Property && column == 0 && m_propertyValue) {
        paintPropertyCell(painter, palette, width);
        return;
    }
    StudioListViewItem::paintCell(painter, palette, column, width, alignment);
}

QString ProjectItem::propertyDisplayText(const PropertyValue *propertyValue)
{
    const QString value = propertyValue->propertyValue();
    const PropertyClass *definition = propertyValue->propertyClass();
    if (!definition)
        return value;
    const int type = definition->type();
    const bool integer = type == PropertyClass::Integer || type == PropertyClass::IntegerRange;
    const bool anyInteger = integer || type == PropertyClass::IntegerHex;
    // Zero is shown as the property's special text where it has one: with the special text "Auto",
    // a stored 0 reads "Auto". Hexadecimal properties take part too.
    if (anyInteger && !definition->specialValue().isEmpty() && propertyValue->intValue() == 0)
        return definition->specialValue();
    // Decimal types are formatted as numbers, so "1024" with the suffix "bytes" becomes the
    // formatted 1024, a space and "bytes". Hexadecimal values and texts that do not parse are
    // returned as stored.
    if (integer) {
        bool ok = false;
        const qint64 number = value.toLongLong(&ok);
        if (ok) {
            const QString suffix = definition->suffix();
            return suffix.isEmpty() ? formatNumber(number) : formatNumber(number) + QLatin1Char(' ') + suffix;
        }
    }
    return value;
}

void ProjectItem::paintPropertyCell(QPainter *painter, const QPalette &given, int width)
{
    const int h = height();
    // A copy, because the text colour may be changed below and the caller's palette is constant.
    QPalette palette = given;
    // Paired with the `restore` at the end, so the font and pen set here do not leak into the next
    // cell.
    painter->save();
    painter->fillRect(QRect(0, 0, width - 1, h), palette.color(QPalette::Base));
    const PropertyClass *definition = m_propertyValue->propertyClass();
    const QString label = (definition ? definition->shortDescription() : QString()) + QStringLiteral(": ");
    const QTx::ListView *view = listView();
    const auto *studioView = qobject_cast<const StudioListView *>(view);
    const QFont font = studioView ? StudioListView::cellFont(studioView, 0, bold(), underline(), false)
                                  : (view ? view->font() : painter->font());
    painter->setFont(font);
    // Every row but the current one writes its label in black; the current row keeps the given
    // text colour.
    if (!view || view->currentItem() != this)
        palette.setColor(QPalette::Text, Qt::black);
    if (isSelected())
        paintSelection(painter, palette, QRect(0, 0, width, h));
    else
        painter->fillRect(QRect(0, 0, width, h), backgroundColor());
    const QPixmap icon = pixmap(0);
    int x = 4;
    if (!icon.isNull()) {
        // The icon is centred by height: 16 by 16 pixels in a row 20 high is drawn at (2, 2), and
        // the label then starts at 22. Without an icon it starts at 4.
        painter->drawPixmap(2, (h - icon.height()) / 2, icon);
        x = icon.width() + 6;
    }
    const int vCentre = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    painter->setPen(palette.color(QPalette::Text));
    painter->drawText(QRect(x, 0, width - x, h), vCentre, label);
    // The value follows the measured label after a gap of 3 pixels.
    x += QFontMetrics(font).horizontalAdvance(label) + 3;
    painter->setPen(palette.color(QPalette::Mid));
    QString value = propertyDisplayText(m_propertyValue.get());
    // The stored text is tested, not the display text, so an unset value reads "None" in italics
    // even when a special text was chosen above.
    if (m_propertyValue->propertyValue().isEmpty()) {
        QFont italic = font;
        italic.setItalic(true);
        painter->setFont(italic);
        value = QStringLiteral("None");
    }
    // In a narrow column `x` can pass the cell's width; the rectangle then gets width 0 instead of
    // a negative one.
    painter->drawText(QRect(x, 0, qMax(0, width - x), h), vCentre, value);
    painter->restore();
}

QString ProjectItem::filePath() const
{
    if ((isSolution() || isFile()) && m_element) {
        // Paths depend on the build configuration, so they are resolved before each read.
        m_element->resolvePaths(buildConfiguration());
        return m_element->resolvedPath().toString();
    }
    // Project, folder, property and text rows have no file path and give an empty text.
    return isOutputFile() ? m_path.toString() : QString();
}

Path ProjectItem::sourceControlPath() const
{
    if ((isSolution() || isFile()) && m_element) {
        m_element->resolvePaths(buildConfiguration());
        return m_element->resolvedPath();
    }
    // Unlike `filePath`, this answers with `m_path` for all other kinds of row.
    return m_path;
}

bool ProjectItem::isWritable() const
{
    if (!m_element)
        return false;
    // The kind is not looked at, so project and folder rows are answered from their element's
    // resolved path too.
    m_element->resolvePaths(buildConfiguration());
    return m_element->resolvedPath().isWritable();
}

std::unique_ptr<PropertyValueList> ProjectItem::properties(const QString &configuration) const
{
    if (isNode())
        return nullptr;
    if (isOutputFile()) {
        // An output file has no element to lead to a project system, so the GUI host's is used,
        // and the values describe the file itself.
        ProjectSystem *system = guiHost() ? guiHost()->projectSystem() : nullptr;
        return system ? system->fileInformationValues(m_path) : nullptr;
    }
    // A property row has no element and answers with the properties of its owner.
    ProjectElement *element = m_element ? m_element : m_propertyOwner;
    ProjectSystem *system = element ? element->projectSystem() : nullptr;
    if (!system)
        return nullptr;
    std::unique_ptr<PropertyValueList> values = system->propertyValues(element, configuration);
    if (isControlled()) {
        // The project system may return no list; one is made so that the source-control values
        // still have a place.
        if (!values)
            values = std::make_unique<PropertyValueList>(true);
        const ProjectTreeHost *host = projectTreeHost();
        appendSourceControlValues(*values, m_sourceControlStatus,
                                  host ? host->sourceControlContext() : SourceControlStatusContext());
    }
    return values;
}

bool ProjectItem::isFavoriteProperty() const
{
    if (!isProperty() || !m_propertyValue || !m_propertyValue->propertyClass())
        return false;
    const ProjectTreeHost *host = projectTreeHost();
    if (!host || !host->hasPropertiesWindow())
        return false;
    // This key lies outside the Project Explorer group, so it goes to `value` in full; `flag`
    // would put the wrong path in front.
    const EnvironmentPropertyValue *grouped =
        ProjectExplorerSettings::value(QStringLiteral("Environment/Properties Windows/Favorites Grouped"));
    if (!grouped || !grouped->booleanValue())
        return false;
    return ProjectExplorerSettings::list("Favorite Properties").contains(m_propertyValue->propertyClass()->name());
}

void ProjectItem::writeOpenState(QDomDocument &document, QDomElement &parent, const QString &prefix) const
{
    // Depth first in tree order, with a stack of its own rather than
    // recursion: a deep tree cannot run the call stack out.
    QList<std::pair<const ProjectItem *, QString>> pending{{this, prefix}};
    while (!pending.isEmpty()) {
        const auto [row, above] = pending.takeLast();
        // A closed row is dropped together with everything below it, so an open folder under a
        // closed project is not recorded. Property and output rows end here too.
        if (!row->isOpen() || !(row->isSolution() || row->isProject() || row->isFolder()))
            continue;
        // The key is the path of bare names joined by semicolons: project "App" with folder "Src"
        // gives "App" and then "App;Src", each after the prefix if there is one.
        const QString key = above.isEmpty() ? row->m_name : above + QLatin1Char(';') + row->m_name;
        const ProjectSessionItem record(key);
        QDomElement written;
        writeObjectProperties(document, parent, &record, written);
        // Children are appended last to first because the list is read from its end: for A and B,
        // A is taken first, and A's own children come before B.
        for (int i = row->childCount() - 1; i >= 0; --i) {
            if (const auto *child = dynamic_cast<const ProjectItem *>(row->child(i)))
                pending.append({child, key});
        }
    }
}

ProjectItem *findChildByText(QTreeWidgetItem *parent, const QString &text)
{
    if (!parent)
        return nullptr;
    for (int i = 0; i < parent->childCount(); ++i) {
        QTreeWidgetItem *row = parent->child(i);
        // Compares the text shown in column 0, which for an element row can differ from its bare
        // name. The first match ends the search, and the result is null if that row is not a
        // ProjectItem.
        if (row->text(0) == text)
            return dynamic_cast<ProjectItem *>(row);
    }
    return nullptr;
}
