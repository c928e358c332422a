#pragma once

// The Trace dock window: a part of the trace the target records (executed
// instructions, calls, exceptions, sleeps, data accesses, errors,
// instrumentation points), chosen by source, entry kinds (Options), a
// symbol filter, Start At / Display and the position slider. It measures
// exception durations (the "ticks" badge of an exit row) with statistics
// per exception name in a popup, steps through the rows by source line or
// instruction, and exports or copies them. The main window calls
// `restartTrace` when a debug session starts.

#include "framework/docking/defaultsiteddockwindow.h"
#include "debugwindows/displaywindow.h"
#include "debugwindows/model/tracemodel.h"
#include "framework/documents/sessionobject.h"
#include "widgets/printing/listviewprinter.h"

#include <QList>

class QAction;
class QLabel;
class QSlider;
class QTreeWidgetItem;
class StudioAction;
class StudioComboBox;
class StudioLineEdit;
class StudioListView;
class StudioPopupMenu;
class StudioToolButton;
class SymbolicDebuggerInterface;
class TListViewItem;
class TraceFilterBox;

class TraceWindow : public DefaultSitedDockWindow<TraceWindow, DisplayWindow>, public ListViewPrinter, public SessionObject
{
    Q_OBJECT

public:
    // The Options groups, in menu order.
    enum OptionGroup { Calls, Exceptions, Sleep, DataTrace, ExecutionTrace, Errors, Instrumentation };
    static quint32 groupKinds(OptionGroup group);

    TraceWindow(const QString &title, const QIcon &icon, const char *windowName, QWidget *parent,
                const char *objectName = nullptr, Qt::WindowFlags flags = {});
    ~TraceWindow() override;


    // The site dockSite() gives a window of the title, also before one is made.

    static QString defaultDockSite(const QString &title, const QString &perspective);
    void updateDisplay() override;
    void reset() override;
    void addContextMenuItems(QMenu *menu) override;
    void showStatusText(const QString &text) override;
    void saveSessionState(QDomDocument &document, QDomElement &element, const QString &directory) override;
    void restoreSessionState(QDomDocument &document, QDomElement &element, const QString &directory) override;

    StudioListView *traceList() const { return m_traceList; }
    QSlider *positionSlider() const { return m_positionSlider; }
    StudioLineEdit *startField() const { return m_startField; }
    StudioLineEdit *countField() const { return m_countField; }
    QLabel *totalLabel() const { return m_totalLabel; }
    StudioComboBox *sourceCombo() const { return m_sourceCombo; }
    TraceFilterBox *filterBox() const { return m_filterBox; }
    StudioToolButton *statisticsButton() const { return m_statisticsButton; }
    StudioPopupMenu *statisticsMenu() const { return m_statisticsMenu; }
    StudioPopupMenu *optionsMenu() const { return m_optionsMenu; }
    StudioAction *exportAction() const { return m_exportAction; }
    StudioAction *copyAction() const { return m_copyAction; }
    quint32 kindMask() const { return m_kindMask; }
    quint32 totalEntries() const { return m_totalEntries; }
    bool traceEnabled() const { return m_traceEnabled; }
    // The tool bar's controls, left to right.
    QList<QWidget *> toolBarControls() const;

public Q_SLOTS:
    void update();
    void gotoSource(QTreeWidgetItem *item);
    void restartTrace();
    void traceSourceChanged(int index);
    void startChanged();
    // A slider position released by the user.
    void sliderValueChanged(int value);
    void prevPressed();
    void nextPressed();
    void prevIPressed();
    void nextIPressed();
    void toggleGroup(int group);
    void exportAsText();
    void copyToClipboard();
    // The context menu's Enabled and Reset.
    void enabledActivated();
    void resetActivated();
    void setStartEntry(quint32 entry);
    void setDisplayCount(quint32 count);
    void setProgressMessage(const QString &text, double fraction);

private:
    void buildToolBar();
    void buildNavigation();
    void buildOptions();
    void fillSources(SymbolicDebuggerInterface *debugger);
    void readRows(SymbolicDebuggerInterface *debugger, quint32 start, quint32 count);
    // Empties the list and the statistics popup together: the popup's
    // buttons point at rows.
    void clearRows();
    void rebuildStatistics(const TraceMeasurer &measurer, const QList<TListViewItem *> &rows);
    void clearStatistics();
    void showNoStatistics();
    void locateSource(bool forward);
    void locateInstruction(bool forward);
    void moveTo(TListViewItem *row);

    StudioListView *m_traceList = nullptr;
    StudioToolButton *m_statisticsButton = nullptr;
    StudioPopupMenu *m_statisticsMenu = nullptr;
    bool m_traceEnabled = true;
    StudioToolButton *m_previousSourceButton = nullptr;
    StudioToolButton *m_nextSourceButton = nullptr;
    StudioToolButton *m_previousInstructionButton = nullptr;
    StudioToolButton *m_nextInstructionButton = nullptr;
    quint32 m_kindMask = 0xFFFFFFFFu;
    QSlider *m_positionSlider = nullptr;
    StudioLineEdit *m_startField = nullptr;
    StudioLineEdit *m_countField = nullptr;
    QLabel *m_totalLabel = nullptr;
    StudioComboBox *m_sourceCombo = nullptr;
    TraceFilterBox *m_filterBox = nullptr;
    StudioAction *m_exportAction = nullptr;
    StudioAction *m_copyAction = nullptr;
    StudioPopupMenu *m_optionsMenu = nullptr;
    bool m_options[7] = {true, true, true, true, true, true, true};
    quint32 m_totalEntries = 0;
    QList<QWidget *> m_controls;
};

QWidget *makeTraceWindow(QWidget *parent, const QString &title, const char *windowName);
