#pragma once

#include "framework/docking/studiodockwindow.h"

class DebugTerminalWidget;

// The dock window of the debugged program's console (the "&Debug Terminal"
// of the product and host windows): one terminal, its only content and focus
// proxy, whose DebugTerminalInterface the target I/O server writes to. It
// docks at the bottom, marked to show in the "Debug" perspective.
class TargetIOServerWindow : public StudioDockWindow
{
    Q_OBJECT

public:
    TargetIOServerWindow(const QString &title, const QIcon &icon, const char *name, QWidget *parent,
                       const char *objectName, Qt::WindowFlags flags = {});
    ~TargetIOServerWindow() override;

    DebugTerminalWidget *terminal() const { return m_terminal; }
    QString dockSite(const QString &perspective) const override;

protected:
    // The terminal's own menu, without key texts.
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    DebugTerminalWidget *m_terminal;
};
