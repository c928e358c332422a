/*
 * Stacks a painted area over an editable table in a splitter that starts with equal halves. The
 * table keeps a row free for a new name: a click on a name cell opens the editor, the finished
 * edit comes back as itemRenamed, and the table then looks for an empty row and appends one if
 * none is left. The painted area and the table share no data; the window only creates and places
 * them.
 */
#include "debugwindows/datasamplewindow.h"

#include "icons/images.h"
#include "widgets/controls/studiosplitter.h"
#include "widgets/itemviews/studiolistviewitem.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>

DataSampleView::DataSampleView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DataSampleView"));
}

// Fills only the exposed rectangle but draws both diagonals in full, since the painter is clipped
// to the region being repainted. The end points are the last pixels inside: at 200 by 100 the
// green line runs from (0, 0) to (199, 99).
void DataSampleView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().brush(QPalette::Base));
    const int right = width() - 1;
    const int bottom = height() - 1;
    painter.setPen(Qt::green);
    painter.drawLine(0, 0, right, bottom);
    painter.setPen(Qt::red);
    painter.drawLine(right, 0, 0, bottom);
}

DataSampleControl::DataSampleControl(QWidget *parent) : StudioListView(parent, "DataSampleControl")
{
    setObjectName(QStringLiteral("DataSampleControl"));
    // The name column takes what the others leave.
    addColumn(QStringLiteral("Name"));
    addColumn(QStringLiteral("Address"), 90);
    addColumn(QStringLiteral("Size"), 50);
    addColumn(QStringLiteral("Type"), 70);
    addColumn(QStringLiteral("Value"), 80);
    setDecorations(HorizontalGrid | VerticalGrid);
    setAllColumnsShowFocus(true);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::Stretch);
    setSorting(-1);
    setRootIsDecorated(false);
    // Only clickedItem opens an editor, and only on a name cell.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(this, &QTx::ListView::itemRenamed, this,
            [this](QTreeWidgetItem *item, int column) { renamedItem(item, column, item->text(column)); });
    connect(this, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item, int column) { clickedItem(item, QCursor::pos(), column); });
    ensureEmptyRow();
}

// Scans from the top and stops at the first row with an empty name, so a second call adds nothing.
// With rows "a" and "b" and no empty one, last is "b" and the new row goes after it; in an empty
// table last stays null. Clearing the name of a middle row makes that row the one found, and no
// row is added.
void DataSampleControl::ensureEmptyRow()
{
    QTreeWidgetItem *last = nullptr;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = topLevelItem(i);
        if (row->text(0).isEmpty()) {
            if (auto *listRow = dynamic_cast<QTx::ListViewItem *>(row))
                listRow->setRenameEnabled(true);
            return;
        }
        last = row;
    }
    auto *row = new StudioListViewItem(this, last);
    row->setRenameEnabled(true);
}

void DataSampleControl::clickedItem(QTreeWidgetItem *item, const QPoint &point, int column)
{
    Q_UNUSED(point);
    if (!item || column != 0 || !(item->flags() & Qt::ItemIsEditable))
        return;
    editItem(item, column);
}

// Which cell changed does not matter, because the whole table is scanned again.
void DataSampleControl::renamedItem(QTreeWidgetItem *item, int column, const QString &text)
{
    Q_UNUSED(item);
    Q_UNUSED(column);
    Q_UNUSED(text);
    ensureEmptyRow();
}

DataSampleWindow::DataSampleWindow(const QString &title, const QIcon &icon, const char *windowName, QWidget *parent,
                                   const char *objectName, Qt::WindowFlags flags)
    : DefaultSitedDockWindow(title, icon, windowName, parent, objectName, flags)
{
    m_splitter = new StudioSplitter(QList<float>{0.5f, 0.5f}, Qt::Vertical, this, "DataSampleWindowSplitter");
    m_view = new DataSampleView(m_splitter);
    m_control = new DataSampleControl(m_splitter);
    m_splitter->addWidget(m_view);
    m_splitter->addWidget(m_control);
    boxLayout()->addWidget(m_splitter, 0);
}

DataSampleWindow::~DataSampleWindow() = default;

QString DataSampleWindow::defaultDockSite(const QString &, const QString &)
{
    return QStringLiteral("DockRightMiddle");
}

QWidget *makeDataSampleWindow(QWidget *parent, const QString &title, const char *windowName)
{
    return new DataSampleWindow(title, QIcon(*dataSymbolPixmap()), windowName, parent, windowName);
}
