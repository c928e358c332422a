/*
 * Declares the adapter through which build commands reach the main window without including its
 * header: a forward declaration is enough here, and the calls are made in the source file. Each
 * override answers from the window, so the object's only state is the pointer it was built with.
 */
#pragma once

#include "mainwindow/studiowindow/buildcommandshost.h"

class StudioWindow;

// The main window as its build commands see it (buildcommandshost.h).
class StudioBuildCommandsHost : public BuildCommandsHost
{
public:
    // The window is borrowed: it is never deleted here, and the methods use the pointer without
    // testing it, so it must be non-null and outlive this host.
    explicit StudioBuildCommandsHost(StudioWindow *window) : m_window(window) {}

    ProjectSystem *projectSystem() const override;
    ProjectWindowInterface *projectWindow() const override;
    QString buildConfiguration() const override;
    bool isDebugging() const override;
    void setBuilding(bool building) override;
    bool confirmStopDebugging() override;
    QList<Edit *> editorsToSave() const override;
    void saveSettings() override;
    void refreshEditors() override;
    CodeEdit *findTextEditor(const Path &path) const override;
    CodeEdit *newTextEditor(const QString &nameTemplate) override;
    std::unique_ptr<DiagnosticParser> createDiagnosticParser() override;
    // Takes the parser by value, so the caller gives up ownership with the call.
    void deleteDiagnosticParser(std::unique_ptr<DiagnosticParser> parser) override;
    ObjectFileInterface *openObjectFile(const Path &path, bool sectionsOnly) override;
    void closeObjectFile(ObjectFileInterface *file) override;
    void runAfterBuildAction() override;
    void installPackages(const QStringList &names) override;
    QWidget *dialogParent() const override;
    void showMessage(const QString &text) override;
    void announce(const QString &text) override;
    void setBuildErrorCounts(int errors, int warnings, int notes) override;
    void showBuildProgress(bool on, bool reset) override;
    void showWindow(QWidget *window) override;
    void followLocations(LocateInterface *locate, QWidget *window) override;
    void forgetSourceLines() override;

private:
    StudioWindow *m_window;
};
