#pragma once

#include "mainwindow/studiowindow/studiowindow.h"

#include <memory>

class CodeEdit;
class MyProjectSystem;
class SymbolicDebuggerInterface;

// The product's main window, in its least form: no target and no debugger;
// its project system is the ARM project system of the workspace converter.
// It loads one solution and opens the solution's first C source file in the
// main editor area.
class LumoraWindow : public StudioWindow
{
    Q_OBJECT
public:
    LumoraWindow(MacroTable *macros, const QString &projectTemplatesFile);
    ~LumoraWindow() override;

    QString targetName() const override { return QStringLiteral("none"); }
    bool isTargetConnected() const override { return false; }
    SymbolicDebuggerInterface *debugger() const override { return nullptr; }
    int debugSessionCount() const override { return 0; }
    // No target and no debugger: a start says so, the other debug
    // operations do nothing.
    bool canStartDebugging() const override { return false; }
    void debugStopClicked() override {}
    void debugRestartClicked() override {}
    void startDebugging(ProjectElement *, const QString &, int) override {}
    void downloadProject(ProjectElement *, const QString &) override {}
    void verifyProject(ProjectElement *, const QString &) override {}

    // Loads the solution file as the Open Solution command does; false
    // (with `error` set) when it is not loaded.
    bool loadSolutionFile(const QString &path, QString &error);
    // Opens the first C source file of the loaded solution; null when there
    // is none or it cannot be read.
    CodeEdit *openFirstCSource();
    CodeEdit *editor() const { return m_editor; }

private:
    std::unique_ptr<MyProjectSystem> m_system;
    CodeEdit *m_editor = nullptr;
};
