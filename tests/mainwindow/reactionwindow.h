#pragma once

// The main window of the tests of setting reactions, errors and scripts:
// nothing of the window's own behaviour is overridden (unlike
// TestStudioWindow, which records settingChanged instead of reacting), only
// the product layer's queries are answered, links are recorded, and the
// "studio" object is made here when a test asks for one.

#include "mainwindow/studiowindow/studiowindow.h"

#include <QObject>
#include <QStringList>

class ReactionWindow : public StudioWindow
{
public:
    explicit ReactionWindow(MacroTable *macros = nullptr) : StudioWindow(macros, QStringLiteral("templates.xml")) {}

    QString targetName() const override { return QStringLiteral("none"); }
    bool isTargetConnected() const override { return false; }
    int debugSessionCount() const override { return 0; }
    SymbolicDebuggerInterface *debugger() const override { return nullptr; }
    // No target: the debug operations do nothing.
    void debugStopClicked() override {}
    void debugRestartClicked() override {}
    void startDebugging(ProjectElement *, const QString &, int) override {}
    void downloadProject(ProjectElement *, const QString &) override {}
    void verifyProject(ProjectElement *, const QString &) override {}

    void focusURL(const QString &url) override { focusedUrls.append(url); }
    QObject *createStudioScriptObject(QObject *parent) override
    {
        if (!makesStudioObject)
            return StudioWindow::createStudioScriptObject(parent);
        ++studioObjectsMade;
        return new QObject(parent);
    }
    void useProjectSystem(ProjectSystem *system) { setProjectSystem(system); }

    QStringList focusedUrls;
    bool makesStudioObject = false;
    int studioObjectsMade = 0;
};
