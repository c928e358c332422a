#pragma once

// The commands that create new files from templates, create projects or
// solutions, and add existing files to a project. A child of the main
// window: the File and Project menus and the Project window's context menu
// call its slots; the virtual operations are those a product window
// replaces or extends (its own file templates, the dialogs' additions, the
// question whether a debug session may be stopped).

#include "widgets/dialogs/newfiletemplate.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class NewFileDialog;
class ProjectElement;
class StudioWindow;

// A kind of new file of the main window: writes an empty file of its
// extension and hands it to the Project window when there is a project item.
class StudioNewFileTemplate : public NewFileTemplate
{
    Q_OBJECT

public:
    using NewFileTemplate::NewFileTemplate;
    ProjectElement *create(ProjectWindowItem *projectItem, const QString &path,
                           const QMap<QString, QString> &values) override;
};

class StudioNewItems : public QObject
{
    Q_OBJECT

public:
    explicit StudioNewItems(StudioWindow *window);

    // The collaborator of the window, or null.
    static StudioNewItems *of(const QObject *window);

    // The main window's templates, in the order the new-file dialog lists
    // them (parented to `parent`).
    static QList<NewFileTemplate *> fileTemplates(QObject *parent);
    // The Project window's current item; null for none and for items of
    // kinds 4 and 9.
    ProjectWindowItem *currentItem() const;
    ProjectWindowItem *activeProjectItem() const;

    // Several existing files through the main window's file dialog: from
    // `startDirectory`, else the folder the dialog remembers, else home.
    // Empty when cancelled.
    QStringList chooseFilesToAdd(const QString &startDirectory, const QString &filter, const QString &caption,
                                 const QString &acceptLabel);

    virtual bool confirmStopDebugger() { return true; }
    virtual void customizeNewProjectDialog(QObject *dialog) { Q_UNUSED(dialog); }
    virtual void customizeNewFileDialog(NewFileDialog *dialog) { Q_UNUSED(dialog); }
    virtual void newFileDialog(ProjectWindowItem *item);
    virtual void addExistingItems(ProjectWindowItem *item);
    virtual void newProjectDialog(ProjectElement *element, bool newProject);

public Q_SLOTS:
    virtual void newFile();
    virtual void addNewFileToActiveProject();
    virtual void addNewFileToSelection();
    virtual void addExistingFileToActiveProject();
    virtual void addExistingFileToSelection();
    virtual void addNewProjectToSolution();
    virtual void newProject();

private:
    StudioWindow *m_window;
};
