/*
 * Shows names as checkable rows and turns the checked rows, top to bottom, back into a ';' list.
 * Construction makes an empty tree and its buttons; setPropertyValue then fills the tree through
 * availableItems, selectedItems and displayText, which subclasses override to suit dependencies,
 * configurations or link inputs. Buttons and Alt keys meet in moveCurrent, and the tree itself is
 * the sole record of order and choice until value() reads it.
 */
#include "properties/stringlistchooserpropertyeditor.h"

#include "project/projectelement.h"
#include "project/projectpropertyvalue.h"
#include "project/projectsystem.h"
#include "projectsystems/standard/standardprojectsystem.h"
#include "widgets/controls/studioframe.h"
#include "widgets/itemviews/studiotreewidget.h"
#include "widgets/itemviews/studiotreewidgetitem.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace stringlistchooser {

// The name a row stands for, beside the text it shows.
constexpr int itemNameRole = Qt::UserRole + 1;
const QString commonConfigurationName = QStringLiteral("Common");

// The solution whose projects a dependency may name.
ProjectElement *solutionFor(const ProjectPropertyValue *value)
{
    ProjectElement *element = value->element();
    if (element && element->isKind(ProjectElement::Solution))
        return element;
    return value->projectSystem()->solution();
}

} // namespace stringlistchooser

StringListChooserPropertyEditor::StringListChooserPropertyEditor(PropertyValue *value, QWidget *parent,
                                                                 const char *name)
    : PropertyEditor(value, parent, name)
{
    // Makes the widgets but no rows: availableItems is pure virtual and has no override to call
    // while this constructor runs, so setPropertyValue must follow to fill the tree.
    createLayout(false, false);
}

void StringListChooserPropertyEditor::createEditingWidget(QGridLayout *grid, int row)
{
    QWidget *main = mainFrame();
    grid->addWidget(leftLabel(labelText()), row, 0, 1, 2);

    m_tree = new StudioTreeWidget(main);
    m_tree->setObjectName(QStringLiteral("string-list-chooser-tree"));
    m_tree->setColumnCount(1);
    m_tree->setHeaderLabels({QStringLiteral("Hidden")});
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(false);
    m_tree->setFocusPolicy(Qt::StrongFocus);
    m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tree->installEventFilter(this);
    grid->addWidget(m_tree, row + 1, 0, 1, 2);

    grid->addWidget(leftLabel(tr("Use Alt+Up and Alt+Down to change order")), row + 2,
                    0, 1, 2);

    auto *buttons = new QWidget(main);
    buttons->setBackgroundRole(QPalette::Base);
    buttons->setAutoFillBackground(true);
    auto *buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(0);
    buttonRow->addStretch(1);
    m_moveUpButton = new QPushButton(tr("Move &Up"), buttons);
    m_moveDownButton = new QPushButton(tr("Move &Down"), buttons);
    // Without focus of their own the buttons leave it in the tree, so Alt+Up and Alt+Down still
    // work after a click.
    m_moveUpButton->setFocusPolicy(Qt::NoFocus);
    m_moveDownButton->setFocusPolicy(Qt::NoFocus);
    buttonRow->addWidget(m_moveUpButton);
    buttonRow->addSpacing(10);
    buttonRow->addWidget(m_moveDownButton);
    grid->addWidget(buttons, row + 3, 0, 1, 2);
    for (int r = row; r <= row + 3; ++r)
        grid->setRowStretch(r, 0);

    connect(m_moveUpButton, &QPushButton::clicked, this, &StringListChooserPropertyEditor::buildEarlier);
    connect(m_moveDownButton, &QPushButton::clicked, this, &StringListChooserPropertyEditor::buildLater);
    updateButtons();
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &StringListChooserPropertyEditor::itemDoubleClicked);
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, &StringListChooserPropertyEditor::updateButtons);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &StringListChooserPropertyEditor::updateButtons);
}

void StringListChooserPropertyEditor::setPropertyValue(PropertyValue *value)
{
    PropertyEditor::setPropertyValue(value);
    m_tree->clear();
    // A plain value, or one without a project system, becomes null here. The subclasses then offer
    // no names, but selectedItems still reads the stored text, so chosen names stay visible and
    // checked.
    auto *project = dynamic_cast<ProjectPropertyValue *>(value);
    if (project && !project->projectSystem())
        project = nullptr;
    // The offered names first: working them out also decides how rows show.
    const QStringList available = availableItems(project);
    const QStringList selected = selectedItems(project);
    // Chosen names get a row even when they are not offered, or value() would drop them. With
    // "b;x" stored and a, b, c offered, the rows are b and x checked, then a and c unchecked, and
    // value() gives "b;x" again.
    for (const QString &item : selected)
        appendRow(item, displayText(item), true);
    for (const QString &item : available) {
        if (!selected.contains(item))
            appendRow(item, displayText(item), false);
    }
    updateButtons();
}

void StringListChooserPropertyEditor::appendRow(const QString &item, const QString &shown, bool checked)
{
    auto *row = new StudioTreeWidgetItem(m_tree);
    row->setText(0, shown);
    row->setData(0, stringlistchooser::itemNameRole, item);
    row->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    row->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

QString StringListChooserPropertyEditor::itemName(const QTreeWidgetItem *row)
{
    return row->data(0, stringlistchooser::itemNameRole).toString();
}

QString StringListChooserPropertyEditor::value() const
{
    QStringList chosen;
    for (int index = 0; index < m_tree->topLevelItemCount(); ++index) {
        const QTreeWidgetItem *row = m_tree->topLevelItem(index);
        if (row->checkState(0) == Qt::Checked)
            chosen.append(itemName(row));
    }
    return chosen.join(QLatin1Char(';'));
}

QStringList StringListChooserPropertyEditor::selectedItems(ProjectPropertyValue *value)
{
    const PropertyValue *edited = value ? value : propertyValue();
    QString text = edited ? edited->stringValue() : QString();
    // Line breaks are removed, not treated as separators: a break after a ';' vanishes, but a
    // break between "a" and "b" gives the one name "ab".
    text.remove(QLatin1Char('\n'));
    text.remove(QLatin1Char('\r'));
    return text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

void StringListChooserPropertyEditor::buildEarlier()
{
    moveCurrent(-1);
}

void StringListChooserPropertyEditor::buildLater()
{
    moveCurrent(1);
}

void StringListChooserPropertyEditor::moveCurrent(int offset)
{
    QTreeWidgetItem *current = m_tree->currentItem();
    if (!current)
        return;
    const int from = m_tree->indexOfTopLevelItem(current);
    const int to = from + offset;
    if (from < 0 || to < 0 || to >= m_tree->topLevelItemCount())
        return;
    // The row keeps its check state and name while it is out, but the tree does not own it until
    // it is inserted again. The target index counts rows after the removal: in A, B, C, moving A
    // down leaves B, C and inserts at 1, giving B, A, C.
    QTreeWidgetItem *row = m_tree->takeTopLevelItem(from);
    m_tree->insertTopLevelItem(to, row);
    // Removal makes another row current; restoring this one lets repeated moves carry the same
    // row.
    m_tree->setCurrentItem(row);
    updateButtons();
}

void StringListChooserPropertyEditor::itemDoubleClicked(QTreeWidgetItem *item, int column)
{
    if (!item)
        return;
    item->setCheckState(column, item->checkState(column) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void StringListChooserPropertyEditor::updateButtons()
{
    if (!m_moveUpButton || !m_tree)
        return;
    QTreeWidgetItem *current = m_tree->currentItem();
    // The limits match those of moveCurrent. With three rows, index 0 allows Down, 1 both and 2
    // Up; without a current row, -1 disables both.
    const int index = current ? m_tree->indexOfTopLevelItem(current) : -1;
    m_moveUpButton->setEnabled(index > 0);
    m_moveDownButton->setEnabled(index >= 0 && index + 1 < m_tree->topLevelItemCount());
}

bool StringListChooserPropertyEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_tree && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Arrow keys carry the keypad modifier on some platforms, so it is ignored. Alt together
        // with Shift or Ctrl is left to the tree.
        const bool altOnly = (key->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier;
        if (altOnly && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            moveCurrent(key->key() == Qt::Key_Up ? -1 : 1);
            // Swallowed even when the row is already at the edge, or the tree would handle the key
            // as well.
            return true;
        }
    }
    return PropertyEditor::eventFilter(watched, event);
}

ProjectDependencyEditor::ProjectDependencyEditor(PropertyValue *value, QWidget *parent, const char *name,
                                                 bool markCycles)
    : StringListChooserPropertyEditor(value, parent, name), m_markCycles(markCycles)
{
}

QString ProjectDependencyEditor::cycleMark()
{
    return tr(" (would cause cycle)");
}

QStringList ProjectDependencyEditor::availableItems(ProjectPropertyValue *value)
{
    m_cyclicProjects.clear();
    if (!value)
        return {};
    ProjectSystem *system = value->projectSystem();
    ProjectElement *edited = value->element();
    const ProjectElement *solution = stringlistchooser::solutionFor(value);
    if (!solution)
        return {};
    QStringList items;
    // The index is a map: its names come in ascending order.
    const QMap<QString, ProjectElement *> &projects = solution->projectIndex();
    for (auto it = projects.cbegin(); it != projects.cend(); ++it) {
        if (it.value() == edited)
            continue;
        items.append(it.key());
        if (!m_markCycles || !edited)
            continue;
        // A fresh list per project keeps what one reaches out of the next check. If A is edited
        // and B depends on A, the list for B holds A, so ticking B would close a loop and B is
        // marked.
        QList<ProjectElement *> reached;
        system->addProjectAndDependencies(it.value(), stringlistchooser::commonConfigurationName, reached);
        if (reached.contains(edited))
            m_cyclicProjects.append(it.key());
    }
    return items;
}

QString ProjectDependencyEditor::displayText(const QString &item) const
{
    // Relies on the last availableItems call, which fills the marks; a row that is already ticked
    // gets its mark as well.
    return m_cyclicProjects.contains(item) ? item + cycleMark() : item;
}

QStringList BatchBuildConfigurationsEditor::selectedItems(ProjectPropertyValue *value)
{
    if (!value)
        return StringListChooserPropertyEditor::selectedItems(value);
    // The rows hold the matched names, so value() returns those names and not the wildcard they
    // came from.
    return value->projectSystem()->matchingConfigurations(value->element(), value->configuration());
}

QStringList BatchBuildConfigurationsEditor::availableItems(ProjectPropertyValue *value)
{
    if (!value)
        return {};
    return value->projectSystem()->configurationNames(value->element(), ProjectSystem::PublicConfigurations);
}

QStringList LinkOrderPropertyEditor::availableItems(ProjectPropertyValue *value)
{
    // Another kind of project system offers no inputs; names already stored still appear, through
    // the inherited selectedItems.
    auto *system = value ? dynamic_cast<StandardProjectSystem *>(value->projectSystem()) : nullptr;
    ProjectElement *project = value ? value->element() : nullptr;
    if (!system || !project)
        return {};
    QStringList names;
    // Inputs missing from the stored order end up unchecked below the chosen ones: "b;a" stored
    // with a, b, c found shows b, a, c.
    system->linkInputFileNames(project->firstChildElement(), value->configuration(), false, names);
    return names;
}
