/*
 * Lets the user tick debugger registers in a two-level tree and hands the ticked ones back as
 * "group/register" paths. The constructor builds the tree once through fill, and
 * setSelectedRegisters ticks the same rows again when the dialog is reused. The check marks are
 * the working state: itemChanged carries a tick between groups and registers, while the search
 * only hides rows and leaves the marks alone. Only accept turns the marks into the result list, so
 * a cancelled dialog keeps its former result.
 */
#include "debugwindows/registerschooserdialog.h"

#include "debugger/symbolic/debuggerregister.h"
#include "debugger/symbolic/symbolicdebuggerinterface.h"
#include "debugwindows/model/registermodel.h"
#include "widgets/controls/studioframe.h"
#include "widgets/dialogs/messageboxtitlelabel.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/inputs/studiolineedit.h"
#include "support/gui/waitcursor.h"
#include "widgets/kernel/studiolineargradient.h"

#include <QApplication>
#include <QBoxLayout>
#include <QPushButton>
#include <QSizeGrip>

namespace {

// Setting the whole set replaces Qt's defaults, so rows cannot be dragged, dropped on or edited.
// Auto-tristate is absent: updateGroupState works out a group's mark itself.
constexpr Qt::ItemFlags rowFlags = Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;

QString hexAddress(quint64 address)
{
    return QStringLiteral("0x") + QString::number(address, 16);
}

} // namespace

RegistersChooserTreeWidget::RegistersChooserTreeWidget(QWidget *parent) : StudioTreeWidget(parent)
{
    setObjectName(QStringLiteral("registers-chooser-tree"));
}

RegistersChooserTreeWidgetItem::RegistersChooserTreeWidgetItem(int key) : m_key(key)
{
    setFlags(rowFlags);
}

RegistersChooserTreeWidgetItem::RegistersChooserTreeWidgetItem(QTreeWidgetItem *parent, int key)
    : StudioTreeWidgetItem(parent), m_key(key)
{
    setFlags(rowFlags);
}

bool RegistersChooserTreeWidgetItem::operator<(const QTreeWidgetItem &other) const
{
    // A row of another type has no key to compare, so Qt's own ordering takes over.
    const auto *row = dynamic_cast<const RegistersChooserTreeWidgetItem *>(&other);
    if (!row)
        return QTreeWidgetItem::operator<(other);
    return registermodel::chooserKeyLess(m_key, text(0), row->m_key, row->text(0));
}

RegistersChooserDialog::RegistersChooserDialog(SymbolicDebuggerInterface *debugger, const QStringList &selected,
                                               QWidget *parent)
    : StudioDialog(parent, "RegistersChooserDialog", false, "Registers Chooser Dialog", QSize(800, 600),
                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint),
      m_selectedRegisters(selected)
{
    const WaitCursor wait;
    setCaption(QStringLiteral("Choose Registers"));
    addTitle(QString(), StudioLinearGradient(46));
    if (titleLabel())
        titleLabel()->setText(QStringLiteral("Choose Registers"));
    auto *layout = new QVBoxLayout(mainFrame());
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(5);
    m_search = new SearchBox(mainFrame(), "registers-chooser-search", 2);
    m_search->setHintText(QStringLiteral("Search Registers"));
    m_search->lineEdit()->setHintAlwaysShown(true);
    layout->addWidget(m_search);
    connect(m_search->lineEdit(), &QLineEdit::textChanged, this, &RegistersChooserDialog::filterTextChanged);
    m_tree = new RegistersChooserTreeWidget(mainFrame());
    m_tree->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Address")});
    m_tree->setFocusPolicy(Qt::StrongFocus);
    m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(m_tree);
    fill(debugger, selected);
    connect(m_tree, &QTreeWidget::itemChanged, this, &RegistersChooserDialog::itemChanged);

    auto *buttons = new QHBoxLayout(buttonFrame(true));
    buttons->setContentsMargins(11, 11, 11, 11);
    buttons->setSpacing(8);
    buttons->addStretch(100);
    auto *ok = new QPushButton(QStringLiteral("OK"), buttonFrame(true));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &RegistersChooserDialog::accept);
    buttons->addWidget(ok);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), buttonFrame(true));
    connect(cancel, &QPushButton::clicked, this, &RegistersChooserDialog::reject);
    buttons->addWidget(cancel);
}

// Makes one pass over the CPU groups and one over the peripheral groups. Without a debugger the
// tree stays empty.
void RegistersChooserDialog::fill(SymbolicDebuggerInterface *debugger, const QStringList &selected)
{
    m_tree->setUpdatesEnabled(false);
    m_tree->setSortingEnabled(false);
    QList<QTreeWidgetItem *> groups;
    for (int pass = 0; pass < 2 && debugger; ++pass) {
        const QStringList names = pass == 0 ? debugger->registerGroupNames() : debugger->peripheralGroupNames();
        int cpuKey = 0;
        for (const QString &name : names) {
            // Three CPU groups get the keys -1, -2 and -3, while peripheral groups share the key
            // 0.
            auto *group = new RegistersChooserTreeWidgetItem(pass == 0 ? --cpuKey : 0);
            group->setText(0, name);
            group->setCheckState(0, Qt::Unchecked);
            groups << group;
            // Filled in only by the peripheral lookup, so a CPU group shows no address.
            quint64 start = 0;
            const QList<DebuggerRegister *> *registers =
                pass == 0 ? debugger->registersOfGroup(name) : debugger->registersOfPeripheralGroup(name, start);
            // A group for which the debugger returns no list stays in the tree as a bare, unticked
            // row.
            if (!registers)
                continue;
            if (start != 0)
                group->setText(1, hexAddress(start));
            int key = 0;
            for (const DebuggerRegister *reg : *registers) {
                auto *row = new RegistersChooserTreeWidgetItem(group, ++key);
                row->setText(0, reg->name);
                if (!reg->isCPURegister && reg->showsAddress)
                    row->setText(1, hexAddress(reg->value));
                // The path must be spelled as pathOf spells it, or registers from an earlier
                // result would not be found and ticked.
                row->setCheckState(0, selected.contains(name + QLatin1Char('/') + reg->name) ? Qt::Checked
                                                                                              : Qt::Unchecked);
            }
            updateGroupState(group);
        }
    }
    // The rows are complete before they enter the tree, so setting their texts and marks emits no
    // item changes, and one sort at the end is enough.
    m_tree->insertTopLevelItems(0, groups);
    m_tree->fitColumnsAndStretch(0);
    m_tree->setUpdatesEnabled(true);
    m_tree->sortByColumn(0, Qt::AscendingOrder);
}

QString RegistersChooserDialog::pathOf(const QTreeWidgetItem *row)
{
    return row->parent() ? row->parent()->text(0) + QLatin1Char('/') + row->text(0) : row->text(0);
}

// Of three registers, 0 ticked gives Unchecked, 2 PartiallyChecked and 3 Checked. The childCount
// test keeps 0 of 0 from counting as all ticked.
void RegistersChooserDialog::updateGroupState(QTreeWidgetItem *group)
{
    int checked = 0;
    for (int i = 0; i < group->childCount(); ++i)
        if (group->child(i)->checkState(0) == Qt::Checked)
            ++checked;
    if (group->childCount() > 0 && checked == group->childCount())
        group->setCheckState(0, Qt::Checked);
    else
        group->setCheckState(0, checked > 0 ? Qt::PartiallyChecked : Qt::Unchecked);
}

void RegistersChooserDialog::setSelectedRegisters(const QStringList &paths)
{
    // Without the block each mark set here would run itemChanged. A group set to PartiallyChecked
    // would then count as ticked and tick its registers.
    const QSignalBlocker blocker(m_tree);
    for (int g = 0; g < m_tree->topLevelItemCount(); ++g) {
        QTreeWidgetItem *group = m_tree->topLevelItem(g);
        for (int i = 0; i < group->childCount(); ++i)
            group->child(i)->setCheckState(0, paths.contains(pathOf(group->child(i))) ? Qt::Checked : Qt::Unchecked);
        // A group without registers counts as all ticked.
        if (group->childCount() == 0)
            group->setCheckState(0, Qt::Checked);
        else
            updateGroupState(group);
    }
}

// Spreads one changed mark: from a register to the other selected registers and up to its group,
// or from a group down to its registers. Signals are blocked because the marks set here would call
// this slot again.
void RegistersChooserDialog::itemChanged(QTreeWidgetItem *item, int column)
{
    const QSignalBlocker blocker(m_tree);
    // PartiallyChecked counts as ticked.
    const Qt::CheckState state = item->checkState(column) != Qt::Unchecked ? Qt::Checked : Qt::Unchecked;
    if (QTreeWidgetItem *group = item->parent()) {
        for (QTreeWidgetItem *selected : m_tree->selectedItems())
            if (selected->parent())
                selected->setCheckState(0, state);
        // Set separately, since the row whose box was clicked need not be part of the selection.
        item->setCheckState(0, state);
        updateGroupState(group);
        return;
    }
    // Registers hidden by the search keep their marks, so ticking a group while filtering ticks
    // only the matches.
    for (int i = 0; i < item->childCount(); ++i)
        if (!item->child(i)->isHidden())
            item->child(i)->setCheckState(column, state);
}

void RegistersChooserDialog::filterTextChanged(const QString &text)
{
    if (m_tree->topLevelItemCount() == 0)
        return;
    const QString wanted = text.toLower();
    for (int g = 0; g < m_tree->topLevelItemCount(); ++g) {
        QTreeWidgetItem *group = m_tree->topLevelItem(g);
        int shown = 0;
        for (int i = 0; i < group->childCount(); ++i) {
            QTreeWidgetItem *row = group->child(i);
            // A match on the group's name or address shows its registers too, whatever they are
            // called.
            const bool match = group->text(0).toLower().contains(wanted) || row->text(0).toLower().contains(wanted)
                               || group->text(1).toLower().contains(wanted)
                               || row->text(1).toLower().contains(wanted);
            row->setHidden(!match);
            if (match)
                ++shown;
        }
        // With a search text, groups without a shown register vanish and the others open. Clearing
        // the text shows the groups again, collapsed.
        group->setHidden(!text.isEmpty() && shown == 0);
        group->setExpanded(!text.isEmpty() && shown > 0);
    }
}

void RegistersChooserDialog::accept()
{
    StudioDialog::accept();
    m_selectedRegisters.clear();
    // Hidden rows are collected as well, so a search still active on OK drops no ticked register.
    for (int g = 0; g < m_tree->topLevelItemCount(); ++g) {
        QTreeWidgetItem *group = m_tree->topLevelItem(g);
        for (int i = 0; i < group->childCount(); ++i)
            if (group->child(i)->checkState(0) == Qt::Checked)
                m_selectedRegisters << pathOf(group->child(i));
    }
}
