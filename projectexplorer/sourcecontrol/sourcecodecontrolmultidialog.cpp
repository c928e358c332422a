/*
 * Lists the files of one source-control operation as checkable rows and gives back the checked
 * project items, with a comment where the operation takes one. The constructor decides from the
 * operation code which parts exist; the caller then fills the list through addItem() and reads
 * checkedItems() and comment() afterwards. The dialog runs no operation and no comparison itself:
 * a double click only leads to the compareRequested signal.
 */
#include "projectexplorer/sourcecontrol/sourcecodecontrolmultidialog.h"

#include "widgets/controls/studioframe.h"

#include "projectexplorer/core/sourcecontrol.h"
#include "projectexplorer/sourcecontrol/sourcecontrolicons.h"
#include "projectexplorer/tree/projectitem.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/itemviews/studiotreewidget.h"

#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

// An icon role without a picture gives an empty QIcon, so the row shows its text alone.
QIcon iconOf(SourceControlStatus::Icon role)
{
    const QPixmap *pixmap = sourceControlIconPixmap(role);
    return pixmap ? QIcon(*pixmap) : QIcon();
}

// Operation codes may carry the recursive and immediate flags as extra bits. Clearing them lets a
// code such as Commit combined with recursiveBit compare equal to Commit.
int plainOperation(int operation)
{
    return operation & ~(SourceControl::recursiveBit | SourceControl::immediateBit);
}

} // namespace

// Copies texts and icons out of the record once, so later changes to the item's status do not show
// in the row.
SourceCodeControlMultiDialogCheckBoxItem::SourceCodeControlMultiDialogCheckBoxItem(
    QTreeWidget *view, ProjectItem *item, const SourceControlConnection &connection)
    : StudioTreeWidgetItem(view), m_item(item)
{
    const SourceControlStatus &record = item->sourceControlStatus();
    // Section -1 is the part after the last slash: "src/lib/a.cpp" gives "a.cpp", and a path
    // without a slash is kept whole.
    setText(0, record.relativePath.section(QLatin1Char('/'), -1));
    setIcon(0, iconOf(record.basePixmap));
    setText(1, record.statusText);
    setIcon(1, iconOf(record.pixmap()));
    setText(2, pathFromRepositoryRoot(connection, record.relativePath));
    setFlags(flags() | Qt::ItemIsUserCheckable);
    setCheckState(0, Qt::Checked);
}

SourceCodeControlMultiDialog::SourceCodeControlMultiDialog(QWidget *parent, int operation, bool showAgain)
    : SourceControlDialog(parent, "SourceCodeControlMultiDialog", "Source Control Multi Dialog",
                          QStringLiteral("Source Control ") + SourceControl::operationName(operation)),
      m_operation(plainOperation(operation))
{
    QVBoxLayout *layout = contentLayout();
    // For other operations m_comment stays null, so later code has to test it before use, as the
    // focus call below and comment() do.
    if (hasComment(m_operation)) {
        auto *label = new QLabel(QStringLiteral("&Comment:"), mainFrame());
        m_comment = new StudioLineEdit(mainFrame(), "check-in-comment:flat");
        m_comment->setHintText(QStringLiteral("Enter an optional comment"));
        label->setBuddy(m_comment);
        layout->addWidget(label);
        layout->addWidget(m_comment);
        layout->addSpacing(10);
    }
    auto *label = new QLabel(QStringLiteral("Select &files:"), mainFrame());
    m_files = new StudioTreeWidget(mainFrame());
    label->setBuddy(m_files);
    m_files->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Status"), QStringLiteral("Path")});
    m_files->setEmptyMessage(QStringLiteral("No Changes"), 0, -1);
    m_files->setColumnLines(true);
    m_files->setSortingEnabled(false);
    m_files->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_files->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_files->setRootIsDecorated(false);
    layout->addWidget(label);
    layout->addWidget(m_files);

    addButtonRow(SourceControl::operationName(m_operation),
                 showAgain ? QStringLiteral("&Show this dialog next time") : QString(), true);
    // Connected only for the operations that compare; for the others a double click sends no
    // compare request.
    if (comparesOnDoubleClick(m_operation))
        connect(m_files, &QTreeWidget::itemDoubleClicked, this, &SourceCodeControlMultiDialog::itemDoubleClicked);
    if (m_comment)
        m_comment->setFocus();
}

// Strips the flag bits itself, so callers may pass a raw operation code as well as a plain one.
bool SourceCodeControlMultiDialog::hasComment(int operation)
{
    const int plain = plainOperation(operation);
    return plain == SourceControl::Commit || plain == SourceControl::Lock;
}

bool SourceCodeControlMultiDialog::comparesOnDoubleClick(int operation)
{
    switch (plainOperation(operation)) {
    case SourceControl::Commit:
    case SourceControl::Update:
    case SourceControl::Revert:
    case SourceControl::Get:
        return true;
    default:
        return false;
    }
}

// The row is created with the list as its parent, so the list owns it and the returned pointer
// must not be deleted by a caller who merely reads it. A null item adds nothing and returns null,
// which keeps rows without a project item out of the list.
SourceCodeControlMultiDialogCheckBoxItem *SourceCodeControlMultiDialog::addItem(
    ProjectItem *item, const SourceControlConnection &connection)
{
    return item ? new SourceCodeControlMultiDialogCheckBoxItem(m_files, item, connection) : nullptr;
}

// Gives the items in list order, whatever the selection: highlighting a row does not count, only
// its check box does. Rows of another class are skipped.
QList<ProjectItem *> SourceCodeControlMultiDialog::checkedItems() const
{
    QList<ProjectItem *> items;
    for (int i = 0; i < m_files->topLevelItemCount(); ++i)
        if (auto *row = dynamic_cast<SourceCodeControlMultiDialogCheckBoxItem *>(m_files->topLevelItem(i)))
            if (row->isChecked())
                items.append(row->projectItem());
    return items;
}

// Leading and trailing white space goes and inner runs shrink to one blank, so "  two   words "
// becomes "two words".
QString SourceCodeControlMultiDialog::comment() const
{
    // Blanks alone are no comment.
    return m_comment ? m_comment->text().simplified() : QString();
}

void SourceCodeControlMultiDialog::itemDoubleClicked(QTreeWidgetItem *item, int)
{
    requestCompare(item);
}

void SourceCodeControlMultiDialog::doubleClicked(QTreeWidgetItem *item, const QPoint &, int)
{
    requestCompare(item);
}

// Both double-click slots end here. The cast ignores null and foreign rows, and the empty revision
// stands for the latest one.
void SourceCodeControlMultiDialog::requestCompare(QTreeWidgetItem *item)
{
    if (auto *row = dynamic_cast<SourceCodeControlMultiDialogCheckBoxItem *>(item))
        Q_EMIT compareRequested(row->projectItem(), QString());
}
