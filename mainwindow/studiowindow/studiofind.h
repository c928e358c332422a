#pragma once

// The main window's one Find window and one find-in-files dialog, made when
// the window is built and registered among the later objects as
// "FindWindow" and "FindFilesDialog", where the window's find commands
// (studiodocuments.cpp) look for them. The Find window is a dock window
// placed closed at its dock site; the first search shows it. The dialog is
// hidden between uses and keeps its entries. Both are children of the main
// window and go with it.

#include "editor/companions/findfilesdialog.h"
#include "editor/companions/findwindow.h"
#include "mainwindow/studiowindow/studiofindservices.h"

#include <QObject>
#include <QPointer>

class StudioWindow;

// The Find window as the main window's searches use it.
class StudioFindWindow : public FindWindow, public FindWindowService
{
    Q_OBJECT

public:
    explicit StudioFindWindow(QWidget *parent);

    void search(const FindParameters &parameters, bool replace) override;
    void clearFindText() override;
    void setScope(int context) override;
};

// The find-in-files dialog run modally by the find-in-files command.
class StudioFindFilesDialog : public FindFilesDialog, public FindFilesDialogService
{
    Q_OBJECT

public:
    explicit StudioFindFilesDialog(QWidget *parent);

    void setFindText(const QString &text) override;
    int runFocused() override;
};

class StudioFind : public QObject
{
    Q_OBJECT

public:
    explicit StudioFind(StudioWindow *window);
    ~StudioFind() override;

    StudioFindWindow *findWindow() const { return m_findWindow.data(); }
    StudioFindFilesDialog *findFilesDialog() const { return m_dialog.data(); }

private:
    QPointer<StudioFindWindow> m_findWindow;
    QPointer<StudioFindFilesDialog> m_dialog;
};
