#pragma once

#include "framework/docking/defaultsiteddockwindow.h"
#include "debugwindows/displaywindow.h"
#include "debugwindows/model/callstacktext.h"
#include "widgets/itemviews/studiolistviewitem.h"

#include <QStringList>

class CallsWindow;
class QAction;
class QTreeWidgetItem;
class StudioListView;

// One frame of the Call Stack window: the frame information, the parameter
// text, the stack use the window computed and the current-frame mark.
class CallStackItem : public StudioListViewItem
{
public:
    CallStackItem(CallsWindow *window, StudioListView *list, QTreeWidgetItem *after, int frameIndex,
                  const CallStackFrameInfo &info);

    int frameIndex() const { return m_frameIndex; }
    const CallStackFrameInfo &info() const { return m_info; }
    const Path &file() const { return m_info.file; }
    int line() const { return m_info.line; }
    quint64 stackPointer() const { return m_info.stackPointer; }
    void setStackUse(const StackUse &use) { m_use = use; }
    const StackUse &stackUse() const { return m_use; }
    bool currentFrameMark() const { return m_currentFrame; }
    // Repaints the row only when the mark changes.
    void setCurrentFrameMark(bool mark);

    // Empty for every column without a debugger.
    QString text(int column) const;
    QPixmap pixmap(int column) const override;
    QVariant data(int column, int role) const override;

    // Both do nothing for a frame without a source file.
    void goToSource();
    void toggleBreakpoint();

private:
    CallsWindow *m_window;
    int m_frameIndex;
    CallStackFrameInfo m_info;
    StackUse m_use;
    bool m_currentFrame = false;
};

// The Call Stack dock window: while the debugger is stopped one row per
// frame of the call stack, with the function and its parameters and, as the
// "Environment/Call Stack" settings ask, the call address, the source
// location, the stack pointer, the frame size and the stack used. Double
// click or Return switches the debugger's frame; the context menu goes to
// the source or toggles a breakpoint at the frame's line.
class CallsWindow : public DefaultSitedDockWindow<CallsWindow, DisplayWindow>
{
    Q_OBJECT

public:
    // The optional columns, in the order they are added.
    enum Column { CallAddress, File, StackPointer, FrameSize, StackUsed, ColumnCount };

    CallsWindow(const QString &title, const QIcon &icon, const char *windowName, QWidget *parent,
                const char *objectName = nullptr, Qt::WindowFlags flags = {});
    ~CallsWindow() override;


    // The site dockSite() gives a window of the title, also before one is made.

    static QString defaultDockSite(const QString &title, const QString &perspective);
    void updateDisplay() override;
    void showStatusText(const QString &text) override;

    StudioListView *list() const { return m_list; }
    // The header index of an optional column; 0 while it is not shown.
    int columnNumber(Column column) const { return m_columns[column]; }
    // The setting deciding an optional column, as kept at the last set-up.
    bool columnSetting(Column column) const { return m_columnSettings[column]; }
    QAction *goToSourceAction() const { return m_goToSource; }
    QAction *switchToFrameAction() const { return m_switchToFrame; }
    // One line per frame, innermost first or outermost first; empty without
    // a debugger or frames.
    Q_INVOKABLE QStringList callStackText(bool innermostFirst);

public Q_SLOTS:
    void start(ProjectElement *project, const QString &configuration) override;
    void reset() override;
    void switchToFrame();
    void goToSource();
    void toggleBreakpoint();
    void callContextMenuRequested(QTreeWidgetItem *row, const QPoint &point, int column);
    void setUpColumns();
    void settingChanged(const QString &key);
    // Marks the row of the frame (and makes it the current row); the others
    // lose their marks.
    void markCurrentFrame(int frameIndex);
    void clearFrames();
    // Edit > Copy: every row as shown (its cells separated by tabs, one
    // line each) on the clipboard.
    void copy();

private:
    CallStackItem *currentRow() const;
    void computeStackUse(bool mostRecentAtTop);

    QAction *m_goToSource = nullptr;
    QAction *m_switchToFrame = nullptr;
    StudioListView *m_list = nullptr;
    int m_columns[ColumnCount] = {};
    bool m_columnSettings[ColumnCount] = {};
};

// The Call Stack window's maker, for the window set.
QWidget *makeCallsWindow(QWidget *parent, const QString &title, const char *windowName);
