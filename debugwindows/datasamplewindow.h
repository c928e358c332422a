#pragma once

// The Data Samples dock window: a drawing area above a table of data items
// (Name, Address, Size, Type, Value) that always ends in one empty row into
// which a name is typed. The window reads nothing from the debugger: the
// drawing area shows a fixed placeholder figure and only the names edit.

#include "framework/docking/defaultsiteddockwindow.h"
#include "framework/docking/studiodockwindow.h"
#include "widgets/itemviews/studiolistview.h"

class StudioSplitter;
class QTreeWidgetItem;

// The drawing area: a green and a red diagonal over the base colour.
class DataSampleView : public QWidget
{
    Q_OBJECT

public:
    explicit DataSampleView(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

class DataSampleControl : public StudioListView
{
    Q_OBJECT

public:
    explicit DataSampleControl(QWidget *parent = nullptr);

    // The first row without a name takes names; with none, a new row does.
    void ensureEmptyRow();

public Q_SLOTS:
    // Opens the name editor when the name cell of a row that takes names
    // was clicked; other cells do not edit.
    void clickedItem(QTreeWidgetItem *item, const QPoint &point, int column);
    void renamedItem(QTreeWidgetItem *item, int column, const QString &text);
};

class DataSampleWindow : public DefaultSitedDockWindow<DataSampleWindow, StudioDockWindow>
{
    Q_OBJECT

public:
    DataSampleWindow(const QString &title, const QIcon &icon, const char *windowName, QWidget *parent,
                     const char *objectName = nullptr, Qt::WindowFlags flags = {});
    ~DataSampleWindow() override;


    // The site dockSite() gives a window of the title, also before one is made.

    static QString defaultDockSite(const QString &title, const QString &perspective);

    StudioSplitter *splitter() const { return m_splitter; }
    DataSampleView *view() const { return m_view; }
    DataSampleControl *control() const { return m_control; }

private:
    StudioSplitter *m_splitter;
    DataSampleView *m_view;
    DataSampleControl *m_control;
};

QWidget *makeDataSampleWindow(QWidget *parent, const QString &title, const char *windowName);
