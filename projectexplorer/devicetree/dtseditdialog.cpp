#include "projectexplorer/devicetree/dtseditdialog.h"

#include "icons/images.h"
#include "projectexplorer/cmake/logotitle.h"
#include "projectexplorer/devicetree/dtslistviewitem.h"
#include "support/gui/widgethelpers.h"
#include "widgets/controls/studioframe.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/itemviews/studiolistview.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <functional>

namespace {

// The overlay's name of a node row (DeviceTreeNode::reference).
constexpr int referenceRole = Qt::UserRole + 1;

QString referenceOf(const QTreeWidgetItem *row)
{
    const QString reference = row->data(0, referenceRole).toString();
    return reference.isEmpty() ? row->text(0) : reference;
}

} // namespace

DTSEditDialog::DTSEditDialog(QWidget *parent, const QString &compiledText, const QString &overlayText)
    : StudioDialog(parent, "DTSEditDialog", true, "DTS Edit Dialog", sizeForHeight(600, 2))
{
    setCaption(QStringLiteral("Device Tree"));
    addLogoTitle(this, QStringLiteral("Edit Device Tree Properties"));
    auto *layout = new QVBoxLayout(mainFrame());
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(5);
    auto *row = new QHBoxLayout;
    m_searchBox = new SearchBox(mainFrame(), "DTSSearchBox");
    m_searchBox->setMinimumWidth(50);
    m_searchBox->setHintText(QStringLiteral("Search Properties"));
    m_showOverlayed = new QCheckBox(QStringLiteral("Show Overlayed Properties"), mainFrame());
    row->addWidget(m_searchBox);
    row->addWidget(m_showOverlayed);
    layout->addLayout(row);
    m_listView = new StudioListView(mainFrame(), "DTSListView");
    m_listView->addColumn(QStringLiteral("name"));
    m_listView->addColumn(QStringLiteral("value"));
    m_listView->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_listView->setLineWidth(1);
    m_listView->setItemMargin(1);
    m_listView->setRootIsDecorated(true);
    m_listView->setAllColumnsShowFocus(true);
    m_listView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_listView->setSortingEnabled(false);
    m_listView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_listView->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_listView->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(m_listView, 1);
    setButtons(0x2101, 0x4202);

    connect(m_searchBox->lineEdit(), &QLineEdit::textChanged, this, &DTSEditDialog::textChanged);
    connect(m_showOverlayed, &QCheckBox::stateChanged, this, &DTSEditDialog::showOverlayedChanged);
    connect(m_listView, &QTx::ListView::itemRenamed, this, &DTSEditDialog::itemRenamed);
    connect(m_listView, &QWidget::customContextMenuRequested, this, [this](const QPoint &point) {
        contextMenuRequested(m_listView->itemAt(point), m_listView->viewport()->mapToGlobal(point),
                             m_listView->columnAt(point.x()));
    });
    connect(m_listView, &QTreeWidget::itemDoubleClicked, this, [](QTreeWidgetItem *item) {
        if (auto *property = dynamic_cast<DTSListViewItem *>(item))
            property->startRename(1);
    });

    m_overlay.read(overlayText);
    buildRows(compiledText);
}

DTSEditDialog::~DTSEditDialog() = default;

void DTSEditDialog::buildRows(const QString &compiledText)
{
    const std::unique_ptr<DeviceTreeNode> tree = readCompiledDeviceTree(compiledText, m_overlay);
    if (!tree)
        return;
    auto *root = new StudioListViewItem(m_listView, nullptr, tree->first);
    root->setData(0, referenceRole, tree->reference);
    m_root = root;
    // The tree is walked with an explicit stack: a deep source must not
    // exhaust the call stack.
    struct Pending {
        const DeviceTreeNode *node;
        QTreeWidgetItem *row;
    };
    QList<Pending> pending{{tree.get(), root}};
    while (!pending.isEmpty()) {
        const Pending next = pending.takeLast();
        QTreeWidgetItem *last = nullptr;
        for (const auto &child : next.node->children) {
            if (child->isProperty) {
                auto *property = new DTSListViewItem(next.row, last, child->first, child->second);
                property->setBold(child->overlayed);
                last = property;
            } else {
                auto *node = new StudioListViewItem(next.row, last, child->first, child->second);
                node->setPixmap(0, *deviceTreeNodePixmap());
                node->setData(0, referenceRole, child->reference);
                last = node;
                pending.append({child.get(), node});
            }
        }
    }
    root->setExpanded(true);
}

void DTSEditDialog::itemRenamed(QTreeWidgetItem *item, int column)
{
    auto *property = dynamic_cast<DTSListViewItem *>(item);
    if (!property || !property->parent() || column != 1)
        return;
    const QString label = referenceOf(property->parent());
    const QString value = editedDeviceTreeValue(property->textBeforeRename, property->text(1));
    property->setText(1, value);
    property->setBold(true);
    m_overlay.setOverlayEntry(label, property->text(0), value);
}

void DTSEditDialog::closeAll()
{
    for (QTreeWidgetItemIterator it(m_listView); *it; ++it)
        (*it)->setExpanded(false);
}

void DTSEditDialog::openWithAncestors(QTreeWidgetItem *item)
{
    for (QTreeWidgetItem *row = item; row; row = row->parent())
        row->setExpanded(true);
}

void DTSEditDialog::textChanged(const QString &text)
{
    closeAll();
    if (text.isEmpty()) {
        if (m_root)
            m_root->setExpanded(true);
        return;
    }
    for (QTreeWidgetItemIterator it(m_listView); *it; ++it) {
        if ((*it)->text(0).contains(text, Qt::CaseSensitive))
            openWithAncestors(*it);
    }
}

void DTSEditDialog::showOverlayedChanged(int state)
{
    closeAll();
    if (state == Qt::Unchecked) {
        if (m_root)
            m_root->setExpanded(true);
        return;
    }
    for (QTreeWidgetItemIterator it(m_listView); *it; ++it) {
        auto *row = dynamic_cast<StudioListViewItem *>(*it);
        if (row && row->bold())
            openWithAncestors(row);
    }
}

StudioPopupMenu *DTSEditDialog::contextMenuFor(QTreeWidgetItem *item)
{
    auto *row = dynamic_cast<DTSListViewItem *>(item);
    if (!row || !row->bold())
        return nullptr;
    delete m_menu;
    m_menu = new StudioPopupMenu(this, "DTSOverlayMenu");
    m_menu->addAction(QStringLiteral("Remove &Overlay"), this, &DTSEditDialog::removeOverlay);
    return m_menu;
}

void DTSEditDialog::contextMenuRequested(QTreeWidgetItem *item, const QPoint &point, int)
{
    if (StudioPopupMenu *menu = contextMenuFor(item))
        menu->exec(point);
}

void DTSEditDialog::removeOverlay()
{
    QTreeWidgetItem *row = m_listView->currentItem();
    if (!row || !row->parent())
        return;
    if (m_overlay.removeOverlayEntry(referenceOf(row->parent()), row->text(0)))
        delete row;
}
