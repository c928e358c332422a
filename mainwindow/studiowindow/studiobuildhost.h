#pragma once

#include "build/buildhost.h"

class StudioWindow;

// The main window as the build log and the memory usage window see it:
// its state, the three build-log commands of its command table, the active
// code editor's find bar, the status bar's progress field and the active
// project's output file. Installs itself as the build host while it lives.
class StudioBuildHost : public BuildHost
{
public:
    explicit StudioBuildHost(StudioWindow *window);
    ~StudioBuildHost() override;
    StudioBuildHost(const StudioBuildHost &) = delete;
    StudioBuildHost &operator=(const StudioBuildHost &) = delete;

    bool isBuilding() const override;
    bool isTargetBusy() const override;
    // BuildShowCommandLinesOn, BuildShowBuildInformation and
    // BuildShowRawErrorOutput, the ones the command table has.
    QList<QAction *> buildLogCommands() const override;
    void closeEditorFindBox() override;
    void setBuildProgress(int done, int total) override;
    // The output file of the active project in the active configuration,
    // opened by the product layer; null when there is no such file.
    ObjectFileInterface *activeObjectFile() override;
    void releaseObjectFile(ObjectFileInterface *file) override;
    ProjectSystem *projectSystem() const override;
    ProjectElement *activeProject() const override;
    QString buildConfiguration() const override;

    // What the Tools menu's commands ask: the Output window, editors and
    // the Project window's current element.
    void connectBuildLog(BuildLog *log, const QString &title) override;
    void raiseOutputView(const QString &title) override;
    void showOutputWindow() override;
    bool externalEditorSpecified() const override;
    void openWithExternalEditor(const QString &path) override;
    QWidget *findCodeEdit(const QString &path) const override;
    QWidget *newTextEditor(const QString &nameTemplate) override;
    void focusEdit(QWidget *editor) override;
    QWidget *activeCodeEdit() const override;
    void sourceFormat(QWidget *codeEdit) override;
    void loadFile(QWidget *codeEdit, const QString &path) override;
    FileStamp loadedFileStamp(QWidget *editor) const override;
    ProjectElement *currentProjectElement() const override;

private:
    StudioWindow *m_window;
};
