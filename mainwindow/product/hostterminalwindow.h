#pragma once

#include "mainwindow/framework/docking/studiodockwindow.h"

class DebugTerminalWidget;

// The dock window of the host program's debug terminal: one terminal, its
// only content and focus proxy. It docks at the bottom, marked to show in
// the "Debug" perspective.
class HostTerminalWindow : public StudioDockWindow
{
    Q_OBJECT

public:
    HostTerminalWindow(const QString &title, const QIcon &icon, const char *name, QWidget *parent,
                       const char *objectName, Qt::WindowFlags flags = {});
    ~HostTerminalWindow() override;

    DebugTerminalWidget *terminal() const { return m_terminal; }
    QString dockSite(const QString &perspective) const override;

protected:
    // The terminal's own menu, without key texts.
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    DebugTerminalWidget *m_terminal;
};
