#pragma once

#include "framework/docking/defaultsiteddockwindow.h"
#include "debugwindows/displaywindow.h"
#include "debugwindows/variableview.h"
#include "widgets/printing/listviewprinter.h"

class StudioAction;

// The dock windows that show debugger values as the rows of a variable
// view (Locals, Globals, Autos, the Watch windows). The window owns the
// view, builds the tool bar (the view's format commands, copy, export and
// the window's own "<window name>Strip" definition), shows the debugger's
// status texts as the empty list's message and prints the list as text.
// Each derived constructor calls setUpView once.
// The context an expression of a source line is evaluated in: that file
// and line in the selected frame, macros allowed (autos and watches).
DebugContext sourceLineContext(const Path &file, int line);

class VariableWindow : public DefaultSitedDockWindow<VariableWindow, DisplayWindow>, public ListViewPrinter
{
    Q_OBJECT

public:
    VariableWindow(const QString &title, const QIcon &icon, const char *windowName, QWidget *parent,
                   const char *objectName = nullptr, Qt::WindowFlags flags = {});
    ~VariableWindow() override;

    VariableView *view() const { return m_view; }
    StudioAction *exportAction() const { return m_exportAction; }
    StudioAction *copyAction() const { return m_copyAction; }

    // "*DockRightMiddle" in the Debug perspective, "DockRightMiddle" in the
    // others.
    // The site dockSite() gives a window of the title, also before one is made.
    static QString defaultDockSite(const QString &title, const QString &perspective);
    // The view's empty-list message (fill 3873, no progress).
    void showStatusText(const QString &text) override;

public Q_SLOTS:
    // The tool bar's entries before copy and export: the view's actions.
    virtual void setUpToolBar();
    // The rows in a new text editor ("Variables"); nothing without rows.
    void exportAsText();
    // The rows as text on the clipboard; nothing without rows.
    void copyToClipboard();

protected:
    // Takes the view (a child of the window), binds its settings for the
    // kind (0 Locals, 1 Globals, 2 Autos, 3-6 Watch 1-4), switches the
    // status texts on when `emptyText` is not empty, and builds the tool bar.
    void setUpView(VariableView *view, const QString &emptyText, int kindIndex);

private:
    VariableView *m_view = nullptr;
    StudioAction *m_exportAction = nullptr;
    StudioAction *m_copyAction = nullptr;
};

// The view of the Autos and Watch windows and of the Quick Watch dialog:
// every top-level row is a watched expression, evaluated again in place
// where the row says (its file and line) in the frame of the context. An
// evaluation error shows in the row's value.
class WatchVariableView : public VariableView
{
    Q_OBJECT

public:
    explicit WatchVariableView(QWidget *parent) : VariableView(parent, DeletableRows) {}

    void updateValues(DebugContext *context) override;

protected:
    // Evaluates one top-level row again; an error becomes its value text.
    void evaluateRow(VariableViewItem *row, DebugContext *context);
};

// The Globals window's view: the debugger's globals, sorted by name.
class GlobalsVariableView : public VariableView
{
    Q_OBJECT

public:
    explicit GlobalsVariableView(QWidget *parent) : VariableView(parent) {}
    void updateValues(DebugContext *context) override;
};

// The Locals window's view: the locals of the selected frame.
class LocalsVariableView : public VariableView
{
    Q_OBJECT

public:
    explicit LocalsVariableView(QWidget *parent) : VariableView(parent) {}
    void updateValues(DebugContext *context) override;
};

// The global variables of the current evaluation context.
class GlobalsWindow : public VariableWindow
{
    Q_OBJECT

public:
    GlobalsWindow(const QString &title, const QIcon &icon, const char *windowName, QWidget *parent,
                  const char *objectName = nullptr, Qt::WindowFlags flags = {});

    void updateDisplay() override;
    void reset() override;
};

// The local variables of the selected frame; refreshed only while
// debugging and with the target not busy.
class LocalsWindow : public VariableWindow
{
    Q_OBJECT

public:
    LocalsWindow(const QString &title, const QIcon &icon, const char *windowName, QWidget *parent,
                 const char *objectName = nullptr, Qt::WindowFlags flags = {});

    void updateDisplay() override;
    void reset() override;
    // The values listed at the last stop are not shown while the program
    // runs; the rows stay (the next stop lists them again).
    void targetExecuting() override;

public Q_SLOTS:
    // Refreshes when the key is "Environment/Debugger/Locals Display
    // Registers"; other keys change nothing.
    void settingChanged(const QString &key);
};
