#include "debugger/host/gui/hostprocessesdialog.h"

#include "debugger/host/tools/hostprocesslistmodel.h"
#include "support/gui/widgethelpers.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/inputs/studiolineedit.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The golden-ratio shape of sizeForHeight.
constexpr int goldenShape = 2;

} // namespace

HostProcessesDialog::HostProcessesDialog(QWidget *parent, const QString &processRoot)
    : QDialog(parent),
      m_processes(new HostProcessListModel(this, processRoot)),
      m_processTable(new QTableWidget(0, HostProcessListModel::ColumnCount, this)),
      m_filterBox(new SearchBox(this, nullptr, SearchBox::ClearButton)),
      m_attachButton(new QPushButton(QStringLiteral("Attach"), this))
{
    setMinimumSize(sizeForHeight(350, goldenShape));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(createFilterRow());
    layout->addWidget(createProcessGroup());
    layout->addLayout(createButtonRow());
    refill();
    activateWindow();
}

QLayout *HostProcessesDialog::createFilterRow()
{
    m_filterBox->setObjectName(QStringLiteral("package-manager-filter"));
    m_filterBox->setFixedWidth(220);
    m_filterBox->setHintText(QStringLiteral("Filter Processes"));
    m_filterBox->lineEdit()->setHintAlwaysShown(true);
    connect(m_filterBox->lineEdit(), &QLineEdit::textChanged, this, &HostProcessesDialog::applyFilter);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(m_filterBox);
    return row;
}

QWidget *HostProcessesDialog::createProcessGroup()
{
    auto *group = new QGroupBox(QStringLiteral("Processes"), this);
    auto *layout = new QVBoxLayout(group);
    setUpTable();
    layout->addWidget(m_processTable);
    auto *refresh = new QPushButton(QStringLiteral("Refresh"), group);
    connect(refresh, &QPushButton::clicked, this, &HostProcessesDialog::refreshClicked);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(refresh);
    layout->addLayout(row);
    return group;
}

QLayout *HostProcessesDialog::createButtonRow()
{
    m_attachButton->setDefault(true);
    connect(m_attachButton, &QPushButton::clicked, this, &HostProcessesDialog::attachClicked);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(m_attachButton);
    row->addWidget(cancel);
    return row;
}

void HostProcessesDialog::setUpTable()
{
    m_processTable->setHorizontalHeaderLabels({QStringLiteral("ID"), QStringLiteral("Process")});
    m_processTable->verticalHeader()->hide();
    m_processTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_processTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_processTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_processTable->horizontalHeader()->setStretchLastSection(true);
    m_processTable->setSortingEnabled(true);
    m_processTable->sortByColumn(HostProcessListModel::NameColumn, Qt::AscendingOrder);
    connect(m_processTable, &QTableWidget::cellDoubleClicked, this, &HostProcessesDialog::tableDoubleClicked);
}

void HostProcessesDialog::refill()
{
    m_processes->refresh();
    const QList<HostProcessEntry> &entries = m_processes->entries();
    // Sorting while items go in would move rows under the loop.
    m_processTable->setSortingEnabled(false);
    m_processTable->clearContents();
    m_processTable->setRowCount(int(entries.size()));
    for (int row = 0; row < entries.size(); ++row) {
        m_processTable->setItem(row, HostProcessListModel::IdColumn, new QTableWidgetItem(entries[row].id));
        m_processTable->setItem(row, HostProcessListModel::NameColumn, new QTableWidgetItem(entries[row].name));
    }
    m_processTable->setSortingEnabled(true);
    if (!entries.isEmpty())
        m_processTable->selectRow(0);
    updateAttachButton();
}

void HostProcessesDialog::setFilter(const QString &text)
{
    m_filterBox->lineEdit()->setText(text);
}

std::optional<qint64> HostProcessesDialog::choose(const QString &filter)
{
    m_selectedProcessId.clear();
    refreshClicked();
    setFilter(filter);
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    bool ok = false;
    const qint64 id = m_selectedProcessId.toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

void HostProcessesDialog::refreshClicked()
{
    refill();
    applyFilter(m_filterBox->lineEdit()->text());
}

void HostProcessesDialog::applyFilter(const QString &text)
{
    for (int row = 0; row < m_processTable->rowCount(); ++row) {
        const QTableWidgetItem *name = m_processTable->item(row, HostProcessListModel::NameColumn);
        const bool shown = HostProcessListModel::matchesFilter(name ? name->text() : QString(), text);
        m_processTable->setRowHidden(row, !shown);
        // A hidden row cannot stay the choice.
        if (!shown && m_processTable->selectionModel()->isRowSelected(row, QModelIndex()))
            m_processTable->clearSelection();
    }
    if (m_processTable->selectedItems().isEmpty()) {
        for (int row = 0; row < m_processTable->rowCount(); ++row) {
            if (!m_processTable->isRowHidden(row)) {
                m_processTable->selectRow(row);
                break;
            }
        }
    }
    updateAttachButton();
}

void HostProcessesDialog::updateAttachButton()
{
    m_attachButton->setEnabled(!m_processTable->selectedItems().isEmpty());
}

void HostProcessesDialog::attachClicked()
{
    const QList<QTableWidgetItem *> selected = m_processTable->selectedItems();
    if (selected.isEmpty())
        return;
    const QTableWidgetItem *id = m_processTable->item(selected.first()->row(), HostProcessListModel::IdColumn);
    m_selectedProcessId = id ? id->text() : QString();
    accept();
}

void HostProcessesDialog::tableDoubleClicked(int row, int)
{
    const QTableWidgetItem *id = m_processTable->item(row, HostProcessListModel::IdColumn);
    if (!id)
        return;
    m_selectedProcessId = id->text();
    accept();
}
