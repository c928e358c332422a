#pragma once

#include "framework/docking/defaultsiteddockwindow.h"
#include "framework/docking/studiodockwindow.h"

class DebugImmediateConsole;

// The Immediate dock window: a console in which each line typed is
// evaluated and its value printed below it, by the debugger in the selected
// frame while debugging (or while the target is busy), otherwise as a
// constant expression in the console's size and radix. Errors print their
// message; the prompt ">" always returns.
class DebugImmediateWindow : public DefaultSitedDockWindow<DebugImmediateWindow, StudioDockWindow>
{
    Q_OBJECT

public:
    DebugImmediateWindow(const QString &title, const QIcon &icon, const char *windowName, QWidget *parent,
                         const char *objectName = nullptr, Qt::WindowFlags flags = {});
    ~DebugImmediateWindow() override;


    // The site dockSite() gives a window of the title, also before one is made.

    static QString defaultDockSite(const QString &title, const QString &perspective);
    DebugImmediateConsole *console() const { return m_console; }
    void appendText(const QString &text);

public Q_SLOTS:
    void inputReady(const QString &text);

private:
    void evaluateConstant(const QString &text);
    void evaluateWithDebugger(const QString &text);

    DebugImmediateConsole *m_console = nullptr;
};

// The Immediate window's maker, for the window set.
QWidget *makeDebugImmediateWindow(QWidget *parent, const QString &title, const char *windowName);
