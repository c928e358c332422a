#pragma once

// The help browser: a dock window ("Browser", window name "HelpBrowser",
// beside the editors on the left) holding a help view, with the tool bar
// "BrowserStrip" of the GUI definition.

#include "framework/docking/studiodockwindow.h"

class HelpView;

class HelpBrowser : public StudioDockWindow
{
    Q_OBJECT

public:
    explicit HelpBrowser(QWidget *parent = nullptr, const char *name = nullptr, Qt::WindowFlags flags = {});

    HelpView *helpView() const { return m_view; }
    QString dockSite(const QString &perspective) const override;

private:
    HelpView *m_view;
};
